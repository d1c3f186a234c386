/*
 * Declares the ReorderView over a PictureListView. The view is held by reference and must outlive
 * this object; the program folder is a copy.
 */
#pragma once

#include <QString>

#include "picturelist/reorderview.h"

class PictureListView;

// The list control as reordering sees it.
class ListReorderView : public ReorderView
{
public:
    // programFolder holds "drag.ico".
    ListReorderView(PictureListView& view, const QString& programFolder);

    void EnsureVisible(int position) override;
    void SetFocus() override;
    int HitTest(const QPoint& point) const override;
    int visibleHeight() const override;
    int rowHeight() const override;
    void showDragPointer() override;
    void showArrowPointer() override;
    void setAutomaticDragOff() override;

private:
    PictureListView& m_view;
    QString m_programFolder;
};
