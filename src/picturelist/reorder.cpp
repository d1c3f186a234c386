#include "reorder.h"

#include "core/stepguard.h"
#include "picturelist/reorderview.h"

Reorder::Reorder(PictureList& list, ReorderView& view, std::function<bool()> isBusy)
  : m_list(list), m_view(view), m_isBusy(std::move(isBusy))
{
}

void Reorder::MoveUp(StepGuard& guard)
{
    if (guard.test(100, [&] { return m_isBusy(); }))
        return;
    if (guard.test(102, [&] { return m_list.Count() == 0; }))
        return;
    int i = 0;
    guard.run(104, [&] { i = m_list.SelectedIndex(); });
    if (guard.test(106, [&] { return i <= 1; })) {
        guard.run(118, [&] { m_view.SetFocus(); });
        return;
    }
    // A new entry with the selected text goes before the upper neighbour; the
    // old entry, now one further down, goes.
    guard.run(108, [&] { m_list.InsertText(i - 1, m_list.TextAt(i)); });
    guard.run(110, [&] { m_list.RemoveAt(i + 1); });
    guard.run(112, [&] { m_list.SelectAt(i - 1); });
    guard.run(114, [&] { m_view.EnsureVisible(i - 1); });
    guard.run(116, [&] { m_view.SetFocus(); });
}

void Reorder::MoveDown(StepGuard& guard)
{
    if (guard.test(100, [&] { return m_isBusy(); }))
        return;
    if (guard.test(102, [&] { return m_list.Count() == 0; }))
        return;
    int i = 0;
    bool noSelection = false;
    guard.run(104, [&] {
        i = m_list.SelectedIndex();
        if (i == 0) {
            noSelection = true;
            m_view.SetFocus();
        }
    });
    if (noSelection)
        return;
    if (guard.test(106, [&] { return i >= m_list.Count(); })) {
        guard.run(118, [&] { m_view.SetFocus(); });
        return;
    }
    // A new entry with the selected text goes behind the lower neighbour (at
    // the very end when that is the last entry); the old entry goes.
    guard.run(108, [&] { m_list.InsertText(i + 2, m_list.TextAt(i)); });
    guard.run(110, [&] { m_list.RemoveAt(i); });
    guard.run(112, [&] { m_list.SelectAt(i + 1); });
    guard.run(114, [&] { m_view.EnsureVisible(i + 1); });
    guard.run(116, [&] { m_view.SetFocus(); });
}

void Reorder::ItemClick()
{
    m_view.showDragPointer();
    m_view.setAutomaticDragOff();
    const int selected = m_list.SelectedIndex();
    m_dragSource = selected > 0 ? m_list.IdAt(selected) : 0;
}

void Reorder::MouseDown()
{
    m_dragActive = true;
}

void Reorder::MouseMove(const QPoint& position)
{
    if (!m_dragActive)
        return;
    const int h = m_view.HitTest(position);
    const int source = dragSourcePosition();
    if (h == 0 || source == 0 || m_list.TextAt(h) == m_list.TextAt(source))
        return;

    // Exchange the two texts only; the entries between them stay where they are.
    const QString dragged = m_list.TextAt(source);
    m_list.SetTextAt(source, m_list.TextAt(h));
    m_list.SetTextAt(h, dragged);
    m_list.SelectAt(h);
    m_dragSource = m_list.IdAt(h);

    // Near an edge of the visible area, bring the next row into view so the
    // drag can go on past the edge. Judged in the list's own coordinates, so
    // it works wherever the window stands and whatever the row height.
    const int band = m_view.rowHeight();
    if (position.y() < band && h > 1)
        m_view.EnsureVisible(h - 1);
    else if (position.y() >= m_view.visibleHeight() - band && h < m_list.Count())
        m_view.EnsureVisible(h + 1);
}

void Reorder::MouseUp()
{
    m_dragActive = false;
    m_view.showArrowPointer();
}

int Reorder::dragSourcePosition() const
{
    return m_dragSource == 0 ? 0 : m_list.PositionOf(m_dragSource);
}
