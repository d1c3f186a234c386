/*
 * Reads back, over a UNO session to a running LibreOffice, the presentation the office made last:
 * its pages, shapes, view, stored file and single pictures, in the office's own units. Every read
 * goes through inspect, which connects on first use, finds the newest presentation document once,
 * caches both, and then runs the read inside the session under the configured call timeout.
 * findAgain and close drop the cached document so that the next read looks for the newest one
 * again. OfficePipe chooses the pipe, and SetDefaultPresentationTemplate stores a template and
 * points the office's new-presentation setting at it.
 */
#include "impressprobe.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>

#include <unistd.h>

#include "powerpoint/impress/impressserver.h"
#include "powerpoint/impress/officeprocess.h"
#include "powerpoint/impress/rememberedpipe.h"
#include "powerpoint/impress/unohelpers.h"
#include "powerpoint/impress/unosession.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XToolkitExperimental.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XNameReplace.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XDrawView.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/drawing/framework/ResourceId.hpp>
#include <com/sun/star/drawing/framework/XConfigurationController.hpp>
#include <com/sun/star/drawing/framework/XControllerManager.hpp>
#include <com/sun/star/drawing/framework/XResource.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/theGlobalEventBroadcaster.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/presentation/XPresentation.hpp>
#include <com/sun/star/presentation/XPresentationSupplier.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/util/XChangesBatch.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QUrl>

#include <algorithm>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::uno::UNO_SET_THROW;
using rtl::OUString;

namespace {

using Context = Reference<css::uno::XComponentContext>;
using Model = Reference<css::frame::XModel>;

// The presentation the office made last. The office lists every document it
// holds in the order they were made, with a window or built unseen without.
Model newestPresentation(const Context& context)
{
    // The documents come from theGlobalEventBroadcaster; each presentation found replaces the
    // previous one, so the last listed wins.
    const Reference<css::container::XEnumeration> documents(
      css::frame::theGlobalEventBroadcaster::get(context)->createEnumeration(), UNO_SET_THROW);
    Model newest;
    while (documents->hasMoreElements()) {
        try {
            // UNO_QUERY leaves components without service info as null instead of throwing.
            const Reference<css::lang::XServiceInfo> model(documents->nextElement(), UNO_QUERY);
            if (model.is() &&
                model->supportsService(ascii("com.sun.star.presentation.PresentationDocument")))
                newest.set(model, UNO_QUERY_THROW);
        } catch (const css::lang::DisposedException&) {
            // Closed while we looked.
        }
    }
    if (!newest.is())
        throw Automation::Error(QStringLiteral("No presentation is open in LibreOffice."));
    return newest;
}

Reference<css::drawing::XDrawPages> pagesOf(const Model& model)
{
    // Throws when the model supplies no draw pages or the pages come back null.
    return Reference<css::drawing::XDrawPages>(
      Reference<css::drawing::XDrawPagesSupplier>(model, UNO_QUERY_THROW)->getDrawPages(),
      UNO_SET_THROW);
}

bool isPicture(const Reference<css::uno::XInterface>& shape)
{
    return Reference<css::lang::XServiceInfo>(shape, UNO_QUERY_THROW)
      ->supportsService(ascii(graphicObjectShape));
}

bool isText(const Reference<css::uno::XInterface>& shape)
{
    return Reference<css::lang::XServiceInfo>(shape, UNO_QUERY_THROW)
      ->supportsService(ascii("com.sun.star.drawing.TextShape"));
}

// How far a shape turns what it holds, in 1/100 degree anticlockwise.
sal_Int32 rotateAngleOf(const Reference<css::drawing::XShape>& shape)
{
    // Stays 0 when the property holds no integer, so such a shape counts as unturned.
    sal_Int32 angle = 0;
    Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)
      ->getPropertyValue(ascii("RotateAngle")) >>= angle;
    return angle;
}

