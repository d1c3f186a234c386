/*
 * Presents an office process, reached through a UnoSession, as the presentation application,
 * running every office call through the session with the record's callLimit. PresentationsAdd
 * creates a presentation: hidden when a RevealGuard starts, otherwise in a window. It wraps the
 * presentation in an ImpressDocument whose views stay locked until the run ends. Calls made before
 * any presentation is added attach to the office's current presentation through
 * activePresentation. Sizes arrive in points and go to the document in hundredths of a millimetre.
 * finishPresentation settles the end state once, from ShowResult or else from the destructor, and
 * the destructor also ends an office this application started but never used.
 */
#include "impressapplication.h"

#include "impressdocument.h"
#include "impressshape.h"
#include "impressslide.h"
#include "officeconfiguration.h"
#include "presentationwindow.h"
#include "revealguard.h"
#include "unohelpers.h"
#include "unosession.h"
#include "unseenpresentation.h"

#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/theGlobalEventBroadcaster.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>

#include <utility>

#include "picture/orientation.h"
#include "picture/pictureheadercache.h"

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

ImpressApplication::ImpressApplication(std::shared_ptr<UnoSession> session,
                                       std::shared_ptr<ImpressServerRecord> record,
                                       QString pipeName,
                                       qint64 ownOffice)
  : m_session(std::move(session)), m_record(std::move(record)), m_pipeName(std::move(pipeName)),
    m_ownOffice(ownOffice)
{
}

ImpressApplication::~ImpressApplication()
{
    // However the run ended, the user gets the slides alone and a window that
    // follows again; also when the program is ending, which must not wait
    // long for that: given up, the guard shows what was built.
    finishPresentation(m_record->releaseLimit);
    // Only an office started for this application and never given a presentation is ended; an
    // office that was attached to, or that holds our presentation, keeps running.
    if (m_ownOffice != 0 && !m_presentationAdded)
        endUnusedOffice();
}

bool ImpressApplication::TurnsTaggedPicture(int orientation)
{
    // True for a tag that only turns the picture; a mirrored tag gives false, because the shape
    // can turn but not mirror.
    return !Orientation::fromTag(quint32(orientation)).mirrors();
}

void ImpressApplication::ShowResult()
{
    // The office makes the presentation's window now, which takes it a
    // while the first time.
    finishPresentation(m_record->callLimit);
}

void ImpressApplication::finishPresentation(std::chrono::milliseconds limit)
{
    // std::exchange marks the first real pass, so ShowResult followed by the destructor finishes
    // only once; without a presentation the flag stays unset.
    if (!m_presentation || std::exchange(m_presentationFinished, true))
        return;
    // The guard hears only when finish reports that nothing is left hidden; otherwise it keeps the
    // job of showing the presentation itself.
    if (m_presentation->finish(limit) && m_guard)
        m_guard->shown();
}

QString ImpressApplication::Name()
{
    // Reads the product name from the office's configuration rather than the document.
    return m_session->run(m_record->callLimit, [&] {
        return OfficeConfigurationText(
          m_session->context(), "/org.openoffice.Setup/Product", "ooName");
    });
}

void ImpressApplication::PresentationsAdd()
{
    // Built unseen, without any window, and shown when the run ends: a view
    // costs the office time for each step, more the more slides there are,
    // and its window would cover ours. Only with a guard that shows it should
    // this program die first.
    const QString name = unguessableName(QStringLiteral("varnello_unseen_"));
    // A null guard means none could start; then nothing may stay hidden, and the presentation gets
    // a window from the start.
    m_guard = RevealGuard::start(m_record->revealProgram, m_pipeName, name);
    // May turn false inside the call below, when the template forces a view.
    bool unseen = m_guard != nullptr;
    const Reference<css::frame::XModel> model = m_session->run(m_record->callLimit, [&] {
        if (unseen) {
            const Reference<css::frame::XModel> document =
              CreateUnseenPresentation(m_session->context(), name);
            // A default template of several slides: only a view puts new
            // slides in front of them, so this one is built in view.
            if (Reference<css::drawing::XDrawPagesSupplier>(document, UNO_QUERY_THROW)
                  ->getDrawPages()
                  ->getCount() != 1) {
                const Reference<css::frame::XFrame> frame =
                  AttachPresentationWindow(m_session->context(), document, name);
                ShowPresentationWindow(m_session->context(), frame);
                unseen = false;
            }
            return document;
        }
        // Without a guard the presentation comes from the Impress factory in a new frame, which
        // the office shows itself.
        const Reference<css::frame::XModel> document(
          css::frame::Desktop::create(m_session->context())
            ->loadComponentFromURL(ascii("private:factory/simpress"), ascii("_blank"), 0, {}),
          UNO_QUERY);
        if (!document.is())
            throw Automation::Error(QStringLiteral("LibreOffice did not create a presentation."));
        return document;
    });
    // Once a window exists, the guard has nothing left to reveal: it is told so and dropped, and
    // the document gets no hidden name, so it takes the view at once.
    if (!unseen && m_guard) {
        m_guard->shown();
        m_guard.reset();
    }
    // Set before the document is wrapped: the presentation already exists in the office, so even
    // if the wrapper throws, the destructor must not end that office.
    m_presentationAdded = true;
    m_presentation = std::make_shared<ImpressDocument>(
      m_session, m_record->callLimit, model, true, unseen ? name : QString());
    // Locked views spare the office redrawing for each step; finish unlocks them.
    m_presentation->lockViews();
}

