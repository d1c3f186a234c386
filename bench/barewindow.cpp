// A bare Qt window of the main window's size: what a launch costs with
// nothing of the program's own, for the start-up benchmark to compare with.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(536, 421);
    window.setWindowTitle(QStringLiteral("bare"));
    window.show();
    return application.exec();
}
