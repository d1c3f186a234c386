#pragma once

#include <QTreeView>

class PictureList;

// The one-column report view over the PictureList. It shows the model, keeps
// the view's selection and the model's selection in step, and reports the
// user's keys and mouse to the window, which runs the commands.
class PictureListView : public QTreeView
{
    Q_OBJECT

public:
    explicit PictureListView(QWidget* parent = nullptr);

    void setPictureList(PictureList* list);
    PictureList* pictureList() const { return m_list; }

    // Scrolls just enough that the entry at the 1-based position is visible.
    void EnsureVisible(int position);
    // The 1-based position of the entry under a point in viewport coordinates,
    // 0 for none.
    int HitTest(const QPoint& point) const;

Q_SIGNALS:
    // Delete (key code 46) with any modifiers.
    void deleteKeyPressed();
    // A double-click anywhere on the list, entry or empty area.
    void listDoubleClicked();
    // A click on an entry, after it has become the selected one.
    void itemClicked(int position);
    void mouseDown(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showModelSelection(int position);
    void takeViewSelection();

    PictureList* m_list = nullptr;
    bool m_syncing = false;
};
