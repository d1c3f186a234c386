#pragma once

#include <com/sun/star/uno/Reference.h>

#include <QString>

#include <functional>
#include <optional>

namespace com::sun::star {
namespace frame {
class XFrame;
}
namespace uno {
class XComponentContext;
}
}

// The window of a presentation built hidden, shown as if it had opened
// visibly. Shown bare, it would come up without its slide pane and in a stale
// layout; so the pane is switched on while it is still hidden, and it takes
// the size and place the office keeps for presentation windows (maximized
// when it keeps none) before it shows, in front and active. With `choose`,
// which picks the page and selection to show, the window shows them drawn
// first, and its slide pane comes up after, filling in its previews
// meanwhile: each is a picture decoded in full, and the office would draw
// nothing else until they are done.
void ShowPresentationWindow(const css::uno::Reference<css::uno::XComponentContext>& context,
                            const css::uno::Reference<css::frame::XFrame>& frame,
                            const std::function<void()>& choose = {});

// A window's place as the office stores it for a kind of document
// ("x,y,width,height;state;..."): nothing when it stores none or it cannot be
// read.
struct StoredWindowPlace
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};
std::optional<StoredWindowPlace> ParseWindowAttributes(const QString& attributes);
