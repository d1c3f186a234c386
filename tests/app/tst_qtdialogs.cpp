/*
 * Drives Qt's real open-file dialog through QtDialogs::openFiles with the program's picture
 * filter, answering it from a zero-delay timer queued just before each call, since openFiles
 * blocks until the dialog closes. initTestCase sends the dialog's remembered state to a temporary
 * configuration folder and fills a second temporary folder with four pictures and a text file.
 * Each test queues answerWhenShown, calls openFiles, then compares the returned paths and filter
 * with what was typed and chosen: typed names, extension case, typed order, and which filter the
 * dialog opens on and reports.
 */
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/qtdialogs.h"
#include "picturelist/addfilescommand.h"

class TestQtDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typedNames_data();
    void typedNames();
    void filterIsShownAndReported_data();
    void filterIsShownAndReported();

private:
    // Answers the open-file dialog once it shows: notes the filter it opened
    // with, chooses another when given one, types the names and presses Enter.
    void answerWhenShown(const QString& choose, const QString& typed, QString* shown = nullptr);

    // Qt's file dialog keeps its own state in the user's configuration.
    QTemporaryDir m_config;
    QTemporaryDir m_folder;
};

void TestQtDialogs::initTestCase()
{
    QVERIFY(m_config.isValid());
    QVERIFY(m_folder.isValid());
    // Set before any dialog opens so the dialog's saved state lands in the temporary folder;
    // QStandardPaths on Unix-like systems reads this variable for the configuration location.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // Three picture extensions, one in upper case, and a text file that the typed-name rows expect
    // to be left out of the answer.
    for (const char* name : { "a.heic", "b.jpg", "c.webp", "d.PNG", "notes.txt" }) {
        QFile file(m_folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
}

void TestQtDialogs::answerWhenShown(const QString& choose, const QString& typed, QString* shown)
{
    // By the time this zero-delay timer fires, openFiles is expected to be inside the dialog's
    // modal loop, which is what makes the dialog the active modal widget found below.
    QTimer::singleShot(0, this, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Read before selectNameFilter, so it records the filter the dialog opened with rather
        // than the one chosen here.
        if (shown)
            *shown = dialog->selectedNameFilter();
        if (!choose.isEmpty())
            dialog->selectNameFilter(choose);
        // The dialog selects typed names among the files it lists: let it
        // list the folder first, as it has when a user starts typing.
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        QTRY_VERIFY(model->rowCount(model->index(m_folder.path())) > 0);
        auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);
        // Return accepts the dialog with the typed names, which ends the modal loop and lets
        // openFiles return its answer.
        QTest::keyClick(edit, Qt::Key_Return);
        // A name the dialog refuses leaves it open: close it as the user would.
        if (dialog->isVisible())
            dialog->reject();
    });
}

void TestQtDialogs::typedNames_data()
{
    // filter is an index into the ;;-separated filter list; expected holds bare names that
    // typedNames joins to the folder path.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a HEIC name typed under the program's own filter")
      << 0 << u"a.heic"_qs << QStringList{ u"a.heic"_qs };
    QTest::newRow("HEIC and JPEG names typed together under the program's own filter")
      << 0 << u"\"a.heic\" \"b.jpg\""_qs << QStringList{ u"a.heic"_qs, u"b.jpg"_qs };
    QTest::newRow("WebP, PNG and JPEG names keep the order typed")
      << 0 << u"\"c.webp\" \"b.jpg\" \"d.PNG\""_qs
      << QStringList{ u"c.webp"_qs, u"b.jpg"_qs, u"d.PNG"_qs };
    QTest::newRow("typed pictures under the every-picture filter")
      << 1 << u"\"a.heic\" \"c.webp\""_qs << QStringList{ u"a.heic"_qs, u"c.webp"_qs };
    QTest::newRow("a typed name that is no picture goes as the dialog decides")
      << 0 << u"\"notes.txt\" \"b.jpg\""_qs << QStringList{ u"b.jpg"_qs };
    QTest::newRow("a typed picture name that does not exist is not made up")
      << 0 << u"\"missing.heic\" \"b.jpg\""_qs << QStringList{ u"b.jpg"_qs };
}

void TestQtDialogs::typedNames()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);

    const QStringList filters = AddFilesCommand::pictureFilter().split(u";;"_qs);
    Dialogs::OpenFilesRequest request;
    request.filter = AddFilesCommand::pictureFilter();
    // Only typedNames fills typedNamePatterns; filterIsShownAndReported leaves them at the
    // request's default.
    request.typedNamePatterns = AddFilesCommand::InsertablePicturePatterns();
    request.startFolder = m_folder.path();
    // Index 0 sends a null filter rather than the first one, so those rows also check that the
    // reported filter falls back to filters.at(0).
    request.selectedFilter = filter > 0 ? filters.at(filter) : QString();
    QtDialogs dialogs;
    answerWhenShown(QString(), typed);
    const Dialogs::OpenFilesAnswer answer = dialogs.openFiles(request);

    QStringList paths;
    for (const QString& name : expected)
        paths.append(m_folder.filePath(name));
    QCOMPARE(answer.paths, paths);
    QCOMPARE(answer.filter, filters.at(filter));
}

void TestQtDialogs::filterIsShownAndReported_data()
{
    QTest::addColumn<int>("opensWith");
    QTest::addColumn<int>("leftShowing");

    // opensWith -1 sends no filter at all; the dialog is still expected to open on filter 0.
    QTest::newRow("no filter given opens on the first") << -1 << 0;
    QTest::newRow("the remembered every-picture filter opens") << 1 << 1;
    QTest::newRow("the remembered all-files filter opens") << 2 << 2;
    // The dialog opens on filter 0, then answerWhenShown switches it to 2 before Enter, so the
    // answer must carry the filter in effect when accepted, not the one requested.
    QTest::newRow("the filter changed in the dialog is reported") << 0 << 2;
}

void TestQtDialogs::filterIsShownAndReported()
{
    QFETCH(int, opensWith);
    QFETCH(int, leftShowing);

    const QStringList filters = AddFilesCommand::pictureFilter().split(u";;"_qs);
    Dialogs::OpenFilesRequest request;
    request.filter = AddFilesCommand::pictureFilter();
    request.startFolder = m_folder.path();
    request.selectedFilter = opensWith >= 0 ? filters.at(opensWith) : QString();
    QtDialogs dialogs;
    QString shown;
    answerWhenShown(filters.at(leftShowing), u"b.jpg"_qs, &shown);
    const Dialogs::OpenFilesAnswer answer = dialogs.openFiles(request);

    // qMax maps the -1 row to index 0, the filter shown when none is requested.
    QCOMPARE(shown, filters.at(qMax(opensWith, 0)));
    QCOMPARE(answer.paths, QStringList{ m_folder.filePath(u"b.jpg"_qs) });
    QCOMPARE(answer.filter, filters.at(leftShowing));
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
