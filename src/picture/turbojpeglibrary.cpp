#include "turbojpeglibrary.h"

#include <QLibrary>

const TurboJpegLibrary* TurboJpegLibrary::get()
{
    static const TurboJpegLibrary* const opened = [] {
        static TurboJpegLibrary library;
        return library.open() ? &library : nullptr;
    }();
    return opened;
}

bool TurboJpegLibrary::open()
{
    // The name the build linked against (VARNELLO_TURBOJPEG_SONAME), so the
    // calls match the header they were compiled with. Never unloaded.
    QLibrary library(QStringLiteral(VARNELLO_TURBOJPEG_SONAME));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return false;
    initTransform = reinterpret_cast<decltype(initTransform)>(library.resolve("tjInitTransform"));
    transform = reinterpret_cast<decltype(transform)>(library.resolve("tjTransform"));
    destroy = reinterpret_cast<decltype(destroy)>(library.resolve("tjDestroy"));
    free = reinterpret_cast<decltype(free)>(library.resolve("tjFree"));
    return initTransform && transform && destroy && free;
}
