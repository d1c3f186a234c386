/*
 * Answers the insertion engine's questions from the main window. The placement and fit options
 * come from the window's controls, the pointer and progress bar are the window's own, and event
 * pumping goes to the Qt application.
 */
#include "form1insertionhost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>

#include "form1.h"
#include "progressbar.h"

// Option 1 is checked first and option 2 next; with neither checked the result is XPerSlide,
// without reading a third button.
PlacementMode Form1InsertionHost::placement() const
{
    if (m_form.option(1)->isChecked())
        return PlacementMode::AllInFirstSlide;
    if (m_form.option(2)->isChecked())
        return PlacementMode::OnePerSlide;
    return PlacementMode::XPerSlide;
}

bool Form1InsertionHost::fitToSlide() const
{
    return m_form.fitCheck()->isChecked();
}

int Form1InsertionHost::pointer() const
{
    return m_form.MousePointer();
}

void Form1InsertionHost::setPointer(int value)
{
    m_form.SetMousePointer(value);
}

void Form1InsertionHost::setProgressValue(int value)
{
    m_form.progressBar()->setValue(value);
}

void Form1InsertionHost::setProgressText(const QString& text)
{
    m_form.progressBar()->setText(text);
}

// Lets repaints, progress updates and input run while a long insertion holds the thread.
void Form1InsertionHost::pumpEvents()
{
    QCoreApplication::processEvents();
}

PictureList& Form1InsertionHost::pictureList()
{
    return m_form.pictureList();
}

Dialogs& Form1InsertionHost::dialogs()
{
    return m_form.dialogs();
}
