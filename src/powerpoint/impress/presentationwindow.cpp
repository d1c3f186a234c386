#include "presentationwindow.h"

#include "officeconfiguration.h"
#include "unohelpers.h"

#include <com/sun/star/awt/PosSize.hpp>
#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XToolkitExperimental.hpp>
#include <com/sun/star/awt/XTopWindow2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/drawing/framework/XConfigurationController.hpp>
#include <com/sun/star/drawing/framework/XControllerManager.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QStringList>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::uno::UNO_SET_THROW;
using rtl::OUString;

namespace {

// The vcl state bit of a maximized window.
constexpr int maximizedState = 0x0004;

} // namespace

std::optional<StoredWindowPlace> ParseWindowAttributes(const QString& attributes)
{
    const QStringList parts = attributes.split(QLatin1Char(';'));
    const QStringList numbers = parts.value(0).split(QLatin1Char(','));
    if (numbers.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = numbers[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    StoredWindowPlace place{ values[0], values[1], values[2], values[3], false };
    bool ok = false;
    const int state = parts.value(1).trimmed().toInt(&ok);
    place.maximized = ok && (state & maximizedState) != 0;
    return place;
}

namespace {

// Switches the window's slide pane on or off. With `setUpNow` the office
// sets up its panes at once rather than when it next turns its loop, so a
// choice of page and selection made after this holds; the pane takes the
// view to a page of its own as it comes up. A pane set up at once on a
// shown window draws its previews before the office answers again.
void switchSlidePane(const Reference<css::uno::XComponentContext>& context,
                     const Reference<css::frame::XFrame>& frame,
                     bool on,
                     bool setUpNow)
{
    const css::beans::PropertyValue pane = propertyValue("LeftPaneImpress", Any(on));
    css::frame::DispatchHelper::create(context)->executeDispatch(
      Reference<css::frame::XDispatchProvider>(frame, UNO_QUERY_THROW),
      ascii(".uno:LeftPaneImpress"),
      OUString(),
      0,
      Sequence<css::beans::PropertyValue>(&pane, 1));
    if (!setUpNow)
        return;
    const Reference<css::drawing::framework::XControllerManager> panes(frame->getController(),
                                                                       UNO_QUERY);
    if (!panes.is())
        return;
    const Reference<css::drawing::framework::XConfigurationController> configuration =
      panes->getConfigurationController();
    if (configuration.is())
        configuration->update();
}

} // namespace

void ShowPresentationWindow(const Reference<css::uno::XComponentContext>& context,
                            const Reference<css::frame::XFrame>& frame,
                            const std::function<void()>& choose)
{
    // With a choice to show, the window first shows without its slide pane:
    // the pane draws a preview of every slide in view, each picture decoded
    // in full, and the office draws nothing else until it has done so, the
    // chosen slide included; without it the slide alone is drawn.
    switchSlidePane(context, frame, !choose, true);
    if (choose)
        choose();

    const Reference<css::awt::XWindow> window(frame->getContainerWindow(), UNO_SET_THROW);
    const std::optional<StoredWindowPlace> place = ParseWindowAttributes(
      OfficeConfigurationText(context, PresentationSettingsNode, "ooSetupFactoryWindowAttributes"));
    if (place)
        window->setPosSize(
          place->x, place->y, place->width, place->height, css::awt::PosSize::POSSIZE);
    window->setVisible(true);
    const Reference<css::awt::XTopWindow2> top(window, UNO_QUERY);
    if (top.is()) {
        if (!place || place->maximized)
            top->setIsMaximized(true);
        top->toFront();
    }
    frame->activate();
    if (!choose)
        return;

    // Drawn, the chosen slide shows; then the pane comes up beside it when
    // the office next turns its loop, and fills in its previews, as when a
    // file is opened. The choice is made once more before that, which the
    // pane keeps as its own.
    const Reference<css::awt::XToolkitExperimental> toolkit(css::awt::Toolkit::create(context),
                                                            UNO_QUERY);
    if (toolkit.is())
        toolkit->processEventsToIdle();
    switchSlidePane(context, frame, true, false);
    choose();
}
