#pragma once

#include <QString>
#include <QStringList>

class QDialog;

// Everything modal the program shows goes through this interface, so tests can
// script the answers and read back every box that was shown.
class Dialogs
{
public:
    enum class Buttons
    {
        Ok,
        YesNo
    };
    enum class Icon
    {
        None,
        Warning,
        Information
    };
    enum class Answer
    {
        Ok,
        Yes,
        No
    };

    struct OpenFilesRequest
    {
        QString title;
        // Qt name filters separated by ";;", "Images (*.jpg *.png);;All files (*)".
        QString filter;
        // The one of them shown at the start; empty or unknown: the first.
        QString selectedFilter;
        // Names the user types that match these patterns are taken whatever
        // filter is showing; other typed names only as the dialog returns them.
        QStringList typedNamePatterns;
        QString startFolder;
        bool multiSelect = true;
    };

    struct OpenFilesAnswer
    {
        // Full paths, in the order the dialog returned them; Cancel: none.
        QStringList paths;
        // The filter showing when the dialog closed.
        QString filter;
    };

    virtual ~Dialogs() = default;

    // A modal message box; an empty caption means the application title.
    virtual Answer message(const QString& text,
                           const QString& caption,
                           Buttons buttons,
                           Icon icon) = 0;

    // A modal input prompt; Cancel gives "". An empty caption means the
    // application title.
    virtual QString input(const QString& prompt,
                          const QString& caption,
                          const QString& defaultAnswer) = 0;

    // Tells a cancelled prompt from an empty answer: true after input() when the
    // user pressed Cancel or closed the prompt.
    virtual bool lastInputCancelled() const = 0;

    // The open-file dialog.
    virtual OpenFilesAnswer openFiles(const OpenFilesRequest& request) = 0;

    // A modal folder chooser that opens at startFolder and accepts only folders;
    // "" on cancel.
    virtual QString pickFolder(const QString& title, const QString& startFolder) = 0;

    // Shows one of the program's own dialogs modally; true when the user
    // accepted it (OK), false for Cancel or closing it.
    virtual bool exec(QDialog& dialog) = 0;

    // Opens a folder in the user's file manager; failures go unnoticed.
    virtual void openFolder(const QString& path) = 0;

    // The caption used when a box gives none of its own.
    virtual void setApplicationTitle(const QString& title) = 0;
    virtual QString applicationTitle() const = 0;
};
