/*
 * Handles the Add File(s) button. It builds an open-files request with a title, the filters and
 * the last filter chosen, shows the dialog, and rebuilds the answer in the classic form: one full
 * path, or a folder and bare names. It refuses an answer whose text would pass ResultLimit;
 * otherwise it appends every path to the picture list. Each step goes through StepGuard under its
 * own step number.
 */
#include "addfilescommand.h"

#include "core/errorreport.h"
#include "core/settingsstore.h"
#include "core/stepguard.h"
#include "picturelist.h"
#include "platform/dialogs.h"

#include <limits>

namespace {

// The dialog's answer in the classic form: one full path alone, or the folder
// followed by the bare names (the folder keeps its separator only when it is a
// root).
struct DialogResult
{
    // Either one full path, or the folder followed by the names relative to it.
    QStringList parts;

    int textLength() const
    {
        // Each part counts its terminator, plus one at the end. For example, {"C:\Pics", "a.jpg",
        // "b.jpg"} gives 1 + 8 + 6 + 6 = 21, capped at the largest int.
        qsizetype length = 1; // final terminator
        for (const QString& part : parts)
            length += part.size() + 1;
        return int(qMin<qsizetype>(length, std::numeric_limits<int>::max()));
    }
};

bool isRoot(const QString& folder, PathSyntax syntax)
{
    if (syntax == PathSyntax::Posix)
        return folder == QLatin1String("/");
    // On Windows only a drive root such as "C:\" counts as a root.
    return folder.size() == 3 && folder[1] == QLatin1Char(':') && folder[2] == QLatin1Char('\\');
}

// The folder that holds all the paths, with a trailing separator.
QString commonFolder(const QStringList& paths, QChar separator)
{
    // The starting folder is the first path's folder with its separator; for example, "/a/b/x.jpg"
    // gives "/a/b/".
    QString folder = paths.first().left(paths.first().lastIndexOf(separator) + 1);
    for (const QString& path : paths) {
        while (!folder.isEmpty() && !path.startsWith(folder)) {
            // The search starts before the trailing separator, so each pass drops one folder
            // level. For example, "/a/b/" against "/a/c/y.jpg" becomes "/a/". When no separator is
            // left, cut is -1 and the folder becomes empty.
            const qsizetype cut =
              folder.size() >= 2 ? folder.lastIndexOf(separator, folder.size() - 2) : -1;
            folder = folder.left(cut + 1);
        }
    }
    return folder;
}

// Rebuilds the classic result from the full paths the dialog gives. The dialog
// shows one folder, so the names are bare; should the paths share no folder,
// each becomes a result of its own.
QList<DialogResult> rebuildResults(QStringList paths, PathSyntax syntax)
{
    const QChar separator = PathSeparator(syntax);
    if (syntax == PathSyntax::Windows) {
        // Windows paths may come with '/', which would hide them from the '\' search in
        // commonFolder.
        for (QString& path : paths)
            path.replace(QLatin1Char('/'), separator);
    }
    // A single path is a result of its own, already in the classic form.
    if (paths.size() < 2)
        return { DialogResult{ paths } };
    const QString folder = commonFolder(paths, separator);
    if (folder.isEmpty()) {
        QList<DialogResult> single;
        for (const QString& path : std::as_const(paths))
            single.append(DialogResult{ { path } });
        return single;
    }
    DialogResult result;
    const QString withoutSeparator = folder.left(folder.size() - 1);
    // "/a/" is stored as "/a", while a root such as "/" or "C:\" keeps its separator.
    result.parts.append(isRoot(folder, syntax) ? folder : withoutSeparator);
    for (const QString& path : std::as_const(paths))
        result.parts.append(path.mid(folder.size()));
    return { result };
}

} // namespace

AddFilesCommand::AddFilesCommand(PictureList& list,
                                 Dialogs& dialogs,
                                 SettingsStore& settings,
                                 PathSyntax syntax)
  : m_list(list), m_dialogs(dialogs), m_settings(settings), m_syntax(syntax)
{
}

QString AddFilesCommand::dialogTitle()
{
    return QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
}

QString AddFilesCommand::pictureFilter()
{
    // The program's own filter stays first, so a first start opens with it;
    // the others let PNG, TIFF, WebP and any other file be chosen too. The
    // second is worded apart from the first, which it would otherwise echo.
    return QStringLiteral("All Pictures (*.emf *.wmf *.jpg *.jpeg *.bmp *.dib *.gif);;"
                          "Every picture format (%1);;"
                          "All files (*)")
      .arg(InsertablePicturePatterns().join(QLatin1Char(' ')));
}

