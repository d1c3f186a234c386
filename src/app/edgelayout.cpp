#include "edgelayout.h"

#include <QWidget>
#include <cmath>

namespace {

// The near and far edges along one axis; each is rounded on its own, so two
// widgets side by side keep the same gap between them.
std::pair<int, int> place(int start, int length, int grown, EdgeLayout::Follow follow)
{
    const int nearEdge = start + int(std::floor(grown * follow.move));
    const int farEdge = start + length + int(std::floor(grown * (follow.move + follow.grow)));
    return { nearEdge, farEdge - nearEdge };
}

} // namespace

void EdgeLayout::add(QWidget* widget, Follow horizontal, Follow vertical)
{
    m_items.push_back({ widget, widget->geometry(), horizontal, vertical });
}

void EdgeLayout::apply(const QSize& size) const
{
    const int grownWidth = size.width() - m_designed.width();
    const int grownHeight = size.height() - m_designed.height();
    for (const Item& item : m_items) {
        const auto [left, width] =
          place(item.designed.x(), item.designed.width(), grownWidth, item.horizontal);
        const auto [top, height] =
          place(item.designed.y(), item.designed.height(), grownHeight, item.vertical);
        item.widget->setGeometry(left, top, width, height);
    }
}
