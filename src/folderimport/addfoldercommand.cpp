#include "addfoldercommand.h"

#include "core/errorreport.h"
#include "core/settingsstore.h"
#include "core/stepguard.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"

namespace {

QString extensionPrompt()
{
    return QStringLiteral("Enter file extension to load:\r\r"
                          "(* for all files, txt for all txt files, doc for all doc files, etc.)");
}

const QString ExtensionKey = QStringLiteral("Extension");
const QString LastFolderKey = QStringLiteral("LastFolder");

} // namespace

AddFolderCommand::AddFolderCommand(Host& host,
                                   Dialogs& dialogs,
                                   SettingsStore& settings,
                                   FileSystem& fileSystem,
                                   AddFolder::EventPump eventPump,
                                   PathSyntax syntax)
  : m_host(host), m_dialogs(dialogs), m_settings(settings),
    m_addFolder(fileSystem, dialogs, std::move(eventPump), syntax), m_syntax(syntax)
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
    guard.run(333, [&] { m_lastFolder = folder; });
    guard.run(334, [&] { m_settings.SaveSetting(LastFolderKey, m_lastFolder); });

    guard.run(112, [&] { m_host.setMousePointer(BusyPointer); });
    gather(guard, folder, extension);
    guard.run(136, [&] { m_host.setMousePointer(DefaultPointer); });
}

void AddFolderCommand::AddFolderFiles(const QString& folder, const QString& extension)
{
    StepGuard guard(m_dialogs, ProcedurePath::PushButton4_Click);
    gather(guard, folder, extension);
}

void AddFolderCommand::gather(StepGuard& guard, const QString& folder, const QString& extension)
{
    const QString separator = PathSeparator(m_syntax);
    const QString pattern = QStringLiteral("*.") + extension;

    QStringList folders;
    guard.run(114, [&] { folders = QStringList{ folder + separator }; });
    guard.run(116, [&] { m_addFolder.GetSubDirectories2016(folders, true); });

    // No events run while the files are gathered, so the list takes them in
    // one batch at the end.
    QStringList gathered;
    for (const QString& entry : std::as_const(folders)) {
        QString current = entry;
        guard.run(120, [&] { current.chop(1); });
        QList<AddFolder::FoundFile> files;
        guard.run(122, [&] { files = m_addFolder.filesInFolderWithAttributes(current, pattern); });
        for (const AddFolder::FoundFile& file : std::as_const(files)) {
            if (guard.test(126, [&] { return file.name.startsWith(QLatin1Char('~')); }))
                continue;
            QString path;
            guard.run(128, [&] { path = current + separator + file.name; });
            guard.run(132, [&] {
                // The open test of each name, just now, read its attribute
                // value too, so the file is neither tested nor queried again.
                if (file.attributes == FileSystem::HiddenArchiveFile)
                    return;
                gathered.append(NormalizePath(path, m_syntax));
            });
        }
    }
    guard.run(132, [&] { m_host.appendPaths(gathered); });
}