// A shape's place and size as the slide shows it, into a record of the
// probe. A turned shape's own place is a corner of it turned; its bounding
// box is where it shows (one unit larger each way, as the office counts it).
template<typename Record>
void readBox(const Reference<css::drawing::XShape>& shape, Record& record)
{
    // Only turned shapes use BoundRect, e.g. a turned shape with a BoundRect of 3001 by 2001 at
    // 100,200 reads as 3000 by 2000 at 100,200; unturned ones keep their position and size as set.
    if (rotateAngleOf(shape) != 0) {
        css::awt::Rectangle bounds;
        Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)
          ->getPropertyValue(ascii("BoundRect")) >>= bounds;
        record.left = bounds.X;
        record.top = bounds.Y;
        record.width = bounds.Width - 1;
        record.height = bounds.Height - 1;
        return;
    }
    const css::awt::Point position = shape->getPosition();
    const css::awt::Size size = shape->getSize();
    record.left = position.X;
    record.top = position.Y;
    record.width = size.Width;
    record.height = size.Height;
}

// A shape's description, which screen readers read; its title should say
// the same, and a different one shows in the text.
QString alternativeTextOf(const Reference<css::uno::XInterface>& shape)
{
    const Reference<css::beans::XPropertySet> properties(shape, UNO_QUERY_THROW);
    OUString description;
    OUString title;
    properties->getPropertyValue(ascii("Description")) >>= description;
    properties->getPropertyValue(ascii("Title")) >>= title;
    // Equal strings give the description alone, e.g. Logo; otherwise Logo (title: Brand).
    if (title == description)
        return toQString(description);
    return QStringLiteral("%1 (title: %2)").arg(toQString(description), toQString(title));
}

// An office colour, 0x00RRGGBB; -1 is the automatic colour.
QColor colorOf(const Any& value)
{
    // Stays -1 when the value holds no integer, which also reads as automatic.
    sal_Int32 rgb = -1;
    value >>= rgb;
    // An invalid QColor stands for automatic, so callers test isValid.
    return rgb < 0 ? QColor() : QColor::fromRgb(QRgb(rgb));
}

// A page's own solid background; none when it shows its master's.
QColor backgroundOf(const Reference<css::beans::XPropertySet>& page)
{
    // UNO_QUERY: a page without a Background of its own answers null and reads as showing its
    // master's.
    const Reference<css::beans::XPropertySet> background(
      page->getPropertyValue(ascii("Background")), UNO_QUERY);
    if (!background.is())
        return QColor();
    css::drawing::FillStyle style = css::drawing::FillStyle_NONE;
    background->getPropertyValue(ascii("FillStyle")) >>= style;
    // Only a solid fill gives a colour; any other fill style reads as none.
    return style == css::drawing::FillStyle_SOLID
             ? colorOf(background->getPropertyValue(ascii("FillColor")))
             : QColor();
}

// How a page advances in the slide show: after its time in seconds when it
// changes by itself (Change 1), else -1.
double advanceTimeOf(const Reference<css::beans::XPropertySet>& page)
{
    sal_Int32 change = 0;
    page->getPropertyValue(ascii("Change")) >>= change;
    // Any other mode gives -1, whatever duration is set.
    if (change != 1)
        return -1;
    double seconds = 0;
    page->getPropertyValue(ascii("HighResDuration")) >>= seconds;
    return seconds;
}

// A text box as the office holds it: its text, its box, its characters'
// size and its paragraphs' alignment.
TextRecord textOf(const Reference<css::drawing::XShape>& shape)
{
    TextRecord text;
    const Reference<css::text::XText> content(shape, UNO_QUERY_THROW);
    text.text = toQString(content->getString());
    readBox(shape, text);
    // As the whole text shows it, whether it has them from the box or of
    // its own.
    const Reference<css::text::XTextCursor> whole =
      content->createTextCursorByRange(Reference<css::text::XTextRange>(content, UNO_QUERY_THROW));
    const Reference<css::beans::XPropertySet> attributes(whole, UNO_QUERY_THROW);
    float points = 0;
    attributes->getPropertyValue(ascii("CharHeight")) >>= points;
    text.fontSize = points;
    // Stays -1 when ParaAdjust holds no value, and centred is then false.
    sal_Int16 adjust = -1;
    attributes->getPropertyValue(ascii("ParaAdjust")) >>= adjust;
    text.centred = adjust == sal_Int16(css::style::ParagraphAdjust_CENTER);
    text.color = colorOf(attributes->getPropertyValue(ascii("CharColor")));
    return text;
}

