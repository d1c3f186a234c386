#pragma once

#include <com/sun/star/uno/Reference.h>

#include <QString>

namespace com::sun::star::uno {
class XComponentContext;
}

// The node of the office's settings for presentation documents.
inline constexpr char PresentationSettingsNode[] =
  "/org.openoffice.Setup/Office/Factories/com.sun.star.presentation.PresentationDocument";

// A text setting of the office's configuration, read-only: `name` in the
// node at `nodePath` ("/org.openoffice.Setup/Product", "ooName"). Empty when
// it holds no text.
QString OfficeConfigurationText(const css::uno::Reference<css::uno::XComponentContext>& context,
                                const char* nodePath,
                                const char* name);
