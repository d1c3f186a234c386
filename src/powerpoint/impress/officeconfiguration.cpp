/*
 * Reads one text value from the office's configuration by opening a read-only access on a node
 * path through the default configuration provider and fetching a name under it.
 */
#include "officeconfiguration.h"

#include "unohelpers.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

QString OfficeConfigurationText(const Reference<css::uno::XComponentContext>& context,
                                const char* nodePath,
                                const char* name)
{
    // The node path goes in as the single "nodepath" argument of the access service.
    const Any pathArgument(propertyValue("nodepath", Any(ascii(nodePath))));
    // UNO_QUERY_THROW throws when the created object offers no name access, instead of leaving a
    // null node to call.
    const Reference<css::container::XNameAccess> node(
      css::configuration::theDefaultProvider::get(context)->createInstanceWithArguments(
        ascii("com.sun.star.configuration.ConfigurationAccess"), Sequence<Any>(&pathArgument, 1)),
      UNO_QUERY_THROW);
    rtl::OUString text;
    // The extraction leaves text empty when the value is not a string, so a void or non-text
    // setting gives an empty result; a name the node lacks makes getByName throw.
    node->getByName(ascii(name)) >>= text;
    return toQString(text);
}
