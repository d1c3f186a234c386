/*
 * Lets reordering drive the picture list control through the ReorderView calls. It forwards
 * scrolling, focus and hit testing, measures the viewport and rows, and switches the viewport's
 * pointer between the drag shape and the arrow.
 */
#include "listreorderview.h"

#include "app/cursorfile.h"
#include "app/picturelistview.h"

ListReorderView::ListReorderView(PictureListView& view, const QString& programFolder)
  : m_view(view), m_programFolder(programFolder)
{
}

void ListReorderView::EnsureVisible(int position)
{
    m_view.EnsureVisible(position);
}

void ListReorderView::SetFocus()
{
    m_view.setFocus(Qt::OtherFocusReason);
}

int ListReorderView::HitTest(const QPoint& point) const
{
    return m_view.HitTest(point);
}

int ListReorderView::visibleHeight() const
{
    return m_view.viewport()->height();
}

// Measures the first row. With no rows, or a height of 0, the font's line height stands in.
int ListReorderView::rowHeight() const
{
    // Rows are of uniform height; an empty list has none to measure.
    const QAbstractItemModel* model = m_view.model();
    const int measured =
      model && model->rowCount() > 0 ? m_view.visualRect(model->index(0, 0)).height() : 0;
    return measured > 0 ? measured : m_view.fontMetrics().height();
}

void ListReorderView::showDragPointer()
{
    // Read anew every time, so a replaced file shows at the next click.
    const std::optional<QCursor> cursor =
      LoadCursorFile(m_programFolder + QStringLiteral("/drag.ico"));
    // If no cursor loads from the file, the closed-hand shape is used.
    m_view.viewport()->setCursor(cursor ? *cursor : QCursor(Qt::ClosedHandCursor));
}

void ListReorderView::showArrowPointer()
{
    m_view.viewport()->setCursor(Qt::ArrowCursor);
}

// Turns off Qt's own drag, so pressing and moving an entry is left to the reordering code.
void ListReorderView::setAutomaticDragOff()
{
    m_view.setDragEnabled(false);
}
