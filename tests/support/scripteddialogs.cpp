/*
 * Stands in for the program's dialogs in tests: each call records a Shown box in `shown`, runs
 * onShown, then answers from that call's own queue or from a fixed default when the queue is
 * empty. Boxes reach `shown` before onShown runs, so a callback that opens another box sees both
 * in order. input and openFiles also keep state beyond `shown`: input sets the flag
 * lastInputCancelled reads, and openFiles keeps each request in openFilesRequests.
 */
#include "scripteddialogs.h"

void ScriptedDialogs::record(const Shown& box)
{
    // Appended before the callback, so onShown already finds this box as the last of `shown`.
    shown.append(box);
    if (onShown)
        onShown(box);
}

Dialogs::Answer ScriptedDialogs::message(const QString& text,
                                         const QString& caption,
                                         Buttons buttons,
                                         Icon icon)
{
    // An empty caption is recorded as the application title set through setApplicationTitle.
    record({ Shown::Message, text, caption.isEmpty() ? m_title : caption, buttons, icon, {} });
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    // No queued answer: a Yes/No box answers No, and every other button set answers Ok.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

QString ScriptedDialogs::input(const QString& prompt,
                               const QString& caption,
                               const QString& defaultAnswer)
{
    record({ Shown::Input,
             prompt,
             caption.isEmpty() ? m_title : caption,
             Buttons::Ok,
             Icon::None,
             defaultAnswer });
    const QString answer = inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
    // An empty queue and a queued null string both count as Cancel, and the caller then gets an
    // empty, non-null string.
    m_lastInputCancelled = answer.isNull();
    return m_lastInputCancelled ? QString(QLatin1String("")) : answer;
}

Dialogs::OpenFilesAnswer ScriptedDialogs::openFiles(const OpenFilesRequest& request)
{
    openFilesRequests.append(request);
    record({ Shown::OpenFiles, request.title, {}, Buttons::Ok, Icon::None, request.startFolder });
    OpenFilesAnswer answer;
    answer.paths = openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.dequeue();
    // The filter comes from the queue, else from the request's selected filter. When that is
    // empty, the first ";;" section of the request's filter is used: "Pictures (*.png);;All (*)"
    // gives "Pictures (*.png)".
    answer.filter =
      openFilesFilters.isEmpty() ? request.selectedFilter : openFilesFilters.dequeue();
    if (answer.filter.isEmpty())
        answer.filter = request.filter.section(QStringLiteral(";;"), 0, 0);
    return answer;
}

QString ScriptedDialogs::pickFolder(const QString& title, const QString& startFolder)
{
    record({ Shown::PickFolder, title, {}, Buttons::Ok, Icon::None, startFolder });
    return pickFolderAnswers.isEmpty() ? QString(QLatin1String("")) : pickFolderAnswers.dequeue();
}

bool ScriptedDialogs::exec(QDialog& dialog)
{
    record({ Shown::Dialog, {}, {}, Buttons::Ok, Icon::None, {} });
    // The short circuit dequeues only when an answer is queued. The answer edits the dialog and
    // its result is returned, so an empty queue acts as Cancel.
    return !dialogAnswers.isEmpty() && dialogAnswers.dequeue()(dialog);
}

void ScriptedDialogs::openFolder(const QString& path)
{
    record({ Shown::OpenFolder, path, {}, Buttons::Ok, Icon::None, {} });
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Shown& box : shown) {
        if (box.kind == Shown::Message)
            texts.append(box.text);
    }
    return texts;
}
