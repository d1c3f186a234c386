/*
 * Adapters that give the insertion engine and the folder import what they need from the main
 * window: the placement option, check boxes and stored slide-show options, the window pointer, the
 * progress bar and the picture list. Each call reads or sets a control or the store at that
 * moment, so what a run gets reflects the window as it is when it asks. Neither engine nor import
 * touches the window's widgets directly.
 */
#include "form1hosts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>

#include "deckoptionsstore.h"
#include "form1.h"
#include "picturelist/picturelist.h"
#include "progressbar.h"

// The first checked of the first two options wins; when neither is checked, the third is assumed.
PlacementMode Form1InsertionHost::placement() const
{
    if (m_controls.options[0]->isChecked())
        return PlacementMode::AllInFirstSlide;
    if (m_controls.options[1]->isChecked())
        return PlacementMode::OnePerSlide;
    return PlacementMode::XPerSlide;
}

bool Form1InsertionHost::fitToSlide() const
{
    return m_controls.fitCheck->isChecked();
}

bool Form1InsertionHost::reducePhotos() const
{
    return m_controls.reduceCheck->isChecked();
}

bool Form1InsertionHost::captionPictures() const
{
    return m_controls.captionCheck->isChecked();
}

// Loaded from the store on each call, so options saved through the dialog apply from the next
// read.
DeckOptions Form1InsertionHost::deckOptions() const
{
    return m_deckOptions.load();
}

int Form1InsertionHost::pointer() const
{
    return m_window.MousePointer();
}

void Form1InsertionHost::setPointer(int value)
{
    m_window.SetMousePointer(value);
}

void Form1InsertionHost::setProgressValue(int value)
{
    m_controls.progressBar->setValue(value);
}

void Form1InsertionHost::setProgressText(const QString& text)
{
    m_controls.progressBar->setText(text);
}

void Form1InsertionHost::setProgressDetail(const QString& detail)
{
    m_controls.progressBar->setDetail(detail);
}

void Form1InsertionHost::setProgressBusy(bool busy)
{
    m_controls.progressBar->setBusy(busy);
}

// Runs the window's pending events, so it repaints and takes clicks during a long run.
void Form1InsertionHost::pumpEvents()
{
    QCoreApplication::processEvents();
}

int Form1FolderImportHost::pointer() const
{
    return m_window.MousePointer();
}

void Form1FolderImportHost::setPointer(int value)
{
    m_window.SetMousePointer(value);
}

// The paths go to the end of the list, after the entries already there.
void Form1FolderImportHost::appendPaths(const QStringList& paths)
{
    m_list.AppendPaths(paths);
}
