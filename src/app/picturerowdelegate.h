#pragma once

#include <QStyledItemDelegate>

class ThumbnailSource;

// Paints one row of the picture list: the picture's thumbnail before its path
// when a thumbnail source is set, the path alone when not. A thumbnail not yet
// made leaves its place empty; a file that cannot be read shows a plain grey
// placeholder.
class PictureRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PictureRowDelegate(QObject* parent = nullptr);

    // Null: rows without thumbnails.
    void setThumbnailSource(ThumbnailSource* source) { m_source = source; }
    ThumbnailSource* thumbnailSource() const { return m_source; }
    // Where the thumbnail of the row in option's rectangle goes.
    QRect thumbnailRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ThumbnailSource* m_source = nullptr;
};
