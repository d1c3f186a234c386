#pragma once

#include <com/sun/star/uno/Reference.h>

#include <QString>

namespace com::sun::star {
namespace frame {
class XFrame;
class XModel;
}
namespace uno {
class XComponentContext;
}
}

// A new presentation without any window or view, which the office keeps
// until it is closed: a run builds it unseen, and no view spends time on any
// step. It starts from the user's default template when there is one, and
// goes by `name`, for RevealHiddenPresentation.
css::uno::Reference<css::frame::XModel> CreateUnseenPresentation(
  const css::uno::Reference<css::uno::XComponentContext>& context,
  const QString& name);

// A hidden window for a presentation made by CreateUnseenPresentation, which
// still goes by `name` then.
css::uno::Reference<css::frame::XFrame> AttachPresentationWindow(
  const css::uno::Reference<css::uno::XComponentContext>& context,
  const css::uno::Reference<css::frame::XModel>& presentation,
  const QString& name);

// Shows the presentation built unseen that goes by `name`, with or without a
// window yet, as a run would once it ends, when the run ended without doing
// so (its program was killed, or let go of it early): the empty page it
// started with gone, its views unlocked, so the presentation made so far is
// the user's. False when no such presentation is left.
bool RevealHiddenPresentation(const css::uno::Reference<css::uno::XComponentContext>& context,
                              const QString& name);
