// Backend modules for the tests of loading one. The build makes one module
// per kind: TEST_BACKEND_SERVER makes a working server, TEST_BACKEND_MISSING
// a server whose application is not installed, TEST_BACKEND_NONE makes no
// server, TEST_BACKEND_NOENTRY has no entry point at all.

#include "fakeserver.h"
#include "powerpoint/backendmodule.h"

#include <QtGlobal>

#if defined(TEST_BACKEND_NOENTRY)
extern "C" Q_DECL_EXPORT int varnello_something_else()
{
    return 0;
}
#else
extern "C" Q_DECL_EXPORT Automation::Server* varnello_make_server()
{
#if defined(TEST_BACKEND_SERVER)
    auto* server = new FakeServer;
    server->applicationNames.displayName = QStringLiteral("Module Show");
    return server;
#elif defined(TEST_BACKEND_MISSING)
    auto* server = new FakeServer;
    server->applicationNames.displayName = QStringLiteral("Module Show");
    server->installed = false;
    return server;
#else
    return nullptr;
#endif
}
#endif