QString nameOf(const Reference<css::uno::XInterface>& shape)
{
    OUString name;
    Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)->getPropertyValue(ascii("Name")) >>=
      name;
    return toQString(name);
}

int pageIndex(const Reference<css::uno::XInterface>& page)
{
    sal_Int16 number = 0;
    Reference<css::beans::XPropertySet>(page, UNO_QUERY_THROW)
      ->getPropertyValue(ascii("Number")) >>= number;
    // Number counts from 1; the records count from 0, so the first page is 0.
    return number - 1;
}

} // namespace

struct ImpressProbe::Presentation
{
    std::chrono::milliseconds limit;
    std::shared_ptr<UnoSession> session;
    Model model;
};

// With no pipeName and uid 1000 the prefix is varnello_1000_.
QString OfficePipe(const ImpressOptions& options)
{
    // Fresh names begin with the usual name, or with one per user.
    const QString prefix =
      (options.pipeName.isEmpty() ? QStringLiteral("varnello_%1").arg(::getuid())
                                  : options.pipeName) +
      QLatin1Char('_');
    const QString remembered = RememberedPipe::read(options.runtimeFolder, prefix);
    // A remembered pipe is used only while pipeListener reports a listener on it; otherwise the
    // configured name is returned, even when it is empty.
    if (!remembered.isEmpty() && OfficeProcess::pipeListener(remembered) != 0)
        return remembered;
    return options.pipeName;
}

ImpressProbe::ImpressProbe(const ImpressServer& server) : m_server(server) {}

ImpressProbe::~ImpressProbe() = default;

template<typename F>
auto ImpressProbe::inspect(F&& reads)
{
    // A failed connect throws before anything is cached, so the next call tries to connect again.
    if (!m_presentation) {
        auto found = std::make_unique<Presentation>();
        found->limit = std::chrono::milliseconds(m_server.options().callTimeoutMs);
        const QString pipe = OfficePipe(m_server.options());
        found->session = UnoSession::connect(pipe, found->limit);
        if (!found->session)
            throw Automation::Error(
              QStringLiteral("No LibreOffice listens on the pipe %1.").arg(pipe));
        m_presentation = std::move(found);
    }
    // The model is cached apart from the session, so findAgain can drop it while the connection is
    // reused.
    if (!m_presentation->model.is()) {
        Presentation& found = *m_presentation;
        found.model = found.session->run(
          found.limit, [&] { return newestPresentation(found.session->context()); });
    }
    const Presentation& presentation = *m_presentation;
    // The read runs inside the session under the same limit as the lookup, and its result is
    // returned as is.
    return presentation.session->run(presentation.limit, [&] {
        return reads(presentation.session->context(), presentation.model);
    });
}

