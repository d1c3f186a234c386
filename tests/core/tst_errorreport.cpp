/*
 * Checks how failures turn into report boxes: ErrorReportText and ShowErrorReport build the text,
 * caption, icon and buttons from a description, a procedure path and a step number, and StepGuard
 * runs numbered steps, reports each failure with its step and goes on. stepRules encodes a
 * procedure as a string of step words played through one StepGuard, catching StepGuard::Stop
 * around the whole loop and then calling runClosing, so each row fixes which bodies finish, which
 * steps report and whether the procedure stopped. ScriptedDialogs records every box shown so the
 * tests can read the texts back.
 */
#include <QtTest>

#include "core/errorreport.h"
#include "core/stepguard.h"
#include "scripteddialogs.h"

using namespace Qt::StringLiterals;

class TestErrorReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportTextAndBox()
    {
        ScriptedDialogs dialogs;
        ShowErrorReport(
          dialogs, QStringLiteral("Disk full"), ProcedurePath::PushButton7_Click, 110);
        QCOMPARE(dialogs.shown.size(), 1);
        const ScriptedDialogs::Shown& box = dialogs.shown.first();
        // The description ends with \r\n but the location line ends with a bare \r\r, and the
        // support address comes from SupportAddress rather than being written out here.
        QCOMPARE(box.text,
                 QStringLiteral("Disk full\r\nin Dorvexa2021/08/31.Form1.PushButton7_Click "
                                "at line 110\r\rPlease email screenshot of this message to ") +
                   SupportAddress.toString());
        QCOMPARE(box.caption, QStringLiteral("Application Error"));
        QCOMPARE(box.icon, Dialogs::Icon::Warning);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    }

    void emptyDescriptionKeepsTheRest()
    {
        // A null description still yields the leading \r\n, so the location always begins on the
        // report's second line.
        QCOMPARE(ErrorReportText(QString(), ProcedurePath::Form_Load, 100),
                 QStringLiteral("\r\nin Dorvexa2021/08/31.Form1.Form_Load at line 100\r\r"
                                "Please email screenshot of this message to ") +
                   SupportAddress.toString());
    }

    // Two failing steps give two reports in step order, the rest still runs,
    // and a failing test lets the steps it guards run.
    void guardGoesOnAfterEachFailure()
    {
        ScriptedDialogs dialogs;
        QStringList ran;
        StepGuard guard(dialogs, ProcedurePath::PushButton3_Click);
        guard.run(100, [&] { ran << QStringLiteral("100"); });
        // run returns false when its body threw; the statement after the throw never runs, so
        // nothing for 102 enters ran.
        const bool ok102 = guard.run(102, [&] {
            throw Failure(QStringLiteral("first"));
            ran << QStringLiteral("102 after throw");
        });
        guard.run(104, [&] { ran << QStringLiteral("104"); });
        // A test whose lambda throws is reported at its own step yet counts as true, so step 108
        // still runs, unlike run, which gives false on a failure.
        if (guard.test(106, []() -> bool { throw std::runtime_error("second"); }))
            guard.run(108, [&] { ran << QStringLiteral("108 guarded by the test"); });
        // A test that returns false without throwing reports nothing and skips what it guards.
        if (guard.test(110, [] { return false; }))
            ran << QStringLiteral("not run: the test gave false");

        QVERIFY(!ok102);
        QCOMPARE(ran.join(u','), QStringLiteral("100,104,108 guarded by the test"));
        const QStringList texts = dialogs.messageTexts();
        // Only the two throws produce boxes: steps 100, 104, 108 and the false test add none.
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].startsWith(
          QStringLiteral("first\r\nin Dorvexa2021/08/31.Form1.PushButton3_Click at line 102\r\r")));
        QVERIFY(texts[1].startsWith(QStringLiteral(
          "second\r\nin Dorvexa2021/08/31.Form1.PushButton3_Click at line 106\r\r")));
    }

    // The step rules, one procedure per row: each word is one step (numbered
    // 100, 102, ...), what its body does. A Stop that leaves the steps is
    // caught by the procedure, which still runs its closing step 900.
    // "ran" lists the steps whose body ran to its end, "reported" the steps
    // that showed a report.
    void stepRules_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("ran");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<bool>("stopped");

        // step grows by 2 whatever happens, so in "ok fail ok" the failing word is step 102 and
        // the last ok is 104.
        QTest::newRow("a failure is reported and the next step runs")
          << u"ok fail ok"_s << false << u"100,104,900"_s << u"102"_s << false;
        // testFail is step 100 and its guarded run is 101, recorded as "guarded"; the following ok
        // is then 102.
        QTest::newRow("a test that fails counts as passed")
          << u"testFail ok"_s << false << u"guarded,102,900"_s << u"100"_s << false;
        QTest::newRow("a test that gives false skips what it guards")
          << u"testFalse ok"_s << false << u"102,900"_s << QString() << false;
        QTest::newRow("a Stop thrown by a step ends the procedure unreported")
          << u"ok stop ok"_s << false << u"100,900"_s << QString() << true;
        // lost throws Lost, which the stop rule matches: it is still reported at 102, then ends
        // the procedure as a Stop would.
        QTest::newRow("a failure the stop rule picks is reported, then ends it")
          << u"ok lost ok"_s << false << u"100,900"_s << u"102"_s << true;
        // stopCall calls stop() yet its body still finishes, so 100 is listed; the following ok at
        // 102 never runs.
        QTest::newRow("stop() during a step ends the procedure as that step returns")
          << u"stopCall ok"_s << false << u"100,900"_s << QString() << true;
        // stopBetween calls stop() outside any step; the testFail at 104 then neither evaluates
        // nor reports.
        QTest::newRow("stopped between steps, the next test ends it before it evaluates")
          << u"ok stopBetween testFail"_s << false << u"100,900"_s << QString() << true;
        // With a silent guard, step 100 and test 102 fail without boxes, the test still counts as
        // passed so "guarded" runs, and the last ok is 104.
        QTest::newRow("a silent guard reports nothing and goes on")
          << u"fail testFail ok"_s << true << u"guarded,104,900"_s << QString() << false;
    }

    void stepRules()
    {
        QFETCH(QString, steps);
        QFETCH(bool, silent);
        QFETCH(QString, ran);
        QFETCH(QString, reported);
        QFETCH(bool, stopped);

        struct Lost : Failure
        {
            Lost() : Failure(u"lost"_s) {}
        };
        ScriptedDialogs dialogs;
        // StepGuard::silent() is given no dialogs, which is why every report stays out of dialogs
        // for that row.
        StepGuard guard =
          silent ? StepGuard::silent() : StepGuard(dialogs, ProcedurePath::PushButton2_Click);
        // The rule sees each Failure a step throws; dynamic_cast picks out the local Lost type, so
        // only "lost" words stop the procedure.
        guard.setStopRule(
          [](const Failure& failure) { return dynamic_cast<const Lost*>(&failure) != nullptr; });
        QStringList done;
        bool ended = false;
        try {
            int step = 100;
            for (const QString& action : steps.split(u' ')) {
                // finish captures step by reference but runs inside run, before step += 2, so it
                // records the current step number.
                const auto finish = [&] { done << QString::number(step); };
                if (action == u"stopBetween"_s) {
                    guard.stop();
                } else if (action == u"testFail"_s || action == u"testFalse"_s) {
                    if (guard.test(step, [&]() -> bool {
                            if (action == u"testFail"_s)
                                throw Failure(u"test failed"_s);
                            return false;
                        }))
                        guard.run(step + 1, [&] { done << u"guarded"_s; });
                } else {
                    guard.run(step, [&] {
                        if (action == u"fail"_s)
                            throw Failure(u"failed"_s);
                        if (action == u"lost"_s)
                            throw Lost();
                        if (action == u"stop"_s)
                            throw StepGuard::Stop();
                        if (action == u"stopCall"_s)
                            guard.stop();
                        finish();
                    });
                }
                step += 2;
            }
        } catch (const StepGuard::Stop&) {
            ended = true;
        }
        guard.runClosing(900, [&] { done << u"900"_s; });

        QCOMPARE(done.join(u','), ran);
        QCOMPARE(ended, stopped);
        // guard.stopped() must agree with whether a Stop reached the catch, including stopBetween,
        // where the loop ended on the next test.
        QCOMPARE(guard.stopped(), stopped);
        QStringList reportedSteps;
        for (const QString& text : dialogs.messageTexts()) {
            // " at line " is nine characters and every step here has three digits, so mid(at + 9,
            // 3) yields a number such as 102.
            const qsizetype at = text.indexOf(u" at line "_s);
            reportedSteps << text.mid(at + 9, 3);
        }
        QCOMPARE(reportedSteps.join(u','), reported);
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
