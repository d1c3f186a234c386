#pragma once

#include <QTreeView>

class PictureList;
class PictureRowDelegate;
class QLabel;
class ThumbnailSource;

// The one-column report view over the PictureList. It shows the model, with a
// thumbnail of each picture when thumbnails are on and the number of entries
// at the right of its header, keeps the view's selection and the model's
// selection in step, and reports the user's keys and mouse to the window,
// which runs the commands.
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

    // Where thumbnails come from (null: rows without them). The view asks it
    // for the rows it shows and the page before and after them, never for
    // others.
    void setThumbnailSource(ThumbnailSource* source);
    // Thumbnails show (the default) or not; rows are as tall as a thumbnail
    // while they show.
    void setThumbnailsShown(bool shown);
    bool thumbnailsShown() const { return m_thumbnailsShown; }

    // "1 picture", "44 pictures": what the header shows at its right and
    // accessibility tools read as the list's description.
    QString countText() const;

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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void showModelSelection(int position);
    void takeViewSelection();
    void useThumbnails();
    void requestThumbnails();
    void showCount();
    void placeCount();

    PictureList* m_list = nullptr;
    bool m_syncing = false;
    PictureRowDelegate* m_delegate = nullptr;
    ThumbnailSource* m_thumbnails = nullptr;
    bool m_thumbnailsShown = true;
    QLabel* m_count = nullptr;
    // The width the column last grew or shrank with; -1 before the first.
    int m_sizedWidth = -1;
};