void ImpressApplication::SetVisible(int value)
{
    // Without a presentation the office shows no window of its own.
    if (m_presentation)
        m_presentation->setVisible(value != Automation::msoFalse);
}

std::unique_ptr<Automation::Slide> ImpressApplication::SlidesAdd(int index, int layout)
{
    const std::shared_ptr<ImpressDocument> presentation = activePresentation();
    // In front of all others, or after the last one (Slides.Count + 1).
    const bool atEnd = index > 1 && index == presentation->slideCount() + 1;
    if ((index != 1 && !atEnd) || layout != Automation::ppLayoutBlank) {
        throw Automation::Error(
          QStringLiteral("Only blank slides in front of all others or after the last one can be "
                         "added (Index 1 or Slides.Count + 1, Layout %1); asked for Index %2, "
                         "Layout %3.")
            .arg(Automation::ppLayoutBlank)
            .arg(index)
            .arg(layout));
    }
    return std::make_unique<ImpressSlide>(presentation, presentation->addSlide(atEnd));
}

float ImpressApplication::SlideWidth()
{
    // The document measures in hundredths of a millimetre; callers see points.
    return toPoints(activePresentation()->slideSize().width());
}

float ImpressApplication::SlideHeight()
{
    return toPoints(activePresentation()->slideSize().height());
}

void ImpressApplication::SetSlideSize(float width, float height)
{
    // Zero or negative sides are refused before any office call.
    if (width <= 0 || height <= 0)
        throw Automation::Error(QStringLiteral("A slide of %1 x %2 points cannot be made.")
                                  .arg(double(width))
                                  .arg(double(height)));
    activePresentation()->setSlideSize(toHundredthMm(width), toHundredthMm(height));
}

void ImpressApplication::SetLoopUntilStopped(int value)
{
    activePresentation()->setEndless(value != Automation::msoFalse);
}

int ImpressApplication::SlidesCount()
{
    return activePresentation()->slideCount();
}

std::unique_ptr<Automation::Shape> ImpressApplication::AddPicture(const QString& fileName,
                                                                  int linkToFile,
                                                                  int saveWithDocument,
                                                                  float left,
                                                                  float top,
                                                                  float width,
                                                                  float height)
{
    // Only embedding is supported: linkToFile must be msoFalse and saveWithDocument anything else.
    if (linkToFile != Automation::msoFalse || saveWithDocument == Automation::msoFalse) {
        throw Automation::Error(
          QStringLiteral("Pictures can only be embedded; \"%1\" was not inserted.").arg(fileName));
    }
    const std::shared_ptr<ImpressDocument> presentation = activePresentation();
    // A header shared by the run is not read again; otherwise the file's header is read here.
    // Without a header the office reads the file at once.
    const std::optional<PictureHeader> header =
      m_headers ? m_headers->header(fileName) : ReadPictureHeader(fileName);
    return std::make_unique<ImpressShape>(presentation,
                                          presentation->addPicture(fileName,
                                                                   header,
                                                                   toHundredthMm(left),
                                                                   toHundredthMm(top),
                                                                   toHundredthMm(width),
                                                                   toHundredthMm(height)));
}

std::unique_ptr<Automation::Shape> ImpressApplication::AddTextbox(const QString& text,
                                                                  float left,
                                                                  float top,
                                                                  float width,
                                                                  float height,
                                                                  float fontSize)
{
    const std::shared_ptr<ImpressDocument> presentation = activePresentation();
    return std::make_unique<ImpressShape>(presentation,
                                          presentation->addTextbox(text,
                                                                   toHundredthMm(left),
                                                                   toHundredthMm(top),
                                                                   toHundredthMm(width),
                                                                   toHundredthMm(height),
                                                                   fontSize));
}

std::shared_ptr<ImpressDocument> ImpressApplication::activePresentation()
{
    // The first presentation found is kept, so later calls reuse the same document.
    if (m_presentation)
        return m_presentation;
    // Attached without adding one: the office's current presentation.
    const Reference<css::frame::XModel> model = m_session->run(m_record->callLimit, [&] {
        const Reference<css::lang::XServiceInfo> current(
          css::frame::Desktop::create(m_session->context())->getCurrentComponent(), UNO_QUERY);
        // The current component may be missing or another kind of document, such as a text.
        if (!current.is() ||
            !current->supportsService(ascii("com.sun.star.presentation.PresentationDocument")))
            throw Automation::Error(QStringLiteral("No presentation is open in LibreOffice."));
        return Reference<css::frame::XModel>(current, UNO_QUERY_THROW);
    });
    m_presentation =
      std::make_shared<ImpressDocument>(m_session, m_record->callLimit, model, false);
    return m_presentation;
}

void ImpressApplication::endUnusedOffice()
{
    try {
        // Runs under the short release limit, since it happens while the application is being
        // released.
        const bool ending = m_session->run(m_record->releaseLimit, [&] {
            const Reference<css::frame::XDesktop2> desktop =
              css::frame::Desktop::create(m_session->context());
            // Someone opened a document in it meanwhile, or another run builds
            // one unseen there: it is theirs now. Only this list holds both.
            if (css::frame::theGlobalEventBroadcaster::get(m_session->context())
                  ->createEnumeration()
                  ->hasMoreElements())
                return false;
            // terminate can be refused; then endingOffice stays unchanged and no connection waits
            // for this office.
            return bool(desktop->terminate());
        });
        if (ending)
            m_record->endingOffice = m_ownOffice;
    } catch (const Automation::Error&) {
        // The office went away by itself: also fine. A LostError is an Error.
        m_record->endingOffice = m_ownOffice;
    }
}
