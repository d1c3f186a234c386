#pragma once

#include <com/sun/star/uno/Reference.h>

#include <QString>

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
// when it keeps none) before it shows, in front and active.
void ShowPresentationWindow(const css::uno::Reference<css::uno::XComponentContext>& context,
                            const css::uno::Reference<css::frame::XFrame>& frame);

// Waits until the office has done what showing a window set going: the slide
// pane comes up after the calls that asked for it and then takes the view to
// its own current page, so a choice of page and selection must come after
// this. The office draws meanwhile.
void SettlePresentationWindow(const css::uno::Reference<css::uno::XComponentContext>& context);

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
