#include "unosession.h"

#include "officeprocess.h"
#include "pipesocket.h"
#include "socketconnection.h"
#include "unohelpers.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <map>

using rtl::OUString;

namespace {

// The process's own UNO context, which only makes connections. It finds the
// URE through the office's fundamentalrc; without it the first remote call
// crashes.
css::uno::Reference<css::uno::XComponentContext> localContext()
{
    static const css::uno::Reference<css::uno::XComponentContext> context = [] {
        rtl::Bootstrap::set(
          OUString::createFromAscii("URE_BOOTSTRAP"),
          OUString::createFromAscii("file://" VARNELLO_LO_PROGRAM_DIR "/fundamentalrc"));
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

} // namespace

UnoSession::UnoSession() : m_watchdog([this] { timedOut(); }) {}

UnoSession::~UnoSession()
{
    m_watchdog.disarm();
    std::lock_guard lock(m_mutex);
    if (!m_bridge.is())
        return;
    m_context.clear();
    try {
        // Closes our connection only; the office and its documents stay.
        m_bridge->dispose();
    } catch (const css::uno::Exception&) {
        // Already gone.
    }
}

std::shared_ptr<UnoSession> UnoSession::connect(const QString& pipeName,
                                                std::chrono::milliseconds callLimit)
{
    // Used from one thread at a time, like the office objects themselves. The
    // UNO runtime's proxies are the process's, so these lists are as well.
    static std::map<QString, std::weak_ptr<UnoSession>> byPipe;
    static std::map<qint64, std::weak_ptr<UnoSession>> byOffice;
    if (const std::shared_ptr<UnoSession> existing = reuse(byPipe[pipeName].lock(), callLimit))
        return existing;
    // Our own connection to the office's socket, so that the check of who
    // listens applies to the very socket the bridge then uses.
    qint64 office = 0;
    const int fd = PipeSocket::connectToOwn(OfficeProcess::pipeSocketPath(pipeName), &office);
    if (fd < 0)
        return nullptr;
    const css::uno::Reference<css::connection::XConnection> connection =
      makeSocketConnection(fd, QStringLiteral("pipe,name=") + pipeName);
    // An office asked to listen on another pipe as well is still one office.
    if (const std::shared_ptr<UnoSession> existing = reuse(byOffice[office].lock(), callLimit)) {
        byPipe[pipeName] = existing;
        return existing;
    }
    std::shared_ptr<UnoSession> session(new UnoSession());
    try {
        session->run(callLimit, [&] {
            const auto bridge =
              css::bridge::BridgeFactory::create(localContext())
                ->createBridge(OUString(), OUString::createFromAscii("urp"), connection, nullptr);
            {
                std::lock_guard lock(session->m_mutex);
                session->m_bridge.set(bridge, css::uno::UNO_QUERY_THROW);
            }
            session->m_context.set(
              bridge->getInstance(OUString::createFromAscii("StarOffice.ComponentContext")),
              css::uno::UNO_QUERY_THROW);
            // A context without a service manager is no working connection.
            css::uno::Reference<css::lang::XMultiComponentFactory> services(
              session->m_context->getServiceManager(), css::uno::UNO_SET_THROW);
        });
    } catch (const Automation::LostError&) {
        // An office that closes the connection before answering is not
        // there for us: one started with a new profile opens its pipe, then
        // ends and starts again. One that never answered stays an error.
        if (session->m_timedOut)
            throw;
        return nullptr;
    }
    byPipe[pipeName] = session;
    byOffice[office] = session;
    return session;
}

std::shared_ptr<UnoSession> UnoSession::reuse(const std::shared_ptr<UnoSession>& existing,
                                              std::chrono::milliseconds callLimit)
{
    if (!existing || existing->isLost())
        return nullptr;
    if (existing->answers(callLimit))
        return existing;
    // The office was waited for once just now; a new connection to the
    // same silent office would wait all over again.
    if (existing->m_timedOut)
        existing->throwIfLost();
    return nullptr;
}

bool UnoSession::runtimeLoads()
{
    try {
        return localContext().is();
    } catch (const css::uno::Exception&) {
        return false;
    }
}

bool UnoSession::answers(std::chrono::milliseconds limit)
{
    try {
        run(limit, [&] { m_context->getServiceManager(); });
        return true;
    } catch (const Automation::Error&) {
        return false;
    }
}

UnoSession::Armed::Armed(UnoSession& session, std::chrono::milliseconds limit) : m_session(session)
{
    if (m_session.m_depth++ == 0) {
        m_session.m_armedLimit = limit;
        m_session.m_watchdog.arm(limit);
    }
}

UnoSession::Armed::~Armed()
{
    if (--m_session.m_depth == 0)
        m_session.m_watchdog.disarm();
}

void UnoSession::throwIfLost() const
{
    if (m_lost) {
        std::lock_guard lock(m_mutex);
        throw Automation::LostError(m_lostText);
    }
}

void UnoSession::timedOut()
{
    m_timedOut = true;
    css::uno::Reference<css::lang::XComponent> bridge;
    {
        std::lock_guard lock(m_mutex);
        bridge = m_bridge;
    }
    try {
        // Ends the call in flight with a DisposedException.
        if (bridge.is())
            bridge->dispose();
    } catch (const css::uno::Exception&) {
        // Already gone.
    }
}

bool UnoSession::connectionWorks()
{
    if (m_timedOut || !m_context.is())
        return false;
    try {
        return m_context->getServiceManager().is();
    } catch (const css::uno::Exception&) {
        return false;
    }
}

void UnoSession::throwLost(const QString& description)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_lost)
            m_lostText = description;
        m_lost = true;
    }
    throwIfLost();
    throw Automation::LostError(description);
}

void UnoSession::throwLostOrClosed(const rtl::OUString& message, const QString& closedText)
{
    if (!connectionWorks())
        throwFailure(message);
    throw Automation::LostError(closedText.isEmpty() ? toQString(message) : closedText);
}

void UnoSession::throwFailure(const rtl::OUString& message)
{
    if (m_timedOut) {
        throwLost(QStringLiteral("LibreOffice did not answer within %1 seconds; the connection "
                                 "to it was given up.")
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(m_armedLimit).count()));
    }
    if (!connectionWorks()) {
        throwLost(QStringLiteral("The connection to LibreOffice was lost: it has ended or "
                                 "closed the connection (%1).")
                    .arg(toQString(message)));
    }
    throw Automation::Error(toQString(message));
}
