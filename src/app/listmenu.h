#pragma once

#include <QObject>
#include <QSize>
#include <memory>

#include "picturelist/listsort.h"

class Form1;
class PictureList;
class PictureListView;
class ProgressBar;
class QAction;
class QMenu;
class SettingsStore;
class ThumbnailSource;

// The picture list's context menu: "Sort by name", "Sort by date taken",
// "Reverse order", "Remove" and "Show thumbnails", with the sorting commands
// and the thumbnails behind them. "Show thumbnails" is on at the first start
// and remembered.
class ListMenu
  : public QObject
  , private ListSort::Host
{
public:
    // The size thumbnails fit into, and what the cache of them may take: 8 MiB
    // holds some 1 600 of them, a few hundred screens of rows.
    static constexpr QSize ThumbnailBox{ 40, 30 };
    static constexpr qint64 ThumbnailCacheBytes = 8 * 1024 * 1024;

    ListMenu(Form1& window,
             PictureList& list,
             PictureListView& view,
             ProgressBar& progressBar,
             SettingsStore& settings);
    ~ListMenu() override;

    ListSort& sort() { return *m_sort; }

private:
    // ListSort::Host: the window's pointer and progress bar, the list's scrolling.
    int pointer() const override;
    void setPointer(int value) override;
    void showProgress(int percent, const QString& text) override;
    void endProgress() override;
    void EnsureVisible(int position) override;

    void popUp(const QPoint& position);
    QAction* addAction(const char* name, const char* text);

    Form1& m_window;
    PictureList& m_list;
    PictureListView& m_view;
    ProgressBar& m_progressBar;
    SettingsStore& m_settings;
    std::unique_ptr<ThumbnailSource> m_thumbnails;
    std::unique_ptr<ListSort> m_sort;
    QMenu* m_menu = nullptr;
    QAction* m_sortByName = nullptr;
    QAction* m_sortByDate = nullptr;
    QAction* m_reverse = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_showThumbnails = nullptr;
};
