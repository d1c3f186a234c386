#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtGlobal>

#include "app/form1.h"
#include "app/picturelistview.h"
#include "app/progressbar.h"
#include "picturelist/picturelist.h"

// The main window's controls, found by the names of their controls as a
// user's tools would find them. A missing control ends the test run: every
// later check would read a null pointer.
namespace Form1Controls {

template<typename T>
T& child(const Form1& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("The main window has no %s", qPrintable(name));
    return *found;
}

inline QPushButton* pushButton(const Form1& window, int number)
{
    return &child<QPushButton>(window, QStringLiteral("PushButton%1").arg(number));
}

inline QRadioButton* option(const Form1& window, int number)
{
    return &child<QRadioButton>(window, QStringLiteral("Option%1").arg(number));
}

// "Fit large pictures to the slide".
inline QCheckBox* fitCheck(const Form1& window)
{
    return &child<QCheckBox>(window, QStringLiteral("Check1"));
}

inline PictureListView* listView(const Form1& window)
{
    return &child<PictureListView>(window, QStringLiteral("ListView1"));
}

inline ProgressBar* progressBar(const Form1& window)
{
    return &child<ProgressBar>(window, QStringLiteral("ProgressBar1"));
}

inline PictureList& pictureList(const Form1& window)
{
    return child<PictureList>(window, QStringLiteral("PictureList"));
}

} // namespace Form1Controls
