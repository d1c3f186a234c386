/*
 * Builds the picture list's context menu on the view and wires it up. The sort actions go to a
 * ListSort, Remove goes to the window, and "Show thumbnails" keeps the view and the settings in
 * step. The same object is the ListSort's host, passing pointer, progress and scrolling on to the
 * window, progress bar and view.
 */
#include "listmenu.h"

#include <QMenu>

#include "app/form1.h"
#include "app/picturelistview.h"
#include "app/progressbar.h"
#include "core/settingsstore.h"
#include "picture/thumbnailmaker.h"
#include "picture/thumbnailsource.h"
#include "picturelist/picturelist.h"
#include "powerpoint/insertionhost.h"

namespace {

// Stored as "1" or "0".
const QString ShowThumbnailsKey = QStringLiteral("ShowThumbnails");

} // namespace

ListMenu::ListMenu(Form1& window,
                   PictureList& list,
                   PictureListView& view,
                   ProgressBar& progressBar,
                   SettingsStore& settings)
  : m_window(window), m_list(list), m_view(view), m_progressBar(progressBar), m_settings(settings)
{
    // Made before the view is handed it below, so the view never gets a null source while
    // thumbnails are on.
    m_thumbnails =
      std::make_unique<ThumbnailSource>(ThumbnailBox, ThumbnailCacheBytes, MakeThumbnail);
    // The private base is reachable here, inside a member; binding it to a reference lets ListSort
    // call back into this object.
    ListSort::Host& host = *this;
    m_sort = std::make_unique<ListSort>(m_list, host);

    // Parented to the view, so Qt deletes the menu and its actions with the view.
    m_menu = new QMenu(&m_view);
    m_menu->setObjectName(QStringLiteral("ListMenu"));
    m_sortByName = addAction("SortByName", "Sort by name");
    m_sortByDate = addAction("SortByDateTaken", "Sort by date taken");
    m_reverse = addAction("ReverseOrder", "Reverse order");
    m_menu->addSeparator();
    m_remove = addAction("RemoveEntry", "Remove");
    m_menu->addSeparator();
    m_showThumbnails = addAction("ShowThumbnails", "Show thumbnails");
    m_showThumbnails->setCheckable(true);

    connect(m_sortByName, &QAction::triggered, m_sort.get(), &ListSort::SortByName);
    connect(m_sortByDate, &QAction::triggered, m_sort.get(), &ListSort::SortByDateTaken);
    connect(m_reverse, &QAction::triggered, m_sort.get(), &ListSort::ReverseOrder);
    connect(m_remove, &QAction::triggered, &m_window, &Form1::RemoveSelectedEntry);

    // A missing setting reads as "1", and any value but "0" counts as shown, so thumbnails show at
    // the first start.
    const bool shown =
      m_settings.GetSetting(ShowThumbnailsKey, QStringLiteral("1")) != QLatin1String("0");
    // Set before the toggled connection is made, so loading the state does not write it straight
    // back.
    m_showThumbnails->setChecked(shown);
    m_view.setThumbnailsShown(shown);
    m_view.setThumbnailSource(m_thumbnails.get());
    connect(m_showThumbnails, &QAction::toggled, this, [this](bool checked) {
        m_view.setThumbnailsShown(checked);
        m_settings.SaveSetting(ShowThumbnailsKey,
                               checked ? QStringLiteral("1") : QStringLiteral("0"));
    });

    // The view then emits customContextMenuRequested with a point in viewport coordinates, which
    // popUp maps to the screen.
    m_view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_view, &QWidget::customContextMenuRequested, this, &ListMenu::popUp);
    // The menu takes the button's release: the list would go on dragging.
    connect(m_menu, &QMenu::aboutToHide, &m_window, &Form1::ListView1_MouseUp);
}

// The unique_ptr members are destroyed after this body runs, so the view drops the source before
// the source is freed.
ListMenu::~ListMenu()
{
    // The view outlives the menu's parts only as a widget being torn down.
    m_view.setThumbnailSource(nullptr);
}

// The object name lets the action be found with findChild.
QAction* ListMenu::addAction(const char* name, const char* text)
{
    QAction* action = m_menu->addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Sorting needs at least two entries; Remove needs a selection, as SelectedIndex is 1-based with 0
// for none. With one selected entry, only Remove is enabled.
void ListMenu::popUp(const QPoint& position)
{
    // The commands keep themselves out when they cannot act; the menu says so.
    const bool idle = !m_window.isBusy();
    m_sortByName->setEnabled(idle && m_list.Count() > 1);
    m_sortByDate->setEnabled(idle && m_list.Count() > 1);
    m_reverse->setEnabled(idle && m_list.Count() > 1);
    m_remove->setEnabled(idle && m_list.SelectedIndex() > 0);
    m_menu->popup(m_view.viewport()->mapToGlobal(position));
}

int ListMenu::pointer() const
{
    return m_window.MousePointer();
}

void ListMenu::setPointer(int value)
{
    m_window.SetMousePointer(value);
}

void ListMenu::showProgress(int percent, const QString& text)
{
    m_progressBar.setValue(percent);
    m_progressBar.setText(text);
}

// Leaves the bar empty and showing the idle text.
void ListMenu::endProgress()
{
    m_progressBar.setValue(0);
    m_progressBar.setText(progressIdleText());
}

void ListMenu::EnsureVisible(int position)
{
    m_view.EnsureVisible(position);
}
