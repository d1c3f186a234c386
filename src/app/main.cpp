#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/form1.h"
#include "app/programicon.h"
#include "app/qtdialogs.h"
#include "core/settingsstore.h"
#include "platform/filesystem.h"
#include "powerpoint/automation.h"
#include "powerpoint/defaultserver.h"

#if VARNELLO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <thread>
#endif

int main(int argc, char* argv[])
{
#if VARNELLO_FONTCONFIG
    // The window's first text needs the font configuration, whose reading
    // takes about as long as the connection to the display: read it meanwhile.
    // Qt then finds it read.
    std::thread fontConfiguration([] { FcInit(); });
#endif
    QApplication application(argc, argv);
#if VARNELLO_FONTCONFIG
    fontConfiguration.join();
#endif
    QApplication::setApplicationName(QStringLiteral("Varnello"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelmaro.Varnello"));
    QApplication::setWindowIcon(ProgramIcon());

    // The program is built here, once: every part is handed what it works with.
    QtDialogs dialogs;
    SettingsStore settings;
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    const QString programFolder = QCoreApplication::applicationDirPath();
    const std::unique_ptr<Automation::Server> server = makeDefaultServer(programFolder);

    // Closing the window ends the program at once, also in the middle of a
    // long command: nothing is saved at exit, so there is nothing to finish.
    // It works the same before the event loop runs, when the start-up finds
    // no presentation application.
    const auto endProgram = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };

    Form1 window({ dialogs, settings, *fileSystem, *server, programFolder, endProgram });
    dialogs.setOwner(&window);
    window.Form_Load();
    window.FinishStartUpAfterFirstPaint();
    window.show();
    return application.exec();
}
