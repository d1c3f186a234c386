#include "picturelistview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "picturelist/picturelist.h"

PictureListView::PictureListView(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps 100 000 entries instant
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setMouseTracking(true);
}

void PictureListView::setPictureList(PictureList* list)
{
    m_list = list;
    setModel(list);
    connect(list, &PictureList::selectionChanged, this, &PictureListView::showModelSelection);
    connect(selectionModel(),
            &QItemSelectionModel::selectionChanged,
            this,
            &PictureListView::takeViewSelection);
}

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
    QTreeView::mousePressEvent(event);
    Q_EMIT mouseDown(event);
    const int position = HitTest(event->position().toPoint());
    if (position != 0 && m_list && m_list->SelectedIndex() == position)
        Q_EMIT itemClicked(position);
}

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