QList<SlideRecord> ImpressProbe::slides()
{
    return inspect([](const Context&, const Model& model) {
        QList<SlideRecord> slides;
        const Reference<css::drawing::XDrawPages> pages = pagesOf(model);
        // Pages in index order and shapes in each page's order; shapes that are neither text nor
        // picture are skipped.
        for (sal_Int32 p = 0; p < pages->getCount(); ++p) {
            const Reference<css::drawing::XShapes> page(pages->getByIndex(p), UNO_QUERY_THROW);
            const Reference<css::beans::XPropertySet> pageProperties(page, UNO_QUERY_THROW);
            SlideRecord slide;
            sal_Int32 width = 0;
            sal_Int32 height = 0;
            pageProperties->getPropertyValue(ascii("Width")) >>= width;
            pageProperties->getPropertyValue(ascii("Height")) >>= height;
            slide.size = QSize(width, height);
            slide.advanceTime = advanceTimeOf(pageProperties);
            slide.background = backgroundOf(pageProperties);
            for (sal_Int32 s = 0; s < page->getCount(); ++s) {
                const Reference<css::drawing::XShape> shape(page->getByIndex(s), UNO_QUERY_THROW);
                // Text is tested first, so a shape supporting both services goes only into texts.
                if (isText(shape)) {
                    slide.texts.append(textOf(shape));
                    continue;
                }
                if (!isPicture(shape))
                    continue;
                PictureRecord picture;
                // The record's fileName is the shape's Name property, not a path.
                picture.fileName = nameOf(shape);
                readBox(shape, picture);
                Reference<css::beans::XPropertySet> graphic;
                Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)
                  ->getPropertyValue(ascii("Graphic")) >>= graphic;
                // Defaults to linked, so a picture whose Graphic yields no property set reads as
                // not embedded.
                bool linked = true;
                if (graphic.is())
                    graphic->getPropertyValue(ascii("Linked")) >>= linked;
                picture.embedded = !linked;
                picture.alternativeText = alternativeTextOf(shape);
                slide.pictures.append(picture);
            }
            slides.append(slide);
        }
        return slides;
    });
}

QSize ImpressProbe::slideSize()
{
    return inspect([](const Context&, const Model& model) {
        // Every page of a presentation has the presentation's slide size.
        const Reference<css::beans::XPropertySet> page(pagesOf(model)->getByIndex(0),
                                                       UNO_QUERY_THROW);
        // Only page 0 is read; on a presentation without pages getByIndex(0) throws.
        sal_Int32 width = 0;
        sal_Int32 height = 0;
        page->getPropertyValue(ascii("Width")) >>= width;
        page->getPropertyValue(ascii("Height")) >>= height;
        return QSize(width, height);
    });
}

bool ImpressProbe::loopsUntilStopped()
{
    return inspect([](const Context&, const Model& model) {
        const Reference<css::beans::XPropertySet> show(
          Reference<css::presentation::XPresentationSupplier>(model, UNO_QUERY_THROW)
            ->getPresentation(),
          UNO_QUERY_THROW);
        bool endless = false;
        show->getPropertyValue(ascii("IsEndless")) >>= endless;
        return endless;
    });
}

ViewRecord ImpressProbe::view()
{
    return inspect([](const Context& context, const Model& model) {
        ViewRecord view;
        // Built unseen, a presentation has no view until it shows.
        const Reference<css::frame::XController> controller = model->getCurrentController();
        // Without a controller the record keeps hasWindow false and its other defaults.
        if (!controller.is())
            return view;
        view.hasWindow = true;
        const Reference<css::drawing::XDrawPage> current =
          Reference<css::drawing::XDrawView>(controller, UNO_QUERY_THROW)->getCurrentPage();
        if (current.is())
            view.currentPage = pageIndex(current);
        const Any selection =
          Reference<css::view::XSelectionSupplier>(controller, UNO_QUERY_THROW)->getSelection();
        // The selection is either a collection of shapes or a single shape; both queries are tried
        // and the collection is used when it answers.
        const Reference<css::drawing::XShapes> shapes(selection, UNO_QUERY);
        const Reference<css::drawing::XShape> shape(selection, UNO_QUERY);
        if (shapes.is()) {
            for (sal_Int32 i = 0; i < shapes->getCount(); ++i)
                view.selected.append(
                  nameOf(Reference<css::uno::XInterface>(shapes->getByIndex(i), UNO_QUERY)));
        } else if (shape.is()) {
            view.selected.append(nameOf(shape));
        }
        // The slide pane answers with the pages selected in it.
        const Reference<css::drawing::framework::XConfigurationController> configuration(
          Reference<css::drawing::framework::XControllerManager>(controller, UNO_QUERY_THROW)
            ->getConfigurationController(),
          UNO_SET_THROW);
        // UNO_QUERY: when the slide pane gives no resource, selectedSlides stays empty.
        const Reference<css::view::XSelectionSupplier> slidePane(
          configuration->getResource(css::drawing::framework::ResourceId::createWithAnchorURL(
            context,
            ascii("private:resource/view/SlideSorter"),
            ascii("private:resource/pane/LeftImpressPane"))),
          UNO_QUERY);
        Sequence<Reference<css::uno::XInterface>> slides;
        if (slidePane.is())
            slidePane->getSelection() >>= slides;
        for (const Reference<css::uno::XInterface>& slide : std::as_const(slides))
            view.selectedSlides.append(pageIndex(slide));
        // Sorted so the result does not depend on the order the pane lists its pages in.
        std::sort(view.selectedSlides.begin(), view.selectedSlides.end());
        const Reference<css::frame::XFrame> frame(controller->getFrame(), UNO_SET_THROW);
        const Reference<css::awt::XWindow2> window(frame->getContainerWindow(), UNO_QUERY_THROW);
        view.windowShown = window->isVisible();
        view.frameName = toQString(frame->getName());
        return view;
    });
}

