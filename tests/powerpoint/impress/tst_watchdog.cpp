#include <QTest>

#include "powerpoint/impress/watchdog.h"

#include <atomic>

using namespace std::chrono_literals;

// The watchdog that gives up an office call: it fires once its armed limit
// passes, never once disarmed. Waits are for the condition; a second watchdog
// armed alongside with the same limit shows when the first would have fired.
class TestWatchdog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fires_data();
    void fires();
    void destroyedWhileArmedDoesNotFire();
};

void TestWatchdog::fires_data()
{
    QTest::addColumn<QList<int>>("script"); // arm 10 ms: 1, disarm: 0
    QTest::addColumn<int>("expected");

    QTest::newRow("armed fires once after its limit") << QList<int>{ 1 } << 1;
    QTest::newRow("disarmed does not fire") << QList<int>{ 1, 0 } << 0;
    QTest::newRow("armed again after a disarm fires") << QList<int>{ 1, 0, 1 } << 1;
    QTest::newRow("armed twice fires once") << QList<int>{ 1, 1 } << 1;
}

void TestWatchdog::fires()
{
    QFETCH(QList<int>, script);
    QFETCH(int, expected);

    std::atomic<int> fired{ 0 };
    std::atomic<int> referenceFired{ 0 };
    Watchdog watchdog([&fired] { ++fired; });
    Watchdog reference([&referenceFired] { ++referenceFired; });
    for (int step : std::as_const(script)) {
        if (step == 1)
            watchdog.arm(10ms);
        else
            watchdog.disarm();
    }
    reference.arm(10ms);

    QTRY_COMPARE_WITH_TIMEOUT(referenceFired.load(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(fired.load(), expected, 10000);
    // Each arming fires at most once: the watchdog sleeps until armed again.
    reference.arm(10ms);
    QTRY_COMPARE_WITH_TIMEOUT(referenceFired.load(), 2, 10000);
    QCOMPARE(fired.load(), expected);
}

void TestWatchdog::destroyedWhileArmedDoesNotFire()
{
    std::atomic<int> fired{ 0 };
    {
        Watchdog watchdog([&fired] { ++fired; });
        watchdog.arm(std::chrono::hours(1));
    } // joins its thread without waiting for the limit
    QCOMPARE(fired.load(), 0);
}

QTEST_GUILESS_MAIN(TestWatchdog)
#include "tst_watchdog.moc"
