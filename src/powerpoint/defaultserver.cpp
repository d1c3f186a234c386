#include "defaultserver.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "com/powerpointserver.h"
#else
#include "impress/impressserver.h"
#endif

std::unique_ptr<Automation::Server> makeDefaultServer()
{
#ifdef Q_OS_WIN
    return std::make_unique<PowerPointServer>();
#else
    return std::make_unique<ImpressServer>();
#endif
}
