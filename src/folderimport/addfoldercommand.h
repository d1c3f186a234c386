#pragma once

#include <QString>
#include <QStringList>

#include "addfolder.h"
#include "core/windowpointer.h"

class Dialogs;
class FileSystem;
class SettingsStore;
class StepGuard;

// "Add All Image Files In Folder": asks for an extension and a folder and
// appends every file of that extension in the folder and all its subfolders,
// remembering both answers for the next time.
class AddFolderCommand
{
public:
    // What the command needs of the main window: its pointer, busy during
    // the walk, and its list.
    class Host : public WindowPointer
    {
    public:
        // Appends to the end of the picture list, in order.
        virtual void appendPaths(const QStringList& paths) = 0;
    };

    AddFolderCommand(Host& host,
                     Dialogs& dialogs,
                     SettingsStore& settings,
                     FileSystem& fileSystem,
                     AddFolder::EventPump eventPump = {},
                     PathSyntax syntax = NativePathSyntax);

    // The click handler, guarded under the main window's procedure name.
    void PushButton4_Click();

private:
    void gather(StepGuard& guard, const QString& folder, const QString& extension);

    Host& m_host;
    Dialogs& m_dialogs;
    SettingsStore& m_settings;
    AddFolder m_addFolder;
    // The folder chosen last, loaded from the settings on every use.
    QString m_lastFolder;
};
