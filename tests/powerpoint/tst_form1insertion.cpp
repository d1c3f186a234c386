/*
 * Drives the real main window through WindowFixture, which supplies a FakeServer, scripted
 * dialogs, a temporary folder and a count of program-end calls. Each test runs Form_Load, writes
 * picture files, appends them to the window's list, clicks options, check boxes and the insert
 * button as a user would, and then reads the fake's calls and slides, the dialog texts and the
 * window's pointer and progress bar. One test hooks the fake's onCall to look at the window while
 * a run is under way, and clicks again from inside it.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/form1.h"
#include "app/progressbar.h"
#include "core/errorreport.h"
#include "core/settingsstore.h"
#include "fakeserver.h"
#include "picturelist/picturelist.h"
#include "testpictures.h"
#include "windowfixture.h"

// "Start Inserting Images" on the real main window, over the recording fake.
class TestForm1Insertion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpEndsWithoutTheApplication_data();
    void startUpEndsWithoutTheApplication();
    void clickInsertsThePictures();
    void lostApplicationLeavesAUsableWindow();
    void fitCheckBoxFitsPictures_data();
    void fitCheckBoxFitsPictures();
    void captionCheckBoxCaptionsPictures_data();
    void captionCheckBoxCaptionsPictures();
};

namespace {

// addPicture writes a PNG 20 pixels high at 3780 dots per metre (3780 x 0.0254, about 96 dpi) into
// the fixture's folder. It appends that path to the list with native separators but returns the
// unconverted path.
class Fixture : public WindowFixture
{
public:
    QString addPicture(const QString& name, int width)
    {
        const QString path = dir.filePath(name);
        WritePicture(path, QSize(width, 20), 3780);
        Form1Controls::pictureList(*window).AppendPath(QDir::toNativeSeparators(path));
        return path;
    }
};

// What assistive tools read as the widget's name.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

} // namespace

void TestForm1Insertion::startUpEndsWithoutTheApplication_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed application lets the window open") << true;
    QTest::newRow("missing application ends the program") << false;
}

// Form_Load runs the install check once: one Create, released at once. A missing install shows the
// not-installed box under the window's own title and ends the program exactly once.
void TestForm1Insertion::startUpEndsWithoutTheApplication()
{
    QFETCH(bool, installed);
    Fixture f;
    f.server.installed = installed;
    f.window->Form_Load();

    QCOMPARE(f.server.callCount(FakeServer::Op::Create), 1);
    QCOMPARE(f.server.liveApplications, 0);
    QCOMPARE(f.endCalls, installed ? 0 : 1);
    QCOMPARE(f.dialogs.messageTexts(),
             installed ? QStringList()
                       : QStringList{ QStringLiteral(
                           "PowerPoint is not installed on this computer. You need to have it "
                           "installed to use this software without error.") });
    if (!installed)
        QCOMPARE(f.dialogs.shown.first().caption, QStringLiteral("Varnello"));
}

void TestForm1Insertion::clickInsertsThePictures()
{
    Fixture f;
    f.window->Form_Load();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.addPicture(QStringLiteral("a.png"), 30);
    f.addPicture(QStringLiteral("b.png"), 40);
    f.addPicture(QStringLiteral("c.png"), 50);
    // Chooses option 2; with it the slides come out one per picture, newest first ("c | b | a").
    QTest::mouseClick(Form1Controls::option(*f.window, 2), Qt::LeftButton);
    QVERIFY(Form1Controls::option(*f.window, 2)->isChecked());

    // What the window shows while the second picture goes in; a second click
    // then does nothing.
    int pointer = -1;
    bool running = false;
    QString progressText;
    QString accessibleProgress;
    int progressValue = -1;
    // onCall runs on every fake call but acts only at the second AddPicture, so it sees the window
    // while b.png goes in.
    f.server.onCall = [&](FakeServer::Op op) {
        if (op != FakeServer::Op::AddPicture || f.server.callCount(op) != 2)
            return;
        pointer = f.window->MousePointer();
        running = f.window->InsertRunning();
        progressText = Form1Controls::progressBar(*f.window)->text();
        accessibleProgress = accessibleName(Form1Controls::progressBar(*f.window));
        progressValue = Form1Controls::progressBar(*f.window)->value();
        // A click from inside the run; the Create count of 2 afterwards shows it started no second
        // run.
        QTest::mouseClick(Form1Controls::pushButton(*f.window, 2), Qt::LeftButton);
    };
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 2), Qt::LeftButton);

    // 11 is the busy pointer the window reports during a run; afterwards it goes back to 0.
    QCOMPARE(pointer, 11);
    QVERIFY(running);
    QCOMPARE(progressText, QStringLiteral("Processing: b.png"));
    QCOMPARE(accessibleProgress, QStringLiteral("Processing: b.png"));
    // 66 is 2 x 100 / 3 with the fraction dropped: the second of three pictures.
    QCOMPARE(progressValue, 66);
    QCOMPARE(f.server.callCount(FakeServer::Op::Create), 2); // start-up check and one run
    QCOMPARE(f.server.describeSlides(), QStringLiteral("c | b | a"));
    QCOMPARE(f.dialogs.messageTexts(), QStringList{ QStringLiteral("Done.") });
    QCOMPARE(f.window->MousePointer(), 0);
    QCOMPARE(Form1Controls::progressBar(*f.window)->value(), 0);
    QCOMPARE(Form1Controls::progressBar(*f.window)->text(), QStringLiteral("Progress Bar"));
    QCOMPARE(accessibleName(Form1Controls::progressBar(*f.window)), QStringLiteral("Progress Bar"));
    QVERIFY(!f.window->InsertRunning());
    // Inserting leaves the list as it was.
    QCOMPARE(Form1Controls::pictureList(*f.window).Count(), 3);
}

void TestForm1Insertion::lostApplicationLeavesAUsableWindow()
{
    Fixture f;
    f.window->Form_Load();
    f.addPicture(QStringLiteral("a.png"), 30);
    f.addPicture(QStringLiteral("b.png"), 40);
    // The second AddPicture overall is lost. It is reported under PushButton2_Click at step 142,
    // and the window still returns to idle with both entries kept.
    f.server.failOn(FakeServer::Op::AddPicture,
                    2,
                    FakeServer::FailureKind::Lost,
                    QStringLiteral("The office stopped answering"));
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 2), Qt::LeftButton);

    QCOMPARE(f.dialogs.messageTexts(),
             QStringList{ ErrorReportText(QStringLiteral("The office stopped answering"),
                                          ProcedurePath::PushButton2_Click,
                                          142) });
    QCOMPARE(f.window->MousePointer(), 0);
    QCOMPARE(Form1Controls::progressBar(*f.window)->text(), QStringLiteral("Progress Bar"));
    QVERIFY(!f.window->InsertRunning());
    QCOMPARE(Form1Controls::pictureList(*f.window).Count(), 2);

    // The list is still editable and the next click runs again.
    Form1Controls::pictureList(*f.window).SelectAt(1);
    // Removing the entry at index 1 leaves only b in the list.
    f.window->RemoveSelectedEntry();
    QCOMPARE(Form1Controls::pictureList(*f.window).Count(), 1);
    // failOn counted the second AddPicture over the fake's whole life, and the first run used it
    // up, so this run succeeds.
    QTest::mouseClick(Form1Controls::pushButton(*f.window, 2), Qt::LeftButton);
    QCOMPARE(f.dialogs.messageTexts().last(), QStringLiteral("Done."));
    QCOMPARE(f.server.describeSlides(), QStringLiteral("b"));
}

void TestForm1Insertion::fitCheckBoxFitsPictures_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QRectF>("shape"); // points, on the fake's 960 x 540 slide

    // 1920 x 1440 pixels at 96 dpi are 1440 x 1080 points.
    QTest::newRow("unchecked keeps the picture's own size at 0,0") << false << QRectF(0, 0, -1, -1);
    // 1440 x 1080 points scaled to the 540-point height is 720 x 540, and (960 - 720) / 2 puts it
    // at 120.
    QTest::newRow("checked scales the picture to the slide and centres it")
      << true << QRectF(120, 0, 720, 540);
}

void TestForm1Insertion::fitCheckBoxFitsPictures()
{
    QFETCH(bool, checked);
    QFETCH(QRectF, shape);
    Fixture f;
    f.window->Form_Load();
    const QString path = QDir::toNativeSeparators(f.dir.filePath(QStringLiteral("photo.png")));
    WritePicture(path, QSize(1920, 1440), 3780);
    Form1Controls::pictureList(*f.window).AppendPath(path);
    QTest::mouseClick(Form1Controls::option(*f.window, 2), Qt::LeftButton);
    if (checked)
        QTest::mouseClick(Form1Controls::fitCheck(*f.window), Qt::LeftButton);
    QCOMPARE(Form1Controls::fitCheck(*f.window)->isChecked(), checked);

    QTest::mouseClick(Form1Controls::pushButton(*f.window, 2), Qt::LeftButton);
    QCOMPARE(f.dialogs.messageTexts(), QStringList{ QStringLiteral("Done.") });
    // AddPicture's arguments are path, 0, -1, then left, top, width and height. QString::arg
    // prints the doubles, so -1 appears as "-1" and 120 as "120".
    QCOMPARE(f.server.calls.filter(QStringLiteral("AddPicture")),
             QStringList{ QStringLiteral("AddPicture(%1, 0, -1, %2, %3, %4, %5)")
                            .arg(path)
                            .arg(shape.left())
                            .arg(shape.top())
                            .arg(shape.width())
                            .arg(shape.height()) });
}

void TestForm1Insertion::captionCheckBoxCaptionsPictures_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QStringList>("captions");

    // 192 x 96 pixels at 96 dpi are 144 x 72 points, at the slide's top left.
    QTest::newRow("unchecked adds no text") << false << QStringList();
    // The box starts at top 72, the picture's bottom, is as wide as the picture (144) and is 24
    // high.
    QTest::newRow("checked puts the file name under the picture")
      << true << QStringList{ QStringLiteral("AddTextbox(photo.png, 0, 72, 144, 24, 12)") };
}

void TestForm1Insertion::captionCheckBoxCaptionsPictures()
{
    QFETCH(bool, checked);
    QFETCH(QStringList, captions);
    Fixture f;
    f.window->Form_Load();
    const QString path = f.dir.filePath(QStringLiteral("photo.png"));
    // dotsPerMeter 0 stores no resolution, so 96 dpi applies: 192 pixels become 144 points.
    WritePicture(path, QSize(192, 96), 0);
    Form1Controls::pictureList(*f.window).AppendPath(QDir::toNativeSeparators(path));
    QTest::mouseClick(Form1Controls::option(*f.window, 2), Qt::LeftButton);
    if (checked)
        QTest::mouseClick(&Form1Controls::child<QCheckBox>(*f.window, QStringLiteral("Check3")),
                          Qt::LeftButton);

    QTest::mouseClick(Form1Controls::pushButton(*f.window, 2), Qt::LeftButton);
    QCOMPARE(f.dialogs.messageTexts(), QStringList{ QStringLiteral("Done.") });
    QCOMPARE(f.server.calls.filter(QStringLiteral("AddTextbox")), captions);
}

// QTEST_MAIN gives a QApplication, which the widgets need.
QTEST_MAIN(TestForm1Insertion)
#include "tst_form1insertion.moc"
