#include "qtdialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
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

QStringList QtDialogs::openFiles(const OpenFilesRequest& request)
{
    if (request.multiSelect)
        return QFileDialog::getOpenFileNames(
          m_owner, request.title, request.startFolder, request.filter);
    const QString file =
      QFileDialog::getOpenFileName(m_owner, request.title, request.startFolder, request.filter);
    return file.isEmpty() ? QStringList() : QStringList{ file };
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
