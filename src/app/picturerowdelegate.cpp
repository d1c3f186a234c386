/*
 * Paints rows with the standard delegate. With a thumbnail source set, it reserves decoration room
 * in the style option and then draws the thumbnail into that room itself.
 */
#include "picturerowdelegate.h"

#include <QApplication>
#include <QPainter>

#include "picture/thumbnailsource.h"

namespace {

// Falls back to the application style when the option has no widget.
const QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

PictureRowDelegate::PictureRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// With no source, the option is left as the base class made it.
void PictureRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_source)
        return;
    // The style keeps the room for the thumbnail; the picture is drawn here.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = m_source->box();
    option->decorationAlignment = Qt::AlignCenter;
}

// Runs initStyleOption on a copy, so the rectangle is the room the style reserved when painting
// the row.
QRect PictureRowDelegate::thumbnailRect(const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QStyleOptionViewItem styled(option);
    initStyleOption(&styled, index);
    return styleOf(styled)->subElementRect(
      QStyle::SE_ItemViewItemDecoration, &styled, styled.widget);
}

void PictureRowDelegate::paint(QPainter* painter,
                               const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_source)
        return;
    const QRect room = thumbnailRect(option, index);
    const ThumbnailSource::Thumbnail* thumbnail =
      m_source->find(index.data(Qt::DisplayRole).toString());
    // A thumbnail not yet found leaves the reserved room blank.
    if (!thumbnail)
        return; // still being made
    painter->save();
    // A null image draws a grey box inset by an eighth of the width on each side; a 40 x 30 room
    // gives a 30 x 28 box.
    if (thumbnail->image.isNull()) {
        const QRect box = room.adjusted(room.width() / 8, 1, -room.width() / 8, -1);
        painter->setPen(QColor(170, 170, 170));
        painter->setBrush(QColor(228, 228, 228));
        painter->drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        // Never enlarged: a tiny picture shows at its own size.
        QSize shown = thumbnail->image.size();
        // An 80 x 40 image in a 40 x 30 room is drawn at 40 x 20; a 20 x 10 image stays 20 x 10.
        if (shown.width() > room.width() || shown.height() > room.height())
            shown.scale(room.size(), Qt::KeepAspectRatio);
        QRect picture(QPoint(), shown);
        picture.moveCenter(room.center());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(picture, thumbnail->image);
    }
    painter->restore();
}

// With a source, rows are at least the box height plus 4; a 30-pixel box gives 34.
QSize PictureRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_source)
        size.setHeight(std::max(size.height(), m_source->box().height() + 4));
    return size;
}
