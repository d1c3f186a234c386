#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/form1.h"
#include "core/settingsstore.h"
#include "fakeserver.h"
#include "form1controls.h"
#include "picturelist/picturelist.h"
#include "platform/filesystem.h"
#include "scripteddialogs.h"

// A main window over scripted boxes, a fake presentation application, a
// settings file and a program folder of the test's own: the temporary folder
// itself, or a subfolder of it when one is named.
class WindowFixture
{
public:
    explicit WindowFixture(const QString& programSubfolder = QString())
      : programFolder(programSubfolder.isEmpty() ? dir.path() : dir.filePath(programSubfolder)),
        settings(dir.filePath(QStringLiteral("Kelmaro.ini"))), services{
            dialogs, settings, *fileSystem, server, programFolder, [this] { ++endCalls; }
        }
    {
        window = std::make_unique<Form1>(services);
    }

    PictureList& list() { return Form1Controls::pictureList(*window); }
    void fill(const QStringList& texts)
    {
        for (const QString& text : texts)
            list().AppendPath(text);
    }

    QTemporaryDir dir;
    QString programFolder;
    ScriptedDialogs dialogs;
    FakeServer server;
    SettingsStore settings;
    std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    Form1::Services services;
    int endCalls = 0;
    std::unique_ptr<Form1> window;
};
