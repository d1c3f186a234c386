#include "qtdialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace {

// The message texts keep the classic line breaks (CR LF, or a bare CR); Qt
// breaks lines on LF only.
QString displayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The names typed in the dialog's name box, as full paths: one name, or
// several each in double quotes, relative to the folder shown.
QStringList typedPaths(const QFileDialog& dialog)
{
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return {}; // a native dialog returns what was typed itself
    const QString text = edit->text().trimmed();
    QStringList names;
    if (text.contains(QLatin1Char('"'))) {
        const QStringList pieces = text.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < pieces.size(); i += 2) {
            if (!pieces.at(i).isEmpty())
                names.append(pieces.at(i));
        }
    } else if (!text.isEmpty()) {
        names.append(text);
    }
    const QDir folder = dialog.directory();
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths.append(QDir::cleanPath(folder.absoluteFilePath(name)));
    return paths;
}

// Qt's own dialog returns, of several typed names, only those the filter
// showing lets it select: a typed picture name of another format would be
// lost without a word. Such names are put back, in the order typed.
QStringList withTypedPictures(const QStringList& chosen,
                              const QStringList& typed,
                              const QStringList& patterns)
{
    QStringList paths;
    for (const QString& path : typed) {
        if (chosen.contains(path) ||
            (QDir::match(patterns, QFileInfo(path).fileName()) && QFileInfo(path).isFile()))
            paths.append(path);
    }
    for (const QString& path : chosen) {
        if (!paths.contains(path))
            paths.append(path);
    }
    return paths;
}

} // namespace

Dialogs::Answer QtDialogs::message(const QString& text,
                                   const QString& caption,
                                   Buttons buttons,
                                   Icon icon)
{
    QMessageBox box(m_owner);
    box.setWindowTitle(captionOr(caption));
    box.setText(displayText(text));
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::None:
            break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString QtDialogs::input(const QString& prompt,
                         const QString& caption,
                         const QString& defaultAnswer)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(
      m_owner, captionOr(caption), displayText(prompt), QLineEdit::Normal, defaultAnswer, &ok);
    m_lastInputCancelled = !ok;
    return ok ? answer : QString(QLatin1String(""));
}

Dialogs::OpenFilesAnswer QtDialogs::openFiles(const OpenFilesRequest& request)
{
    QFileDialog dialog(m_owner, request.title, request.startFolder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    if (!request.selectedFilter.isEmpty())
        dialog.selectNameFilter(request.selectedFilter);
    OpenFilesAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.filter = dialog.selectedNameFilter();
    answer.paths = dialog.selectedFiles();
    if (request.multiSelect)
        answer.paths =
          withTypedPictures(answer.paths, typedPaths(dialog), request.typedNamePatterns);
    return answer;
}

QString QtDialogs::pickFolder(const QString& title, const QString& startFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(
      m_owner, title, startFolder, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return folder.isEmpty() ? QString(QLatin1String("")) : QDir::toNativeSeparators(folder);
}

void QtDialogs::openFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDialogs::exec(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}
