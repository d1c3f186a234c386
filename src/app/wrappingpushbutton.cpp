/*
 * Paints the button through the style without its caption, then draws the caption word-wrapped and
 * centred over it.
 */
#include "wrappingpushbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void WrappingPushButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without this the style would also draw the caption on one line beneath the wrapped text.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(area,
                         Qt::AlignCenter | Qt::TextWordWrap,
                         palette(),
                         isEnabled(),
                         text(),
                         QPalette::ButtonText);
}
