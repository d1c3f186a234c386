#pragma once

class QPoint;

// What reordering needs of the list's view. The list control provides it;
// tests use a fake, so the rules run without widgets. EnsureVisible, SetFocus
// and HitTest are the list control's own operations and keep their names.
class ReorderView
{
public:
    virtual ~ReorderView() = default;

    // Scrolls just enough that the entry at the 1-based position is visible.
    virtual void EnsureVisible(int position) = 0;
    // Gives the keyboard focus to the list.
    virtual void SetFocus() = 0;
    // The 1-based position of the entry under a point in the list's own mouse
    // coordinates, 0 for none.
    virtual int HitTest(const QPoint& point) const = 0;

    // The list's visible area in its mouse coordinates runs from 0 to this
    // height; scrolling while dragging is decided against its edges.
    virtual int visibleHeight() const = 0;
    // The height of one row.
    virtual int rowHeight() const = 0;

    // Shows the drag cursor ("drag.ico" from the program folder, read anew)
    // as the list's own pointer.
    virtual void showDragPointer() = 0;
    // Shows the arrow as the list's own pointer.
    virtual void showArrowPointer() = 0;
    // Keeps the list from ever starting a drag-and-drop of the platform.
    virtual void setAutomaticDragOff() = 0;
};
