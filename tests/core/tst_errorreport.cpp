#include <QtTest>

#include "core/errorreport.h"
#include "core/stepguard.h"
#include "scripteddialogs.h"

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
        const bool ok102 = guard.run(102, [&] {
            throw Failure(QStringLiteral("first"));
            ran << QStringLiteral("102 after throw");
        });
        guard.run(104, [&] { ran << QStringLiteral("104"); });
        if (guard.test(106, []() -> bool { throw std::runtime_error("second"); }))
            guard.run(108, [&] { ran << QStringLiteral("108 guarded by the test"); });
        if (guard.test(110, [] { return false; }))
            ran << QStringLiteral("not run: the test gave false");

        QVERIFY(!ok102);
        QCOMPARE(ran.join(u','), QStringLiteral("100,104,108 guarded by the test"));
        QCOMPARE(guard.failures(), 2);
        const QStringList texts = dialogs.messageTexts();
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].startsWith(
          QStringLiteral("first\r\nin Dorvexa2021/08/31.Form1.PushButton3_Click at line 102\r\r")));
        QVERIFY(texts[1].startsWith(QStringLiteral(
          "second\r\nin Dorvexa2021/08/31.Form1.PushButton3_Click at line 106\r\r")));
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
