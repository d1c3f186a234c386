#pragma once

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

#include "platform/dialogs.h"

// A Dialogs that records every box shown and answers from queues. A box with no
// queued answer gets OK / No / Cancel, the user's safest choice.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        enum Kind
        {
            Message,
            Input,
            OpenFiles,
            PickFolder,
            OpenFolder,
            Dialog // one of the program's own
        };
        Kind kind;
        QString text; // message or prompt text, dialog title for pickers, path for openFolder
        QString caption;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString defaultAnswer; // input default; start folder for pickers
    };

    Answer message(const QString& text,
                   const QString& caption,
                   Buttons buttons,
                   Icon icon) override;
    QString input(const QString& prompt,
                  const QString& caption,
                  const QString& defaultAnswer) override;
    bool lastInputCancelled() const override { return m_lastInputCancelled; }
    OpenFilesAnswer openFiles(const OpenFilesRequest& request) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    bool exec(QDialog& dialog) override;
    void openFolder(const QString& path) override;
    void setApplicationTitle(const QString& title) override { m_title = title; }
    QString applicationTitle() const override { return m_title; }

    // Queued answers, taken first in first out.
    QQueue<Answer> messageAnswers;
    // A null QString answers Cancel.
    QQueue<QString> inputAnswers;
    QQueue<QStringList> openFilesAnswers;
    // The filter the user left showing, one per answer; none: the one the
    // dialog opened with.
    QQueue<QString> openFilesFilters;
    QQueue<QString> pickFolderAnswers;
    // The user's work in the program's own dialogs: each sets the dialog's
    // fields as a user would and answers true for OK. None: Cancel.
    QQueue<std::function<bool(QDialog&)>> dialogAnswers;
    // Runs when a box is shown, before it is answered: lets a test act "while
    // the box is open" (e.g. press another button).
    std::function<void(const Shown&)> onShown;

    QList<Shown> shown;
    QList<OpenFilesRequest> openFilesRequests;

    // Only the message boxes' texts, in order.
    QStringList messageTexts() const;

private:
    void record(const Shown& box);

    QString m_title;
    bool m_lastInputCancelled = false;
};
