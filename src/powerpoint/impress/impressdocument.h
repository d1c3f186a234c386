#pragma once

#include <com/sun/star/uno/Reference.h>

#include <QSize>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include "picture/pictureheader.h"

// Only declared: the office's own headers stay in the files that call it.
namespace com::sun::star {
namespace drawing {
class XDrawPage;
class XShape;
class XShapes;
}
namespace frame {
class XModel;
}
}

class UnoSession;

// One Impress presentation open in an office window, with the view that shows
// it, or one built unseen that gets its window when it is finished. Slides and shapes handed out
// keep it alive. When the presentation or its window is closed, that call and every later one fail
// with LostError.
class ImpressDocument
{
public:
    // `anchored`: the document's one page (a new Impress document has one, a
    // new presentation none) stays first while slides are added, and goes in
    // finish(). `unseenName`, when given: the document was made by
    // CreateUnseenPresentation under that name and has no window while the
    // run builds it; the page and shape chosen last are only noted, and
    // finish() gives it its window and shows it with them. Calls wait at
    // most `callLimit` for the office.
    ImpressDocument(std::shared_ptr<UnoSession> session,
                    std::chrono::milliseconds callLimit,
                    const css::uno::Reference<css::frame::XModel>& model,
                    bool anchored,
                    const QString& unseenName = QString());
    ~ImpressDocument();

    ImpressDocument(const ImpressDocument&) = delete;
    ImpressDocument& operator=(const ImpressDocument&) = delete;

    // A new blank page in front of all pages.
    // `atEnd`: after the last page instead.
    css::uno::Reference<css::drawing::XDrawPage> addSlide(bool atEnd = false);
    // The size of the presentation's slides, 1/100 mm.
    QSize slideSize();
    // Gives every page, masters included, this size in 1/100 mm; pages added
    // later take it from them.
    void setSlideSize(int width, int height);
    // The pages of ours: the anchor page does not count.
    int slideCount();
    // The slide show starts again after the last page at once, or ends there.
    void setEndless(bool endless);
    // The page changes to the next by itself after `seconds`.
    void setAutomaticChange(const css::uno::Reference<css::drawing::XDrawPage>& page,
                            double seconds);
    // The page's own solid background instead of its master's; `rgb` is
    // 0x00RRGGBB.
    void setBackground(const css::uno::Reference<css::drawing::XDrawPage>& page, sal_Int32 rgb);
    // The page becomes the current page of the view.
    void selectPage(const css::uno::Reference<css::drawing::XDrawPage>& page);
    // An embedded picture on the page selected last through selectPage
    // (before any, the view's current page); sizes in 1/100 mm, negative for
    // the picture's own size.
    // `header`: the file's header as the picture layer read it, if it could.
    css::uno::Reference<css::drawing::XShape> addPicture(const QString& fileName,
                                                         const std::optional<PictureHeader>& header,
                                                         int left,
                                                         int top,
                                                         int width,
                                                         int height);
    // A text box on the page selected last, as addPicture finds it: the text
    // centred at `fontSize` points, shrunk to stay in the box when it is too
    // long; the box in 1/100 mm keeps its size.
    css::uno::Reference<css::drawing::XShape> addTextbox(const QString& text,
                                                         int left,
                                                         int top,
                                                         int width,
                                                         int height,
                                                         float fontSize);
    void selectShape(const css::uno::Reference<css::drawing::XShape>& shape, bool replace);
    // The shape's description and title, which screen readers and the
    // accessibility check read.
    void setAlternativeText(const css::uno::Reference<css::drawing::XShape>& shape,
                            const QString& text);
    // The colour of all of a text box's text; `rgb` is 0x00RRGGBB.
    void setTextColor(const css::uno::Reference<css::drawing::XShape>& shape, sal_Int32 rgb);
    // Shows or hides the window; an unseen document is shown by finish().
    void setVisible(bool visible);
    // Locks the presentation's controllers while a run inserts: unlocked, each
    // new slide costs time growing with the slide count. Locked or not, the
    // office hardly repaints its window while calls keep coming; it shows the
    // run's result once the run ends.
    void lockViews();
    // The end of a run: leaves only the page selected last selected in the
    // slide pane, removes the anchor page once a slide of ours exists,
    // unlocks the views and shows an unseen document's window on that page
    // and shape, waiting at most `limit` for the office. Never throws: a
    // closed presentation or a gone office has nothing left to do, and one
    // that does not answer is left as it is. True once nothing is hidden.
    bool finish(std::chrono::milliseconds limit);

private:
    // The office's objects the document works through.
    struct Office;
    // A picture file as the office is to read it.
    struct PictureSource;
    // A picture the office read, with its own size when that was asked for.
    struct MeasuredPicture;

    // The file checked, and turned upright when its camera tag says so. Asks
    // nothing of the office.
    static PictureSource source(const QString& fileName,
                                const std::optional<PictureHeader>& header);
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

    // The page selected last (before any, the view's current page), as the
    // collection new shapes go into. Within run().
    css::uno::Reference<css::drawing::XShapes> chosenPageShapes();
    // Fails as a call would once the presentation or the office is lost;
    // asks nothing of the office.
    void throwIfLost();
    // The view and window of the document's controller, into m_office.
    void takeView();
    // Selects what selectShape chose while the document was unseen.
    void selectChosenShapes();

    // Runs office calls within the call limit; a lost presentation stays lost.
    template<typename F>
    auto run(F&& calls) -> decltype(calls());

    std::shared_ptr<UnoSession> m_session;
    std::chrono::milliseconds m_callLimit;
    QString m_lostText;
    bool m_viewsLocked = false;
    QString m_unseenName; // empty once finish() tried to give it its window
    std::unique_ptr<Office> m_office;
};
