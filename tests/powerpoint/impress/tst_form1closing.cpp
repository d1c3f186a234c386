#include "impressprobe.h"
#include "officecleanup.h"
#include "officefixture.h"
#include "testpictures.h"

#include "app/form1.h"
#include "app/progressbar.h"
#include "core/settingsstore.h"
#include "form1controls.h"
#include "picturelist/picturelist.h"
#include "platform/filesystem.h"
#include "powerpoint/powerpoint1.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <csignal>

// Closing the main window in the middle of a run against the real office: the
// program lets go of the office before it ends, so the presentation's views
// follow the user again, and it ends even when the office does not answer.
class TestForm1Closing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closingMidRun_data();
    void closingMidRun();
};

void TestForm1Closing::closingMidRun_data()
{
    QTest::addColumn<bool>("officeStops");

    QTest::newRow("answering office gets its views unlocked") << false;
    QTest::newRow("stopped office does not keep the program") << true;
}

void TestForm1Closing::closingMidRun()
{
    QFETCH(bool, officeStops);

    // The call limit is beyond the test's own time limit: only the short
    // release limit lets the closing end while the office is stopped.
    OfficeFixture office(officeStops ? 3600 * 1000 : 60000);
    QString why;
    QVERIFY2(office.start(&why), qPrintable(why));
    ImpressServer server(office.options());

    ScriptedDialogs dialogs;
    SettingsStore settings(office.filePath(QStringLiteral("Kelmaro.ini")));
    int endCalls = 0;
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    Form1 window(
      { dialogs, settings, *fileSystem, server, office.filePath(QStringLiteral("program")), [&] {
           ++endCalls;
       } });
    window.Form_Load();
    QCOMPARE(endCalls, 0);
    window.show();

    constexpr int Pictures = 12;
    for (int i = 1; i <= Pictures; ++i) {
        const QString path = office.filePath(QStringLiteral("p%1.png").arg(i));
        WritePicture(path, QSize(20 + i, 16), 3780);
        Form1Controls::pictureList(window).AppendPath(path);
    }
    Form1Controls::option(window, 2)->setChecked(true);
    // The fixture's office runs on our pipe, so the run warns first.
    dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);

    // The user closes the window while the fifth picture goes in.
    bool stopped = false;
    QObject::connect(
      Form1Controls::progressBar(window), &QProgressBar::valueChanged, &window, [&](int value) {
          if (value != 5 * 100 / Pictures)
              return;
          if (officeStops)
              stopped = OfficeCleanup::stopProcess(office.officePid());
          window.close();
      });
    QTest::mouseClick(Form1Controls::pushButton(window, 2), Qt::LeftButton);

    // The program ended once, with no report and no "Done.".
    QCOMPARE(endCalls, 1);
    QCOMPARE(dialogs.messageTexts(), QStringList{ PowerPointOpenMessage(server) });
    QVERIFY(!window.InsertRunning());
    if (officeStops) {
        QVERIFY(stopped);
        ::kill(static_cast<pid_t>(office.officePid()), SIGCONT);
        return;
    }
    // Four pictures went in before the close; the views follow again.
    ImpressProbe presentation(server);
    QCOMPARE(presentation.slides().size(), 4);
    QVERIFY(!presentation.viewsLocked());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestForm1Closing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1closing.moc"
