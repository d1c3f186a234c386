#include <QtTest>

#include <QPushButton>
#include <QRadioButton>

#include "app/form1.h"
#include "core/errorreport.h"
#include "core/scramble.h"
#include "platform/failure.h"
#include "samples/samples.h"
#include "windowfixture.h"

using namespace Qt::StringLiterals;

namespace {

// A window whose program folder holds a Samples folder of three pictures.
class Fixture : public WindowFixture
{
public:
    Fixture() : WindowFixture(u"program"_s)
    {
        QDir().mkpath(programFolder + u"/Samples"_s);
        for (const QString& name : names) {
            QFile file(samplePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write("picture");
        }
    }

    QString samplePath(const QString& name) const
    {
        return QDir::toNativeSeparators(programFolder + u"/Samples/"_s + name);
    }
    QStringList samplePaths() const
    {
        QStringList paths;
        for (const QString& name : listingOrder())
            paths.append(samplePath(name));
        return paths;
    }
    // The order the directory search gives: natural order on POSIX, the file
    // system's own order on Windows (read here through Qt, unsorted).
    QStringList listingOrder() const
    {
#ifdef Q_OS_WIN
        return QDir(programFolder + u"/Samples"_s).entryList(QDir::Files, QDir::Unsorted);
#else
        return names;
#endif
    }
    QString snapshot() const
    {
        return settings.GetSetting(u"Snapshot"_s, u"<absent>"_s);
    }

    // In natural order, the order the directory search gives on POSIX.
    const QStringList names{ u"1 dawn.png"_s, u"2 noon.jpg"_s, u"10 dusk.gif"_s };
};

} // namespace

class TestForm1Samples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // At start-up the sample list is recorded while none is stored.
    void startUpRecordsTheSamplesOnce_data()
    {
        QTest::addColumn<QString>("stored"); // null: the key was never written
        QTest::addColumn<bool>("recorded");
        QTest::newRow("first start records the samples") << QString() << true;
        QTest::newRow("a stored empty text is recorded again")
          << QString(QLatin1String("")) << true;
        QTest::newRow("a stored list is kept") << ScrambleText(u"/elsewhere/x.png"_s) << false;
    }

    void startUpRecordsTheSamplesOnce()
    {
        QFETCH(QString, stored);
        QFETCH(bool, recorded);
        Fixture f;
        if (!stored.isNull())
            f.settings.SaveSetting(u"Snapshot"_s, stored);

        f.window->Form_Load();

        QCOMPARE(f.snapshot(), recorded ? ScrambleText(f.samplePaths().join(u'|')) : stored);
        QVERIFY(f.dialogs.messageTexts().isEmpty());
    }

    // "Load Sample/Example Files" appends the samples, asks about the folder
    // and selects "Insert 1 Picture Per Slide".
    void loadButtonAppendsAndSelectsOnePerSlide()
    {
        Fixture f;
        f.window->Form_Load();
        Form1Controls::pictureList(*f.window).AppendPath(u"/pictures/first.png"_s);
        Form1Controls::option(*f.window, 3)->setChecked(true);
        f.window->show();

        QTest::mouseClick(Form1Controls::pushButton(*f.window, 7), Qt::LeftButton);

        QCOMPARE(Form1Controls::pictureList(*f.window).texts(),
                 QStringList{ u"/pictures/first.png"_s } + f.samplePaths());
        QCOMPARE(f.dialogs.messageTexts(), QStringList{ Samples::OpenFolderQuestion });
        QVERIFY(Form1Controls::option(*f.window, 2)->isChecked());
        QVERIFY(!Form1Controls::option(*f.window, 1)->isChecked() &&
                !Form1Controls::option(*f.window, 3)->isChecked());
    }

    // Adding is not kept out while a long command runs.
    void loadButtonWorksWhileBusy()
    {
        Fixture f;
        f.window->Form_Load();
        f.window->SetMousePointer(BusyPointer);
        f.window->PushButton7_Click();
        QCOMPARE(Form1Controls::pictureList(*f.window).texts(), f.samplePaths());
    }

    // A failure inside the loader is reported as step 100 of the command, and
    // step 110 still selects the placement.
    void failureWhileLoadingIsReportedAndTheOptionStillSet()
    {
        Fixture f;
        f.window->Form_Load();
        bool failed = false;
        f.dialogs.onShown = [&failed](const ScriptedDialogs::Shown& box) {
            if (!failed && box.text == Samples::OpenFolderQuestion) {
                failed = true;
                throw Failure(u"The question could not be asked"_s);
            }
        };

        f.window->PushButton7_Click();

        QCOMPARE(f.dialogs.messageTexts(),
                 (QStringList{ Samples::OpenFolderQuestion,
                               ErrorReportText(u"The question could not be asked"_s,
                                               ProcedurePath::PushButton7_Click,
                                               100) }));
        QCOMPARE(Form1Controls::pictureList(*f.window).texts(), f.samplePaths());
        QVERIFY(Form1Controls::option(*f.window, 2)->isChecked());
    }
};

QTEST_MAIN(TestForm1Samples)
#include "tst_form1samples.moc"
