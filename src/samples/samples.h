#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Dialogs;
class FileSystem;
class PictureList;
class SettingsStore;

// The sample pictures that ship in the folder "Samples" beside the program.
// Their full paths are recorded once, scrambled, under "Snapshot"; loading
// appends those that still exist and are not listed yet.
class Samples
{
public:
    // pumpEvents lets the window's waiting events run; the recorded list's
    // scrambling calls it once per byte.
    Samples(SettingsStore& settings,
            FileSystem& fileSystem,
            Dialogs& dialogs,
            const QString& programFolder,
            std::function<void()> pumpEvents = {});

    // Whether a sample list was recorded and holds a path; when not, the
    // start-up records it.
    bool HasSampleList() const;

    // Records the full path of every file in the Samples folder, in the order
    // of the directory search, joined by "|". With no files (or no folder) ""
    // is stored, so the list is built again at the next start.
    void BuildSampleList();

    // Appends the recorded pictures that exist and are not in the list yet, in
    // their recorded order, then asks whether to open the Samples folder; the
    // question comes every time, also when nothing was appended. When none of
    // the recorded files exists any more, the Samples folder is recorded anew
    // first.
    void LoadSampleFiles(PictureList& list);

    // The Samples folder, ending in the separator.
    QString samplesFolder() const;

    static const QString OpenFolderQuestion;

private:
    QStringList recordedSamples() const;

    SettingsStore& m_settings;
    FileSystem& m_fileSystem;
    Dialogs& m_dialogs;
    QString m_programFolder;
    std::function<void()> m_pumpEvents;
};
