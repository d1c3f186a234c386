#include "defaultserver.h"

#include <QtGlobal>

// VARNELLO_IMPRESS (0 or 1) comes from the build: 0 when it leaves the
// Impress backend out. With it, VARNELLO_IMPRESS_MODULE names its module, a
// file in the program folder.
#if defined(Q_OS_WIN)
#include "powerpoint/com/powerpointserver.h"
#elif VARNELLO_IMPRESS
#include "moduleserver.h"
#include "powerpoint/impress/officefiles.h"
#else
#include "unavailableserver.h"
#endif

std::unique_ptr<Automation::Server> makeDefaultServer([[maybe_unused]] const QString& programFolder)
{
#if defined(Q_OS_WIN)
    return std::make_unique<PowerPointServer>();
#elif VARNELLO_IMPRESS
    // The office's UNO runtime is loaded with the module, once the window
    // shows or the first run needs it.
    return std::make_unique<ModuleServer>(
      programFolder + QStringLiteral("/" VARNELLO_IMPRESS_MODULE),
      [] { return OfficeFiles::present(OfficeFiles::defaultSoffice()); });
#else
    return std::make_unique<UnavailableServer>();
#endif
}
