/*
 * Shows the PictureList as a single-column, single-selection tree view. List positions are
 * 1-based, while model rows are 0-based. The selection is copied both ways, with m_syncing
 * breaking the loop, and keys and mouse actions go out as signals. A label on the header shows the
 * count, and each paint asks the thumbnail source for the rows in view and a page on either side.
 */
#include "picturelistview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include "app/picturerowdelegate.h"
#include "picture/thumbnailsource.h"
#include "picturelist/picturelist.h"

PictureListView::PictureListView(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps 100 000 entries instant
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own dragging stays off; reordering works from the mouse signals.
    setDragEnabled(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setMouseTracking(true);

    m_delegate = new PictureRowDelegate(this);
    setItemDelegate(m_delegate);

    // A child of the header, placed by placeCount. It ignores the mouse, so clicks reach the
    // header beneath it.
    m_count = new QLabel(header());
    m_count->setObjectName(QStringLiteral("PictureCount"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_count->setContentsMargins(0, 0, 6, 0);
}

void PictureListView::setPictureList(PictureList* list)
{
    m_list = list;
    setModel(list);
    connect(list, &PictureList::rowsInserted, this, &PictureListView::showCount);
    connect(list, &PictureList::rowsRemoved, this, &PictureListView::showCount);
    connect(list, &PictureList::modelReset, this, &PictureListView::showCount);
    // Shows the count of a list that already has entries, before any change arrives.
    showCount();
    connect(list, &PictureList::selectionChanged, this, &PictureListView::showModelSelection);
    connect(selectionModel(),
            &QItemSelectionModel::selectionChanged,
            this,
            &PictureListView::takeViewSelection);
}

// Positions outside 1 to Count() are ignored. For example, 0 or Count()+1 scrolls nothing.
void PictureListView::EnsureVisible(int position)
{
    if (m_list && position >= 1 && position <= m_list->Count())
        scrollTo(m_list->index(position - 1), QAbstractItemView::EnsureVisible);
}

int PictureListView::HitTest(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() + 1 : 0;
}

// Setting the view's selection emits selectionChanged, which calls takeViewSelection. The flag
// stops that from writing the selection back to the model.
void PictureListView::showModelSelection(int position)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (position == 0) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex index = m_list->index(position - 1);
        selectionModel()->setCurrentIndex(
          index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

// Single selection gives at most one row; an empty selection clears the model's.
void PictureListView::takeViewSelection()
{
    if (m_syncing || !m_list)
        return;
    m_syncing = true;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        m_list->ClearSelection();
    else
        m_list->SelectAt(rows.first().row() + 1);
    m_syncing = false;
}

void PictureListView::keyPressEvent(QKeyEvent* event)
{
    // Delete is not passed on to the base class.
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deleteKeyPressed();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void PictureListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Where the click landed does not matter: it removes the selected entry.
    Q_EMIT listDoubleClicked();
    event->accept();
}

void PictureListView::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so a click has already moved the selection when the list is
    // compared below. itemClicked only fires for the entry that is now selected.
    QTreeView::mousePressEvent(event);
    Q_EMIT mouseDown(event);
    const int position = HitTest(event->position().toPoint());
    if (position != 0 && m_list && m_list->SelectedIndex() == position)
        Q_EMIT itemClicked(position);
}

// The base class is not called, so no rubber-band selection follows the pointer.
void PictureListView::mouseMoveEvent(QMouseEvent* event)
{
    // The base class would drag a selection rectangle along; moving the
    // pointer is ours to interpret.
    Q_EMIT mouseMoved(event);
    event->accept();
}

void PictureListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    Q_EMIT mouseUp(event);
}

// The source is only stored here; useThumbnails decides whether the delegate gets it.
void PictureListView::setThumbnailSource(ThumbnailSource* source)
{
    if (m_thumbnails)
        disconnect(m_thumbnails, nullptr, this, nullptr);
    m_thumbnails = source;
    if (m_thumbnails) {
        // Repainting the visible rows costs little; update() folds many into one.
        connect(m_thumbnails, &ThumbnailSource::thumbnailReady, viewport(), [this] {
            viewport()->update();
        });
    }
    useThumbnails();
}

void PictureListView::setThumbnailsShown(bool shown)
{
    m_thumbnailsShown = shown;
    useThumbnails();
}

// The delegate has a source only while thumbnails are shown. When that does not change, the
// relayout is skipped.
void PictureListView::useThumbnails()
{
    ThumbnailSource* shown = m_thumbnailsShown ? m_thumbnails : nullptr;
    if (m_delegate->thumbnailSource() == shown)
        return;
    m_delegate->setThumbnailSource(shown);
    // The rows take their new height, measured once on the first row.
    doItemsLayout();
    viewport()->update();
}

// Takes a 300-pixel viewport, rows 34 pixels high and row 20 at the top: page is 300/34+1 = 9.
// That asks for rows 20 to 37 and then 19 down to 11, each clamped to the list. Paths come from
// TextAt, which is 1-based.
void PictureListView::requestThumbnails()
{
    if (!m_list || !m_delegate->thumbnailSource())
        return;
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return;
    const int count = m_list->Count();
    const int first = top.row();
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(top)) + 1);
    const int last = std::min(count - 1, first + page - 1);
    // The rows in view first, then the page below (where scrolling mostly
    // goes) and the page above.
    QStringList paths;
    for (int row = first; row <= std::min(count - 1, last + page); ++row)
        paths.append(m_list->TextAt(row + 1));
    for (int row = first - 1; row >= std::max(0, first - page); --row)
        paths.append(m_list->TextAt(row + 1));
    m_delegate->thumbnailSource()->request(paths);
}

// Gives "0 pictures" for an empty or absent list.
QString PictureListView::countText() const
{
    const int count = m_list ? m_list->Count() : 0;
    return count == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(count);
}

void PictureListView::showCount()
{
    const QString text = countText();
    m_count->setText(text);
    setAccessibleDescription(text);
    placeCount();
}

// Right-aligned at the header's right edge, as tall as the header, and raised above its sections.
void PictureListView::placeCount()
{
    const int width = m_count->sizeHint().width();
    m_count->setGeometry(header()->width() - width, 0, width, header()->height());
    m_count->raise();
}

void PictureListView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // What is painted is what is in view: its thumbnails are wanted now.
    requestThumbnails();
}

// Applies the change in the view's width to the column. Going from 500 to 600 pixels, a 400-pixel
// column becomes 500. Shrinking stops at the header's minimum section size, and the first resize
// only records the width.
void PictureListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // The column grows and shrinks with the list, so a larger window shows
    // more of each path; the user's own widening is kept.
    if (m_sizedWidth >= 0 && header()->count() > 0) {
        const int grown = width() - m_sizedWidth;
        header()->resizeSection(
          0, std::max(header()->minimumSectionSize(), header()->sectionSize(0) + grown));
    }
    m_sizedWidth = width();
}

// The header is laid out here, so the count label is placed again after it.
void PictureListView::updateGeometries()
{
    QTreeView::updateGeometries();
    placeCount();
}
