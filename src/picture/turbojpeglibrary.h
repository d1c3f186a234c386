#pragma once

#include <turbojpeg.h>

// TurboJPEG's calls, from the library opened on the first tagged JPEG that
// is turned rather than linked, so that a launch does not pay for loading it.
class TurboJpegLibrary
{
public:
    // The calls, or null when the library cannot be opened or lacks one of
    // them: then no JPEG is turned losslessly, as in a build without it.
    // Opened once for the process and never changed after, so any thread may
    // use it.
    static const TurboJpegLibrary* get();

    decltype(&tjInitTransform) initTransform = nullptr;
    decltype(&tjTransform) transform = nullptr;
    decltype(&tjDestroy) destroy = nullptr;
    decltype(&tjFree) free = nullptr;

private:
    TurboJpegLibrary() = default;
    // Whether every call resolved.
    bool open();
};