bool ImpressProbe::viewsLocked()
{
    return inspect(
      [](const Context&, const Model& model) { return bool(model->hasControllersLocked()); });
}

void ImpressProbe::findAgain()
{
    // The session is kept; only the document is looked up again on the next inspect.
    if (m_presentation)
        m_presentation->model.clear();
}

void ImpressProbe::waitUntilIdle()
{
    inspect([](const Context& context, const Model&) {
        // Runs through inspect, so it also needs a connection and an open presentation, though it
        // ignores the model.
        Reference<css::awt::XToolkitExperimental>(css::awt::Toolkit::create(context),
                                                  UNO_QUERY_THROW)
          ->processEventsToIdle();
    });
}

void ImpressProbe::close()
{
    inspect([](const Context&, const Model& model) {
        Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
    });
    // The cached model would point at the closed document, so it is dropped and the next read
    // finds the newest one.
    findAgain();
}

QByteArray ImpressProbe::stored()
{
    // The folder and the file in it are removed when `folder` goes out of scope, after the bytes
    // have been read.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw Automation::Error(QStringLiteral("No temporary folder for the stored presentation."));
    const QString path = folder.filePath(QStringLiteral("stored.odp"));
    inspect([&](const Context&, const Model& model) {
        // The impress8 filter stores ODP whatever format the model was loaded from.
        const css::beans::PropertyValue filter =
          propertyValue("FilterName", Any(ascii("impress8")));
        Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)
          ->storeToURL(toOUString(QUrl::fromLocalFile(path).toString()),
                       Sequence<css::beans::PropertyValue>(&filter, 1));
    });
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Automation::Error(QStringLiteral("The office stored no presentation."));
    return file.readAll();
}

void ImpressProbe::savePicture(int page, int picture, const QString& pngPath)
{
    inspect([&](const Context& context, const Model& model) {
        const Reference<css::drawing::XShapes> shapes(pagesOf(model)->getByIndex(page),
                                                      UNO_QUERY_THROW);
        int seen = 0;
        for (sal_Int32 s = 0; s < shapes->getCount(); ++s) {
            const Reference<css::uno::XInterface> shape(shapes->getByIndex(s), UNO_QUERY_THROW);
            // Only pictures advance `seen`, e.g. for picture 1 on a page of text, picture, picture
            // the first picture is skipped with seen 0 and the second is saved with seen 1.
            if (!isPicture(shape) || seen++ != picture)
                continue;
            Reference<css::graphic::XGraphic> graphic;
            Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)
              ->getPropertyValue(ascii("Graphic")) >>= graphic;
            const css::beans::PropertyValue target[] = {
                propertyValue("URL", Any(toOUString(QUrl::fromLocalFile(pngPath).toString()))),
                propertyValue("MimeType", Any(ascii("image/png"))),
            };
            css::graphic::GraphicProvider::create(context)->storeGraphic(
              graphic, Sequence<css::beans::PropertyValue>(target, 2));
            // Turned as the shape shows it.
            const sal_Int32 angle =
              rotateAngleOf(Reference<css::drawing::XShape>(shape, UNO_QUERY_THROW));
            // RotateAngle turns anticlockwise in 1/100 degree, QTransform::rotate clockwise in
            // degrees on screen, hence the sign: 9000 turns the image by -90.
            if (angle != 0) {
                const QImage held(pngPath);
                held.transformed(QTransform().rotate(-angle / 100.0)).save(pngPath, "PNG");
            }
            return;
        }
        // Reached only when the loop ends, so seen is the number of pictures on the page, e.g.
        // asking for picture 2 on a page with two pictures reports it has 2.
        throw Automation::Error(
          QStringLiteral("No picture %1 on page %2: it has %3.").arg(picture).arg(page).arg(seen));
    });
}

