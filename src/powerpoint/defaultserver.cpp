#include "defaultserver.h"

#include <QtGlobal>

// VARNELLO_IMPRESS (0 or 1) comes from the build: 0 when it leaves the
// Impress backend out.
#if defined(Q_OS_WIN)
#include "com/powerpointserver.h"
#elif VARNELLO_IMPRESS
#include "impress/impressserver.h"
#else
#include "unavailableserver.h"
#endif

std::unique_ptr<Automation::Server> makeDefaultServer()
{
#if defined(Q_OS_WIN)
    return std::make_unique<PowerPointServer>();
#elif VARNELLO_IMPRESS
    return std::make_unique<ImpressServer>();
#else
    return std::make_unique<UnavailableServer>();
#endif
}
