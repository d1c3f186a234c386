#include "addfoldercommand.h"

#include "core/errorreport.h"
#include "core/settingsstore.h"
#include "core/stepguard.h"
#include "platform/dialogs.h"

namespace {

QString extensionPrompt()
{
    return QStringLiteral("Enter file extension to load:\r\r"
                          "(* for all files, txt for all txt files, doc for all doc files, etc.)");
}

const QString ExtensionKey = QStringLiteral("Extension");
const QString LastFolderKey = QStringLiteral("LastFolder");

// The directory search's pattern for the extension as typed: users also
// answer ".jpg" or "*.jpg", which mean "jpg". "*" alone means every file.
QString patternFor(const QString& extension)
{
    QStringView bare(extension);
    if (bare.startsWith(u"*."))
        bare = bare.mid(2);
    else if (bare.startsWith(u'.'))
        bare = bare.mid(1);
    return QStringLiteral("*.") + bare.toString();
}

} // namespace

AddFolderCommand::AddFolderCommand(Host& host,
                                   Dialogs& dialogs,
                                   SettingsStore& settings,
                                   FileSystem& fileSystem,
                                   AddFolder::EventPump eventPump,
                                   PathSyntax syntax)
  : m_host(host), m_dialogs(dialogs), m_settings(settings),
    m_addFolder(fileSystem, dialogs, std::move(eventPump), syntax)
{
}

void AddFolderCommand::PushButton4_Click()
{
    StepGuard guard(m_dialogs, ProcedurePath::PushButton4_Click);

    QString extension;
    guard.run(100, [&] {
        extension = m_dialogs.input(
          extensionPrompt(), QString(), m_settings.GetSetting(ExtensionKey, QStringLiteral("*")));
        if (!extension.isEmpty())
            m_settings.SaveSetting(ExtensionKey, extension);
    });
    if (guard.test(102, [&] { return extension.isEmpty(); }))
        return;

    QString folder;
    guard.run(104, [&] {
        m_lastFolder = m_settings.GetSetting(LastFolderKey, QString(QLatin1String("")));
        folder = m_addFolder.BrowseForFolder(QStringLiteral("Please select folder:"), m_lastFolder);
    });
    if (guard.test(106, [&] { return folder.isEmpty(); }))
        return;
    // Remembering the folder is reported as steps 333 and 334, outside the
    // rising order of the others: those are the numbers the report has always
    // shown for them.
    guard.run(333, [&] { m_lastFolder = folder; });
    guard.run(334, [&] { m_settings.SaveSetting(LastFolderKey, m_lastFolder); });

    guard.run(112, [&] { m_host.setPointer(BusyPointer); });
    gather(guard, folder, extension);
    guard.run(136, [&] { m_host.setPointer(DefaultPointer); });
}

void AddFolderCommand::gather(StepGuard& guard, const QString& folder, const QString& extension)
{
    const QStringList gathered = m_addFolder.gatherFiles(folder, patternFor(extension), guard);
    // Step 132 appends each file that passes; no events run while the files
    // are gathered, so the list takes them in one batch at the end, and a
    // failure of that append is reported as the step's own.
    guard.run(132, [&] { m_host.appendPaths(gathered); });
}
