#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Places child widgets of a window that can grow beyond the size it was
// designed at: each widget keeps its designed place and follows the edges it
// belongs to. At the designed size every widget is exactly where it was put.
class EdgeLayout
{
public:
    // How a widget follows the window along one axis, as fractions of what
    // the window grew by: `move` shifts its near edge, `move + grow` its far one.
    struct Follow
    {
        double move;
        double grow;
    };
    static constexpr Follow Near{ 0, 0 };        // keeps to the left or top edge
    static constexpr Follow Far{ 1, 0 };         // keeps to the right or bottom edge
    static constexpr Follow Stretch{ 0, 1 };     // takes all the room
    static constexpr Follow NearHalf{ 0, 0.5 };  // the first of two side by side
    static constexpr Follow FarHalf{ 0.5, 0.5 }; // the second of two side by side

    // designed: the window's size that the widgets' geometry was set for.
    explicit EdgeLayout(const QSize& designed) : m_designed(designed) {}

    // Takes the widget's geometry now as its designed place.
    void add(QWidget* widget, Follow horizontal, Follow vertical);
    // Places every widget for the window's new size.
    void apply(const QSize& size) const;

private:
    struct Item
    {
        QWidget* widget;
        QRect designed;
        Follow horizontal;
        Follow vertical;
    };

    QSize m_designed;
    std::vector<Item> m_items;
};
