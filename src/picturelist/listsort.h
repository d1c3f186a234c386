#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "core/windowpointer.h"

class PictureList;
class QThread;

// "Sort by name", "Sort by date taken" and "Reverse order": list commands that
// put every entry of the Picture list into a new order at once. Like "Move Up"
// they do nothing while the busy pointer shows, and the selected entry stays
// selected and in view. A sort reads the names and the picture headers off the
// window's thread, showing the busy pointer and its progress meanwhile, so that
// 100 000 entries never freeze the window.
class ListSort : public QObject
{
    Q_OBJECT

public:
    // What the commands need of the main window besides its pointer.
    class Host : public WindowPointer
    {
    public:
        // The progress bar: a percentage (0 to 100) and a text, then idle again.
        virtual void showProgress(int percent, const QString& text) = 0;
        virtual void endProgress() = 0;
        // Scrolls the list just enough that the entry at the 1-based position
        // shows.
        virtual void EnsureVisible(int position) = 0;
    };

    ListSort(PictureList& list, Host& host, QObject* parent = nullptr);
    // Stops a sort that is still reading and waits for its thread; its order
    // is not applied.
    ~ListSort() override;

    // Natural order of the paths: numbers by value, letters without regard to
    // case, so img2 comes before img10 and each folder's pictures stay together.
    void SortByName();
    // Oldest first by the date each picture was taken (EXIF DateTimeOriginal,
    // else the file's modification time); equal dates in name order; files that
    // cannot be opened last, in name order.
    void SortByDateTaken();
    // The last entry first; runs at once.
    void ReverseOrder();

    // A sort is reading; its order is not in place yet.
    bool isSorting() const { return m_job != nullptr; }

Q_SIGNALS:
    // A sort has put its order in place.
    void sorted();

private:
    struct Job;

    bool keptOut() const;
    void start(bool byDate);
    void showProgress();
    void finish();
    void showSelected();

    PictureList& m_list;
    Host& m_host;
    std::shared_ptr<Job> m_job;
    std::unique_ptr<QThread> m_thread;
    QTimer m_progressTimer;
};
