// The bare Qt window plus single pieces of what the program's start-up does,
// named on the command line, each done before the window shows: what every
// piece adds to a launch, for the start-up benchmark to print by the row.
// Linked with the program's libraries, so that with no piece named it shows
// what loading them (the picture decoders' among them) costs.
//   text          a label in the window's bold Arial: the fonts' first use
//                 (its text starts the accessibility bridge as well)
//   accessibility the accessibility bridge started, as a widget's first
//                 text or description starts it
//   thumbnails    the list's thumbnail source with its thread pool
//   settings      the settings store, read as the start-up reads it
//   module=PATH   the backend module loaded, its server made and asked

#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QWidget>

#include <memory>

#include "app/listmenu.h"
#include "core/settingsstore.h"
#include "picture/thumbnailmaker.h"
#include "picture/thumbnailsource.h"
#include "powerpoint/backendmodule.h"

namespace {

// The module's server asked as the program asks it once its window shows.
bool loadModule(const QString& path)
{
    QLibrary module(path);
    const auto make = reinterpret_cast<MakeServerFunction>(module.resolve(MakeServerSymbol));
    if (!make)
        return false;
    const std::unique_ptr<Automation::Server> server(make());
    return server && server->IsInstalled();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(536, 421);
    window.setWindowTitle(QStringLiteral("bare"));

    std::unique_ptr<ThumbnailSource> thumbnails;
    std::unique_ptr<SettingsStore> settings;
    const QStringList pieces = QCoreApplication::arguments().mid(1);
    for (const QString& piece : pieces) {
        if (piece == QLatin1String("text")) {
            QFont font(QStringLiteral("Arial"));
            font.setPointSizeF(9);
            font.setBold(true);
            window.setFont(font);
            auto* label = new QLabel(QStringLiteral("Insert 1 Picture Per Slide"), &window);
            label->move(8, 8);
        } else if (piece == QLatin1String("accessibility")) {
            window.setAccessibleDescription(QStringLiteral("bare"));
        } else if (piece == QLatin1String("thumbnails")) {
            thumbnails = std::make_unique<ThumbnailSource>(
              ListMenu::ThumbnailBox, ListMenu::ThumbnailCacheBytes, MakeThumbnail);
        } else if (piece == QLatin1String("settings")) {
            settings = std::make_unique<SettingsStore>();
            for (const char* key :
                 { "FitToSlide", "ReducePhotos", "CaptionPictures", "ShowThumbnails", "Snapshot" })
                settings->GetSetting(QString::fromLatin1(key), QString());
        } else if (piece.startsWith(QLatin1String("module="))) {
            if (!loadModule(piece.mid(7)))
                return 1;
        } else {
            return 2;
        }
    }
    window.show();
    return application.exec();
}
