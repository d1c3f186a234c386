#pragma once

#include <QString>
#include <QStringList>

#include "core/pathhelpers.h"

class Dialogs;
class PictureList;

// "Add Image File(s)": the open-file dialog with the picture filter and
// multiple selection; the chosen files are appended in the dialog's order.
class AddFilesCommand
{
public:
    // The classic dialog's result buffer: a choice whose result text (folder,
    // each name, a separator after each, and the terminator) needs more is
    // refused as a whole.
    static constexpr int ResultLimit = 30000;

    AddFilesCommand(PictureList& list, Dialogs& dialogs, PathSyntax syntax = NativePathSyntax);

    // The click handler, guarded under the main window's procedure name. It
    // does not look at the busy pointer.
    void PushButton1_Click();

    static QString dialogTitle();
    // The dialog's name filters, separated by ";;", the first one selected.
    static QString pictureFilter();
    // Every file pattern the program can insert.
    static QStringList InsertablePicturePatterns();
    static QString tooManyFilesMessage();

private:
    PictureList& m_list;
    Dialogs& m_dialogs;
    PathSyntax m_syntax;
};
