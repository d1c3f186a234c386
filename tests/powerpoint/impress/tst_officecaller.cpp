#include "powerpoint/impress/officecaller.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <future>
#include <stdexcept>

// Office calls made from the window's thread run elsewhere while that thread
// keeps its window painted: timers and posted events run meanwhile, and
// results and failures reach the caller.
class TestOfficeCaller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventsRunWhileACallWaits();
    void resultsAndFailuresReachTheCaller();
    void pauseLetsEventsRun();
};

namespace {

// The longest a test waits for something that should come at once.
constexpr auto Patience = std::chrono::seconds(20);

} // namespace

void TestOfficeCaller::eventsRunWhileACallWaits()
{
    OfficeCaller caller;
    // The call can only end once a timer of the waiting thread has fired.
    std::promise<void> timerFired;
    QTimer::singleShot(0, [&] { timerFired.set_value(); });
    const bool released = caller.call(
      [&] { return timerFired.get_future().wait_for(Patience) == std::future_status::ready; });
    QVERIFY(released);
}

void TestOfficeCaller::resultsAndFailuresReachTheCaller()
{
    OfficeCaller caller;
    QCOMPARE(caller.call([] { return QStringLiteral("answer"); }), QStringLiteral("answer"));
    QString caught;
    try {
        caller.call([]() -> int { throw std::runtime_error("office failed"); });
    } catch (const std::runtime_error& e) {
        caught = QString::fromLatin1(e.what());
    }
    QCOMPARE(caught, QStringLiteral("office failed"));
    // A call from inside a call runs where it is.
    QCOMPARE(caller.call([&] { return caller.call([] { return 7; }); }), 7);
}

void TestOfficeCaller::pauseLetsEventsRun()
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    OfficeCaller::pause(std::chrono::milliseconds(30));
    QVERIFY(fired);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestOfficeCaller test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_officecaller.moc"