void SetDefaultPresentationTemplate(const ImpressServer& server,
                                    const QString& path,
                                    QSize slideSize,
                                    int slides)
{
    const std::chrono::milliseconds limit(server.options().callTimeoutMs);
    const QString pipe = OfficePipe(server.options());
    const std::shared_ptr<UnoSession> session = UnoSession::connect(pipe, limit);
    if (!session)
        throw Automation::Error(QStringLiteral("No LibreOffice listens on the pipe %1.").arg(pipe));
    session->run(limit, [&] {
        const Context context = session->context();
        OUString url;
        // An empty path stores no template and sets the setting to an empty URL.
        if (!path.isEmpty()) {
            const css::beans::PropertyValue hidden = propertyValue("Hidden", Any(true));
            const Model document(css::frame::Desktop::create(context)->loadComponentFromURL(
                                   ascii("private:factory/simpress"),
                                   ascii("_blank"),
                                   0,
                                   Sequence<css::beans::PropertyValue>(&hidden, 1)),
                                 UNO_QUERY_THROW);
            const Reference<css::drawing::XDrawPages> pages = pagesOf(document);
            // Pages are added until the count reaches `slides`; when the document already has that
            // many or more, none are added or removed.
            while (pages->getCount() < slides)
                pages->insertNewByIndex(pages->getCount() - 1);
            // Only the first page is sized; per slideSize above, every page of a presentation
            // shares its slide size.
            const Reference<css::beans::XPropertySet> first(pages->getByIndex(0), UNO_QUERY_THROW);
            first->setPropertyValue(ascii("Width"), Any(sal_Int32(slideSize.width())));
            first->setPropertyValue(ascii("Height"), Any(sal_Int32(slideSize.height())));
            url = toOUString(QUrl::fromLocalFile(path).toString());
            const css::beans::PropertyValue filter =
              propertyValue("FilterName", Any(ascii("impress8_template")));
            Reference<css::frame::XStorable>(document, UNO_QUERY_THROW)
              ->storeToURL(url, Sequence<css::beans::PropertyValue>(&filter, 1));
            // Closed once stored, so the hidden document does not stay open, where
            // newestPresentation could pick it.
            Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
        }
        // The setting lives under the presentation factory's node and is changed through an update
        // access; commitChanges makes the new template URL take effect.
        const Any nodeArgument(
          propertyValue("nodepath",
                        Any(ascii("/org.openoffice.Setup/Office/Factories/"
                                  "com.sun.star.presentation.PresentationDocument"))));
        const Reference<css::container::XNameReplace> settings(
          css::configuration::theDefaultProvider::get(context)->createInstanceWithArguments(
            ascii("com.sun.star.configuration.ConfigurationUpdateAccess"),
            Sequence<Any>(&nodeArgument, 1)),
          UNO_QUERY_THROW);
        settings->replaceByName(ascii("ooSetupFactoryTemplateFile"), Any(url));
        Reference<css::util::XChangesBatch>(settings, UNO_QUERY_THROW)->commitChanges();
    });
}
