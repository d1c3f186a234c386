#include "officecleanup.h"

#include "powerpoint/impress/impressserver.h"
#include "powerpoint/impress/officeprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Whether the office is installed is read from the installation: no office
// starts, so the window opens without waiting for one.
class TestImpressInstalled : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installation_data();
    void installation();
};

namespace {

enum class Layout
{
    RealOffice,         // the office this machine has
    StartAndProgram,    // a start command with the office program beside it
    StartOnly,          // a start command and nothing beside it
    ProgramNotRunnable, // the office program may not be run
    StartNotRunnable,   // the start command may not be run
    Missing,            // no start command at all
};

// A stand-in for an office program that leaves a mark when anything runs it.
void writeProgram(const QString& path, const QString& mark, bool runnable)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho ran >> '%1'\n").arg(mark).toUtf8());
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (runnable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

} // namespace

Q_DECLARE_METATYPE(Layout)

void TestImpressInstalled::installation_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<bool>("installed");

    QTest::newRow("this machine's office is installed") << Layout::RealOffice << true;
    QTest::newRow("start command beside the office program is installed")
      << Layout::StartAndProgram << true;
    QTest::newRow("start command without the office program is not installed")
      << Layout::StartOnly << false;
    QTest::newRow("office program that cannot run is not installed")
      << Layout::ProgramNotRunnable << false;
    QTest::newRow("start command that cannot run is not installed")
      << Layout::StartNotRunnable << false;
    QTest::newRow("missing start command is not installed") << Layout::Missing << false;
}

void TestImpressInstalled::installation()
{
    QFETCH(Layout, layout);
    QFETCH(bool, installed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString mark = folder.filePath(QStringLiteral("ran"));
    const QString programDir = folder.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(programDir));
    const QString start = programDir + QStringLiteral("/soffice");
    const QString program = programDir + QStringLiteral("/soffice.bin");

    ImpressOptions options;
    options.pipeName =
      QStringLiteral("varnello_installed_%1").arg(QCoreApplication::applicationPid());
    options.profileUrl = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
    options.sofficePath = start;
    switch (layout) {
        case Layout::RealOffice:
            options.sofficePath.clear();
            break;
        case Layout::StartAndProgram:
            writeProgram(start, mark, true);
            writeProgram(program, mark, true);
            break;
        case Layout::StartOnly:
            writeProgram(start, mark, true);
            break;
        case Layout::ProgramNotRunnable:
            writeProgram(start, mark, true);
            writeProgram(program, mark, false);
            break;
        case Layout::StartNotRunnable:
            writeProgram(start, mark, false);
            writeProgram(program, mark, true);
            break;
        case Layout::Missing:
            break;
    }

    ImpressServer server(options);
    QCOMPARE(server.IsInstalled(), installed);
    // Nothing was started: no stand-in ran, no office of this profile runs
    // and none listens on the pipe.
    QVERIFY(!QFile::exists(mark));
    QCOMPARE(OfficeCleanup::withProfile(options.profileUrl), QList<qint64>());
    QCOMPARE(OfficeProcess::runningOffice(options.profileUrl), 0);
    QCOMPARE(OfficeProcess::pipeListener(options.pipeName), 0);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestImpressInstalled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_impressinstalled.moc"
