#include "unseenpresentation.h"

#include "officeconfiguration.h"
#include "presentationwindow.h"
#include "unohelpers.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/theGlobalEventBroadcaster.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/PathSubstitution.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XStringSubstitution.hpp>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::uno::UNO_SET_THROW;
using rtl::OUString;

namespace {

// The entry of an unseen presentation's media descriptor that holds its
// name; its window is asked for with it too, as the window's own descriptor
// replaces the document's.
constexpr char unseenNameArgument[] = "VarnelloUnseenName";

// Fills a new presentation from the default template the user chose in the
// office, as the office's own "new presentation" does; false when none is
// set or it cannot be read, and the presentation is still empty.
bool loadDefaultTemplate(const Reference<css::uno::XComponentContext>& context,
                         const Reference<css::frame::XLoadable>& document)
{
    const QString stored =
      OfficeConfigurationText(context, PresentationSettingsNode, "ooSetupFactoryTemplateFile");
    if (stored.isEmpty())
        return false;
    try {
        // Stored with the office's path variables ("$(user)/template/...").
        const OUString url = css::util::PathSubstitution::create(context)->substituteVariables(
          toOUString(stored), true);
        const css::beans::PropertyValue location = propertyValue("URL", Any(url));
        Sequence<css::beans::PropertyValue> descriptor(&location, 1);
        // Detection adds the filter that reads the template's format.
        const Reference<css::document::XTypeDetection> detection(
          context->getServiceManager()->createInstanceWithContext(
            ascii("com.sun.star.document.TypeDetection"), context),
          UNO_QUERY_THROW);
        if (detection->queryTypeByDescriptor(descriptor, true).isEmpty())
            return false;
        const sal_Int32 count = descriptor.getLength();
        descriptor.realloc(count + 1);
        descriptor.getArray()[count] = propertyValue("AsTemplate", Any(true));
        document->load(descriptor);
        return true;
    } catch (const css::uno::Exception&) {
        // Gone or broken: the office's own "new presentation" ignores it too.
        return false;
    }
}

// The presentation built unseen that goes by `name`, whether it got its
// window meanwhile or not.
Reference<css::frame::XModel> namedPresentation(
  const Reference<css::uno::XComponentContext>& context,
  const QString& name)
{
    // Every document the office holds is listed there, windows or none.
    const Reference<css::container::XEnumeration> documents(
      css::frame::theGlobalEventBroadcaster::get(context)->createEnumeration(), UNO_SET_THROW);
    while (documents->hasMoreElements()) {
        try {
            const Reference<css::frame::XModel> model(documents->nextElement(), UNO_QUERY);
            if (!model.is())
                continue;
            const Sequence<css::beans::PropertyValue> arguments = model->getArgs();
            for (const css::beans::PropertyValue& argument : arguments) {
                OUString value;
                if (argument.Name.equalsAscii(unseenNameArgument) && (argument.Value >>= value) &&
                    toQString(value) == name)
                    return model;
            }
        } catch (const css::lang::DisposedException&) {
            // Closed while we looked: not ours, or nothing left to show.
        }
    }
    return {};
}

// A new presentation's first page: nothing on it but the placeholders of its
// layout, unfilled.
bool holdsOnlyEmptyPlaceholders(const Reference<css::drawing::XDrawPage>& page)
{
    for (sal_Int32 i = 0; i < page->getCount(); ++i) {
        const Reference<css::beans::XPropertySet> shape(page->getByIndex(i), UNO_QUERY);
        bool empty = false;
        if (!shape.is() ||
            !(shape->getPropertyValue(ascii("IsEmptyPresentationObject")) >>= empty) || !empty)
            return false;
    }
    return true;
}

} // namespace

Reference<css::frame::XModel> CreateUnseenPresentation(
  const Reference<css::uno::XComponentContext>& context,
  const QString& name)
{
    const Reference<css::frame::XLoadable> document(
      context->getServiceManager()->createInstanceWithContext(
        ascii("com.sun.star.presentation.PresentationDocument"), context),
      UNO_QUERY_THROW);
    try {
        if (!loadDefaultTemplate(context, document))
            document->initNew();
        const Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
        const css::beans::PropertyValue named =
          propertyValue(unseenNameArgument, Any(toOUString(name)));
        model->attachResource(OUString(), Sequence<css::beans::PropertyValue>(&named, 1));
        return model;
    } catch (const css::uno::Exception&) {
        // Unnamed, nobody could reach it: it goes at once.
        try {
            const Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
        } catch (const css::uno::Exception&) {
            // Gone already, with the office or the connection.
        }
        throw;
    }
}

Reference<css::frame::XFrame> AttachPresentationWindow(
  const Reference<css::uno::XComponentContext>& context,
  const Reference<css::frame::XModel>& presentation,
  const QString& name)
{
    // "private:object" loads nothing: the window gets the given document.
    const css::beans::PropertyValue arguments[] = {
        propertyValue("Model", Any(presentation)),
        propertyValue("Hidden", Any(true)),
        propertyValue(unseenNameArgument, Any(toOUString(name))),
    };
    css::frame::Desktop::create(context)->loadComponentFromURL(
      ascii("private:object"),
      ascii("_blank"),
      0,
      Sequence<css::beans::PropertyValue>(arguments, 3));
    const Reference<css::frame::XController> controller(presentation->getCurrentController(),
                                                        UNO_SET_THROW);
    return Reference<css::frame::XFrame>(controller->getFrame(), UNO_SET_THROW);
}

bool RevealHiddenPresentation(const Reference<css::uno::XComponentContext>& context,
                              const QString& name)
{
    const Reference<css::frame::XModel> model = namedPresentation(context, name);
    if (!model.is())
        return false;
    // Killed while its window was being made, the run left it hidden.
    const Reference<css::frame::XController> controller = model->getCurrentController();
    const Reference<css::frame::XFrame> frame =
      controller.is() ? Reference<css::frame::XFrame>(controller->getFrame(), UNO_SET_THROW)
                      : AttachPresentationWindow(context, model, name);
    // The page a new presentation starts with stays in front, empty, while a
    // run adds its slides behind it; a run that ends removes it.
    const Reference<css::drawing::XDrawPages> pages(
      Reference<css::drawing::XDrawPagesSupplier>(model, UNO_QUERY_THROW)->getDrawPages(),
      UNO_SET_THROW);
    if (pages->getCount() > 1) {
        const Reference<css::drawing::XDrawPage> first(pages->getByIndex(0), UNO_QUERY);
        if (first.is() && holdsOnlyEmptyPlaceholders(first))
            pages->remove(first);
    }
    while (model->hasControllersLocked())
        model->unlockControllers();
    ShowPresentationWindow(context, frame);
    return true;
}
