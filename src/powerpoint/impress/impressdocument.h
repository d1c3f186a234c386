#pragma once

#include "impressserver.h"
#include "unosession.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawView.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <memory>

// One Impress presentation open in an office window, with the view that shows
// it. Slides and shapes handed out keep it alive. When the presentation or its
// window is closed, that call and every later one fail with LostError.
class ImpressDocument
{
public:
    // `anchored`: the document's one page (a new Impress document has one, a
    // new presentation none) stays first while slides are added, and goes in
    // finish().
    ImpressDocument(std::shared_ptr<UnoSession> session,
                    std::chrono::milliseconds callLimit,
                    const css::uno::Reference<css::frame::XModel>& model,
                    bool anchored);

    // A new blank page in front of all pages.
    css::uno::Reference<css::drawing::XDrawPage> addSlide();
    // The size of the presentation's slides, 1/100 mm.
    css::awt::Size slideSize();
    // The page becomes the current page of the view.
    void selectPage(const css::uno::Reference<css::drawing::XDrawPage>& page);
    // An embedded picture on the page selected last through selectPage
    // (before any, the view's current page); sizes in 1/100 mm, negative for
    // the picture's own size.
    css::uno::Reference<css::drawing::XShape> addPicture(const QString& fileName,
                                                         int left,
                                                         int top,
                                                         int width,
                                                         int height);
    void selectShape(const css::uno::Reference<css::drawing::XShape>& shape, bool replace);
    void setVisible(bool visible);
    // Locks the presentation's controllers while a run inserts: unlocked, each
    // new slide costs time growing with the slide count. Locked or not, the
    // office hardly repaints its window while calls keep coming; it shows the
    // run's result once the run ends.
    void lockViews();
    // The end of a run: leaves only the page selected last selected in the
    // slide pane, removes the anchor page once a slide of ours exists and
    // unlocks the views, waiting at most `limit` for the office. Never
    // throws: a closed presentation or a gone office has nothing left to do,
    // and one that does not answer is left as it is.
    void finish(std::chrono::milliseconds limit);

private:
    // A picture file as the office is to read it.
    struct PictureSource;
    // A picture the office read, with its own size when that was asked for.
    struct MeasuredPicture;

    // The file checked, and turned upright when its camera tag says so. Asks
    // nothing of the office.
    static PictureSource source(const QString& fileName);
    // The office reads the picture, and measures it when `ownSize`.
    MeasuredPicture measure(const PictureSource& source, bool ownSize);
    // A new shape showing the picture on the page selected last; sizes as
    // addPicture takes them.
    css::uno::Reference<css::drawing::XShape> place(const MeasuredPicture& picture,
                                                    const QString& fileName,
                                                    int left,
                                                    int top,
                                                    int width,
                                                    int height);

    template<typename F>
    auto run(F&& calls) -> decltype(calls())
    {
        if (!m_lostText.isEmpty())
            throw Automation::LostError(m_lostText);
        try {
            return m_session->run(
              m_callLimit, std::forward<F>(calls), QStringLiteral("The presentation was closed."));
        } catch (const Automation::LostError& e) {
            m_lostText = e.description();
            throw;
        }
    }

    std::shared_ptr<UnoSession> m_session;
    std::chrono::milliseconds m_callLimit;
    QString m_lostText;
    bool m_viewsLocked = false;
    css::uno::Reference<css::frame::XModel> m_model;
    css::uno::Reference<css::drawing::XDrawPages> m_pages;
    css::uno::Reference<css::drawing::XDrawPage> m_anchor;
    // The page selected last: pictures go there without asking the view.
    css::uno::Reference<css::drawing::XDrawPage> m_chosenPage;
    // What selectShape selected last, chosen again once the run ends.
    css::uno::Any m_lastSelection;
    css::uno::Reference<css::lang::XMultiServiceFactory> m_factory;
    css::uno::Reference<css::drawing::XDrawView> m_view;
    css::uno::Reference<css::view::XSelectionSupplier> m_selection;
    css::uno::Reference<css::frame::XFrame> m_frame;
    css::uno::Reference<css::frame::XDispatchHelper> m_dispatcher;
    css::uno::Reference<css::graphic::XGraphicProvider> m_graphics;
};
