#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/form1.h"
#include "core/settingsstore.h"
#include "fakeserver.h"
#include "picturelist/picturelist.h"
#include "scripteddialogs.h"

// A main window over scripted boxes, a fake presentation application, a
// settings file and a program folder of the test's own: the temporary folder
// itself, or a subfolder of it when one is named.
class WindowFixture
{
public:
    explicit WindowFixture(const QString& programSubfolder = QString())
      : settings(dir.filePath(QStringLiteral("Kelmaro.ini")))
    {
        programFolder = programSubfolder.isEmpty() ? dir.path() : dir.filePath(programSubfolder);
        services.dialogs = &dialogs;
        services.settings = &settings;
        services.server = &server;
        services.programFolder = programFolder;
        services.endProgram = [this] { ++endCalls; };
        window = std::make_unique<Form1>(services);
    }

    PictureList& list() { return window->pictureList(); }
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
    Form1::Services services;
    int endCalls = 0;
    std::unique_ptr<Form1> window;
};