QStringList AddFilesCommand::pictureFilterNames()
{
    return { QStringLiteral("Pictures"),
             QStringLiteral("EveryPicture"),
             QStringLiteral("AllFiles") };
}

QStringList AddFilesCommand::InsertablePicturePatterns()
{
    return { QStringLiteral("*.jpg"),  QStringLiteral("*.jpeg"), QStringLiteral("*.jpe"),
             QStringLiteral("*.jfif"), QStringLiteral("*.png"),  QStringLiteral("*.gif"),
             QStringLiteral("*.bmp"),  QStringLiteral("*.dib"),  QStringLiteral("*.tif"),
             QStringLiteral("*.tiff"), QStringLiteral("*.webp"), QStringLiteral("*.tga"),
             QStringLiteral("*.emf"),  QStringLiteral("*.wmf"),  QStringLiteral("*.svg"),
             QStringLiteral("*.heic"), QStringLiteral("*.heif"), QStringLiteral("*.mpo") };
}

QString AddFilesCommand::tooManyFilesMessage()
{
    return QStringLiteral("You've selected too many files to add.\r\r"
                          "Please try adding via the \"Add All\" button.");
}

void AddFilesCommand::PushButton1_Click()
{
    StepGuard guard(m_dialogs, ProcedurePath::PushButton1_Click);

    Dialogs::OpenFilesRequest request;
    guard.run(104, [&] { request.startFolder = QString(QLatin1String("")); });
    guard.run(106, [&] { request.multiSelect = true; });
    guard.run(108, [&] { request.title = dialogTitle(); });
    // Splitting the filter on ";;" gives one entry per name in pictureFilterNames, in the same
    // order.
    const QStringList filters = pictureFilter().split(QStringLiteral(";;"));
    const QStringList names = pictureFilterNames();
    guard.run(110, [&] {
        request.filter = pictureFilter();
        request.typedNamePatterns = InsertablePicturePatterns();
        const qsizetype last =
          names.indexOf(m_settings.GetSetting(OpenFilterKey, QString(QLatin1String(""))));
        // Index 0 is the default the dialog opens with anyway. A stored name that is not in the
        // list gives -1 and selects nothing.
        if (last > 0)
            request.selectedFilter = filters.at(last);
    });

    QList<DialogResult> results;
    guard.run(112, [&] {
        const Dialogs::OpenFilesAnswer answer = m_dialogs.openFiles(request);
        // A cancelled dialog leaves results empty, which ends the command at the test that
        // follows.
        if (answer.paths.isEmpty())
            return;
        results = rebuildResults(answer.paths, m_syntax);
        // The filter is stored by name rather than by text, so the pattern list can change without
        // losing the choice.
        const qsizetype chosen = filters.indexOf(answer.filter);
        if (chosen >= 0)
            m_settings.SaveSetting(OpenFilterKey, names.at(chosen));
    });
    int length = 0;
    for (const DialogResult& result : std::as_const(results))
        length += result.textLength();
    // The length is summed over all results and checked before anything is added, so a too-large
    // selection adds no file at all.
    if (length > ResultLimit) {
        m_dialogs.message(
          tooManyFilesMessage(), QString(), Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }
    if (guard.test(114, [&] { return results.isEmpty(); }))
        return;

    for (const DialogResult& result : std::as_const(results)) {
        QStringList parts;
        guard.run(116, [&] { parts = result.parts; });
        // A single full path is appended as the dialog gave it.
        if (guard.test(118, [&] { return parts.size() == 1; })) {
            QString path;
            guard.run(120, [&] { path = parts.first(); });
            guard.run(122, [&] { m_list.AppendPath(path); });
            continue;
        }
        for (qsizetype i = 1; i < parts.size(); ++i) {
            QString path;
            // The folder, a separator and a name are joined here, and NormalizePath then tidies
            // the result.
            guard.run(136, [&] { path = parts.first() + PathSeparator(m_syntax) + parts.at(i); });
            guard.run(138, [&] { path = NormalizePath(path, m_syntax); });
            guard.run(140, [&] { m_list.AppendPath(path); });
        }
    }
}
