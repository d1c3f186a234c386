#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/form1.h"
#include "app/programicon.h"
#include "app/qtdialogs.h"
#include "core/settingsstore.h"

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

    QtDialogs dialogs;
    SettingsStore settings;

    Form1::Services services;
    services.dialogs = &dialogs;
    services.settings = &settings;
    services.programFolder = QCoreApplication::applicationDirPath();
    // Closing the window ends the program at once, also in the middle of a
    // long command: nothing is saved at exit, so there is nothing to finish.
    // It works the same before the event loop runs, when the start-up finds
    // no presentation application.
    services.endProgram = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };

    Form1 window(services);
    dialogs.setOwner(&window);
    window.Form_Load();
    window.show();
    // At the first turn of the event loop, once the window is on its way.
    QTimer::singleShot(0, &window, &Form1::FinishStartUp);
    return application.exec();
}
