#pragma once

#include <QPoint>
#include <functional>

#include "picturelist/picturelist.h"

class ReorderView;
class StepGuard;

// Changing the order of the Picture list: "Move Up" and "Move Down" swap the
// selected entry with its neighbour; dragging with the mouse exchanges the
// dragged text with the entry under the pointer, one exchange at a time, and
// never starts a platform drag-and-drop.
class Reorder
{
public:
    // isBusy reads the window's busy pointer; the buttons do nothing while it
    // shows, dragging does not look at it.
    Reorder(PictureList& list, ReorderView& view, std::function<bool()> isBusy);

    // The numbered steps of "Move Up" and "Move Down", run under the caller's
    // guard. The moved text stays selected and in view, and the list gets the
    // focus back.
    void MoveUp(StepGuard& guard);
    void MoveDown(StepGuard& guard);

    // The list's mouse events, one rule each. Positions are in the list's own
    // mouse coordinates.
    void ItemClick();
    void MouseDown();
    void MouseMove(const QPoint& position);
    void MouseUp();

    // The 1-based position of the drag source entry, 0 when there is none
    // (never set, or its entry has left the list).
    int dragSourcePosition() const;

private:
    PictureList& m_list;
    ReorderView& m_view;
    std::function<bool()> m_isBusy;
    bool m_dragActive = false;
    // Follows its entry, not a position, so inserts and removals elsewhere
    // leave it on the dragged text.
    PictureList::EntryId m_dragSource = 0;
};
