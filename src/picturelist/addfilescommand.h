#pragma once

#include <QString>
#include <QStringList>

#include "core/pathhelpers.h"

class Dialogs;
class PictureList;
class SettingsStore;

// "Add Image File(s)": the open-file dialog with the picture filter and
// multiple selection; the chosen files are appended in the dialog's order.
// It owns the key that remembers the filter last chosen.
class AddFilesCommand
{
public:
    // The classic dialog's result buffer: a choice whose result text (folder,
    // each name, a separator after each, and the terminator) needs more is
    // refused as a whole.
    static constexpr int ResultLimit = 30000;

    // The filter last chosen, by the name of pictureFilterNames(), not by
    // its text: the text lists patterns, which may grow.
    static inline const QString OpenFilterKey = QStringLiteral("OpenFilter");

    AddFilesCommand(PictureList& list,
                    Dialogs& dialogs,
                    SettingsStore& settings,
                    PathSyntax syntax = NativePathSyntax);

    // The click handler, guarded under the main window's procedure name. It
    // does not look at the busy pointer.
    void PushButton1_Click();

    static QString dialogTitle();
    // The dialog's name filters, separated by ";;"; the first one is shown
    // until the user has chosen another.
    static QString pictureFilter();
    // A stable name for each of those filters, in the same order.
    static QStringList pictureFilterNames();
    // Every file pattern the program can insert.
    static QStringList InsertablePicturePatterns();
    static QString tooManyFilesMessage();

private:
    PictureList& m_list;
    Dialogs& m_dialogs;
    SettingsStore& m_settings;
    PathSyntax m_syntax;
};
