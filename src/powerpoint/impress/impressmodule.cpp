// The Impress backend as a module of its own: the program loads it, and with
// it the office's UNO runtime, only when it is needed, so the window opens
// without paying for that runtime.

#include "impressserver.h"
#include "powerpoint/backendmodule.h"

#include <QtGlobal>

#include <type_traits>

// Exported under MakeServerSymbol.
extern "C" Q_DECL_EXPORT Automation::Server* varnello_make_server()
{
    try {
        return new ImpressServer();
    } catch (...) {
        return nullptr;
    }
}
static_assert(std::is_same_v<decltype(&varnello_make_server), MakeServerFunction>);
