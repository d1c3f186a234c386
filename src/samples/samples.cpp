/*
 * Records the sample files in the program's Samples folder and loads them into a picture list.
 * BuildSampleList lists the folder, joins the full paths with "|", scrambles that text and stores
 * it under "Snapshot". recordedSamples unscrambles and splits it again. LoadSampleFiles reads the
 * record and rebuilds it when none of its files exists. It then appends the files that exist and
 * are not yet listed, and asks whether to open the folder.
 */
#include "samples.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

#include "core/pathhelpers.h"
#include "core/scramble.h"
#include "core/settingsstore.h"
#include "folderimport/addfolder.h"
#include "picturelist/picturelist.h"
#include "platform/dialogs.h"
#include "platform/failure.h"

namespace {

const QString SnapshotKey = QStringLiteral("Snapshot");
const QChar PathJoiner = QLatin1Char('|');

} // namespace

const QString Samples::OpenFolderQuestion = QStringLiteral(
  "Would you like this software to open the folder where these sample files are stored (so "
  "that you can view them before working with them)?");

Samples::Samples(SettingsStore& settings,
                 FileSystem& fileSystem,
                 Dialogs& dialogs,
                 const QString& programFolder,
                 std::function<void()> pumpEvents)
  : m_settings(settings), m_fileSystem(fileSystem), m_dialogs(dialogs),
    m_programFolder(programFolder), m_pumpEvents(std::move(pumpEvents))
{
}

bool Samples::HasSampleList() const
{
    return !m_settings.GetSetting(SnapshotKey, QString()).isEmpty();
}

QString Samples::samplesFolder() const
{
    return QDir::toNativeSeparators(m_programFolder + QStringLiteral("/Samples/"));
}

void Samples::BuildSampleList()
{
    const QString folder = samplesFolder();
    AddFolder addFolder(m_fileSystem, m_dialogs);
    QStringList names;
    try {
        names = addFolder.GetFilesInFolder(folder, QStringLiteral("*.*"));
    } catch (const Failure& failure) {
        // A folder that is not there yields no names, as the directory search
        // of the runtime does; any other failure is the caller's to report.
        if (failure.code() != Failure::PathNotFound)
            throw;
    }
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(folder + name);
    m_settings.SaveSetting(SnapshotKey, ScrambleText(paths.join(PathJoiner), m_pumpEvents));
}

QStringList Samples::recordedSamples() const
{
    const QString recorded =
      UnscrambleText(m_settings.GetSetting(SnapshotKey, QStringLiteral("False")), m_pumpEvents);
    // A missing key hands "False" to UnscrambleText. An empty result becomes an empty list,
    // because splitting "" would give one empty path.
    return recorded.isEmpty() ? QStringList() : recorded.split(PathJoiner);
}

void Samples::LoadSampleFiles(PictureList& list)
{
    QStringList parts = recordedSamples();
    // When not one recorded file is left, the program folder was moved or
    // installed anew: the samples that ship with it now are the ones meant.
    const bool anyLeft = std::any_of(parts.cbegin(), parts.cend(), [this](const QString& path) {
        return FileExists(path, m_fileSystem);
    });
    if (!anyLeft) {
        BuildSampleList();
        // The record is read again after rebuilding. If the folder is still empty or missing, the
        // list is empty and only the question follows.
        parts = recordedSamples();
    }
    for (const QString& path : std::as_const(parts)) {
        // Files removed since the record was made are skipped, and a path already in the list is
        // not appended twice.
        if (FileExists(path, m_fileSystem) && !ListContains(list, path))
            list.AppendPath(path);
    }
    if (m_dialogs.message(
          OpenFolderQuestion, QString(), Dialogs::Buttons::YesNo, Dialogs::Icon::None) ==
        Dialogs::Answer::Yes) {
        m_dialogs.openFolder(samplesFolder());
    }
}
