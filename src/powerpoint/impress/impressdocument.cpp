#include "impressdocument.h"

#include "presentationwindow.h"
#include "unohelpers.h"
#include "unosession.h"
#include "unseenpresentation.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/ShapeCollection.hpp>
#include <com/sun/star/drawing/TextFitToSizeType.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XDrawView.hpp>
#include <com/sun/star/drawing/XMasterPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/WrappedTargetException.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/presentation/XPresentation.hpp>
#include <com/sun/star/presentation/XPresentationSupplier.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QFileInfo>

#include <cmath>
#include <optional>
#include <sys/stat.h>

#include "platform/filenamerules.h"

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::uno::UNO_SET_THROW;
using rtl::OUString;

namespace {

// The page layout without any placeholder ("Blank Slide").
constexpr sal_Int16 blankLayout = 20;
// Pictures that store no resolution are shown at the screen's 96 dots per
// inch, 2540 hundredths of a millimetre per inch.
constexpr double hundredthMmPerPixel = hundredthMmPerInch / 96.0;

sal_Int32 pageNumber(const Reference<css::drawing::XDrawPage>& page)
{
    sal_Int16 number = 0;
    Reference<css::beans::XPropertySet>(page, UNO_QUERY_THROW)
      ->getPropertyValue(ascii("Number")) >>= number;
    return number;
}

// The size to give a picture: its own size when both requested sides are
// negative, else the requested sides, a missing one in proportion.
css::awt::Size pictureSize(css::awt::Size own, int width, int height)
{
    if (width >= 0 && height >= 0)
        return { width, height };
    if (width >= 0 && own.Width > 0)
        return { width,
                 static_cast<sal_Int32>(std::lround(double(own.Height) * width / own.Width)) };
    if (height >= 0 && own.Height > 0)
        return { static_cast<sal_Int32>(std::lround(double(own.Width) * height / own.Height)),
                 height };
    return own;
}

// A graphic's or a file's own size: from its resolution, at 96 dots per inch
// when it states none.
css::awt::Size ownSizeOf(const Reference<css::beans::XPropertySet>& picture)
{
    css::awt::Size own;
    picture->getPropertyValue(ascii("Size100thMM")) >>= own;
    if (own.Width <= 0 || own.Height <= 0) {
        css::awt::Size pixels;
        picture->getPropertyValue(ascii("SizePixel")) >>= pixels;
        own.Width = static_cast<sal_Int32>(std::lround(pixels.Width * hundredthMmPerPixel));
        own.Height = static_cast<sal_Int32>(std::lround(pixels.Height * hundredthMmPerPixel));
    }
    return own;
}

} // namespace

struct ImpressDocument::Office
{
    Reference<css::frame::XModel> model;
    Reference<css::drawing::XDrawPages> pages;
    Reference<css::drawing::XDrawPage> anchor;
    // The page selected last: pictures go there without asking the view.
    Reference<css::drawing::XDrawPage> chosenPage;
    // What selectShape selected last, chosen again once the run ends.
    Any lastSelection;
    // What selectShape chose in an unseen document, selected once it shows.
    std::vector<Reference<css::drawing::XShape>> chosenShapes;
    Reference<css::lang::XMultiServiceFactory> factory;
    Reference<css::drawing::XDrawView> view;
    Reference<css::view::XSelectionSupplier> selection;
    Reference<css::frame::XFrame> frame;
    Reference<css::frame::XDispatchHelper> dispatcher;
    Reference<css::graphic::XGraphicProvider> graphics;
};

template<typename F>
auto ImpressDocument::run(F&& calls) -> decltype(calls())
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

void ImpressDocument::throwIfLost()
{
    if (!m_lostText.isEmpty())
        throw Automation::LostError(m_lostText);
    try {
        m_session->throwIfLost();
    } catch (const Automation::LostError& e) {
        m_lostText = e.description();
        throw;
    }
}

ImpressDocument::ImpressDocument(std::shared_ptr<UnoSession> session,
                                 std::chrono::milliseconds callLimit,
                                 const Reference<css::frame::XModel>& model,
                                 bool anchored,
                                 const QString& unseenName)
  : m_session(std::move(session)), m_callLimit(callLimit), m_unseenName(unseenName),
    m_office(std::make_unique<Office>())
{
    m_office->model = model;
    run([&] {
        m_office->pages.set(
          Reference<css::drawing::XDrawPagesSupplier>(m_office->model, UNO_QUERY_THROW)
            ->getDrawPages(),
          UNO_SET_THROW);
        if (anchored && m_office->pages->getCount() == 1)
            m_office->anchor.set(m_office->pages->getByIndex(0), UNO_QUERY_THROW);
        m_office->factory.set(m_office->model, UNO_QUERY_THROW);
        if (m_unseenName.isEmpty())
            takeView();
        m_office->dispatcher = css::frame::DispatchHelper::create(m_session->context());
        m_office->graphics = css::graphic::GraphicProvider::create(m_session->context());
    });
}

void ImpressDocument::takeView()
{
    const Reference<css::frame::XController> controller(m_office->model->getCurrentController(),
                                                        UNO_SET_THROW);
    m_office->view.set(controller, UNO_QUERY_THROW);
    m_office->selection.set(controller, UNO_QUERY_THROW);
    m_office->frame.set(controller->getFrame(), UNO_SET_THROW);
}

ImpressDocument::~ImpressDocument() = default;

Reference<css::drawing::XDrawPage> ImpressDocument::addSlide(bool atEnd)
{
    return run([&] {
        // The API inserts after the given page. While the page a new document
        // starts with stays in front as an anchor, the new page lands in front
        // of all of ours; elsewhere only the view's command moves it there,
        // at a cost that grows with the page count. After the last page it
        // lands by itself, and faster.
        const sal_Int32 after = atEnd ? m_office->pages->getCount() - 1 : 0;
        Reference<css::drawing::XDrawPage> page(m_office->pages->insertNewByIndex(after),
                                                UNO_SET_THROW);
        // Setting a layout, even the one the page has, costs time growing with
        // the page count; pages made here are normally blank already. Both
        // values come in one call: every call is a round trip to the office.
        const Reference<css::beans::XMultiPropertySet> properties(page, UNO_QUERY_THROW);
        const OUString names[] = { ascii("Layout"), ascii("Number") };
        const Sequence<Any> values = properties->getPropertyValues(Sequence<OUString>(names, 2));
        sal_Int16 layout = -1;
        sal_Int16 number = 0;
        if (values.getLength() == 2) {
            values[0] >>= layout;
            values[1] >>= number;
        }
        if (layout != blankLayout) {
            const Any blank(blankLayout);
            properties->setPropertyValues(Sequence<OUString>(names, 1), Sequence<Any>(&blank, 1));
        }
        if (atEnd) {
            if (number != m_office->pages->getCount())
                throw Automation::Error(
                  QStringLiteral("LibreOffice did not put the new slide after the others."));
        } else if (number != (m_office->anchor.is() ? 2 : 1)) {
            // Only a view moves pages; an unseen document keeps its anchor.
            if (!m_office->view.is())
                throw Automation::Error(
                  QStringLiteral("LibreOffice did not put the new slide in front of the others."));
            m_office->view->setCurrentPage(page);
            m_office->dispatcher->executeDispatch(
              Reference<css::frame::XDispatchProvider>(m_office->frame, UNO_QUERY_THROW),
              ascii(".uno:MovePageFirst"),
              OUString(),
              0,
              {});
            if (pageNumber(page) != 1)
                throw Automation::Error(
                  QStringLiteral("LibreOffice did not put the new slide in front of the others."));
        }
        return page;
    });
}

QSize ImpressDocument::slideSize()
{
    return run([&] {
        // Every page of a presentation has the presentation's slide size.
        const Reference<css::beans::XPropertySet> page(m_office->pages->getByIndex(0),
                                                       UNO_QUERY_THROW);
        sal_Int32 width = 0;
        sal_Int32 height = 0;
        page->getPropertyValue(ascii("Width")) >>= width;
        page->getPropertyValue(ascii("Height")) >>= height;
        return QSize(width, height);
    });
}

void ImpressDocument::setSlideSize(int width, int height)
{
    run([&] {
        // The office resizes all pages of a kind when one changes; each is
        // asked anyway, so no page of another kind keeps the old size. A
        // page that has the size already costs only the call.
        const OUString names[] = { ascii("Height"), ascii("Width") };
        const Any values[] = { Any(sal_Int32(height)), Any(sal_Int32(width)) };
        const Reference<css::drawing::XDrawPages> kinds[] = {
            m_office->pages,
            Reference<css::drawing::XMasterPagesSupplier>(m_office->model, UNO_QUERY_THROW)
              ->getMasterPages(),
        };
        for (const Reference<css::drawing::XDrawPages>& pages : kinds) {
            for (sal_Int32 i = 0; pages.is() && i < pages->getCount(); ++i)
                Reference<css::beans::XMultiPropertySet>(pages->getByIndex(i), UNO_QUERY_THROW)
                  ->setPropertyValues(Sequence<OUString>(names, 2), Sequence<Any>(values, 2));
        }
    });
}

int ImpressDocument::slideCount()
{
    return run([&] { return int(m_office->pages->getCount()) - (m_office->anchor.is() ? 1 : 0); });
}

void ImpressDocument::setEndless(bool endless)
{
    run([&] {
        // The slide show's settings take one property at a time.
        const Reference<css::beans::XPropertySet> show(
          Reference<css::presentation::XPresentationSupplier>(m_office->model, UNO_QUERY_THROW)
            ->getPresentation(),
          UNO_QUERY_THROW);
        show->setPropertyValue(ascii("IsEndless"), Any(endless));
        // No pause screen between the rounds.
        show->setPropertyValue(ascii("Pause"), Any(sal_Int32(0)));
    });
}

void ImpressDocument::setAutomaticChange(const Reference<css::drawing::XDrawPage>& page,
                                         double seconds)
{
    run([&] {
        // Change 1: the page goes on by itself. Duration holds whole
        // seconds only; HighResDuration, set after it, the exact time.
        const OUString names[] = { ascii("Change"), ascii("Duration"), ascii("HighResDuration") };
        const Any values[] = { Any(sal_Int32(1)),
                               Any(sal_Int32(std::lround(seconds))),
                               Any(seconds) };
        Reference<css::beans::XMultiPropertySet>(page, UNO_QUERY_THROW)
          ->setPropertyValues(Sequence<OUString>(names, 3), Sequence<Any>(values, 3));
    });
}

void ImpressDocument::setBackground(const Reference<css::drawing::XDrawPage>& page, sal_Int32 rgb)
{
    run([&] {
        // A background takes one property at a time.
        const Reference<css::beans::XPropertySet> background(
          m_office->factory->createInstance(ascii("com.sun.star.drawing.Background")),
          UNO_QUERY_THROW);
        background->setPropertyValue(ascii("FillStyle"), Any(css::drawing::FillStyle_SOLID));
        background->setPropertyValue(ascii("FillColor"), Any(rgb));
        Reference<css::beans::XPropertySet>(page, UNO_QUERY_THROW)
          ->setPropertyValue(ascii("Background"), Any(background));
    });
}

void ImpressDocument::selectPage(const Reference<css::drawing::XDrawPage>& page)
{
    // Every step of a view costs the office time; an unseen document's view
    // takes only the last page, when it shows.
    if (!m_office->view.is())
        throwIfLost();
    else
        run([&] { m_office->view->setCurrentPage(page); });
    m_office->chosenPage = page;
}

struct ImpressDocument::PictureSource
{
    QString unreadable;      // what a file the office cannot read is told with
    OUString url;            // the file, by its own bytes
    QByteArray upright;      // the picture turned upright; empty when it goes in as stored
    bool swapsSides = false; // turned a quarter: the file's sides are the other way round
    int rotateAngle = 0;     // the shape turns the stored picture, 1/100 degree anticlockwise
    bool lazy = false;       // the office may keep the bytes and decode them when drawn
};

struct ImpressDocument::MeasuredPicture
{
    Reference<css::graphic::XGraphic> graphic;
    css::awt::Size own;  // 1/100 mm, when asked for; as shown
    int rotateAngle = 0; // as PictureSource
};

Reference<css::drawing::XShape> ImpressDocument::addPicture(
  const QString& fileName,
  const std::optional<PictureHeader>& header,
  int left,
  int top,
  int width,
  int height)
{
    const PictureSource picture = source(fileName, header);
    return run([&] {
        // The picture's own size is asked for only when a side is missing.
        return place(measure(picture, width < 0 || height < 0), fileName, left, top, width, height);
    });
}

ImpressDocument::PictureSource ImpressDocument::source(const QString& fileName,
                                                       const std::optional<PictureHeader>& header)
{
    // The path's own bytes: a POSIX name need not be valid UTF-8.
    const QByteArray nativePath = EncodeFileName(QFileInfo(fileName).absoluteFilePath());
    struct stat status = {};
    if (::stat(nativePath.constData(), &status) != 0)
        throw Automation::Error(
          QStringLiteral("The picture file \"%1\" was not found.").arg(fileName));
    if (!S_ISREG(status.st_mode))
        throw Automation::Error(QStringLiteral("\"%1\" is not a picture file.").arg(fileName));
    PictureSource source;
    source.unreadable =
      QStringLiteral("The file \"%1\" is not a picture that LibreOffice can read.").arg(fileName);
    const QByteArray fileUrl = QByteArrayLiteral("file://") + nativePath.toPercentEncoding("/");
    source.url =
      OUString(fileUrl.constData(), sal_Int32(fileUrl.size()), RTL_TEXTENCODING_ASCII_US);

    // The office's import ignores the camera's Orientation tag, and its API
    // offers no way to turn a graphic; so the shape turns a tagged picture,
    // which costs the office nothing, and a mirrored one (which a shape
    // cannot show) goes in turned here. Either takes the size the office
    // gives the file, turned as well.
    // Read lazily, the office takes a file whose header looks right and
    // finds its body broken only when drawing it; a file whose header we
    // cannot read ourselves is read at once, so the office says what it is.
    source.lazy = header.has_value();
    if (header && !header->orientation.isUpright() && !header->orientation.mirrors()) {
        source.rotateAngle = (360 - header->orientation.clockwiseDegrees()) * 100;
        source.swapsSides = header->swapsSides();
    } else if (header && !header->orientation.isUpright()) {
        source.upright = UprightPictureFile(fileName, header->orientation);
        source.swapsSides = !source.upright.isEmpty() && header->swapsSides();
    }
    return source;
}

ImpressDocument::MeasuredPicture ImpressDocument::measure(const PictureSource& source, bool ownSize)
{
    const css::beans::PropertyValue from =
      source.upright.isEmpty()
        ? propertyValue("URL", Any(source.url))
        : propertyValue(
            "InputStream",
            Any(css::io::SequenceInputStream::createStreamFromSequence(
              m_session->context(),
              Sequence<sal_Int8>(reinterpret_cast<const sal_Int8*>(source.upright.constData()),
                                 sal_Int32(source.upright.size())))));
    // Read lazily, the office keeps the file's bytes now and decodes them
    // only when the picture is first drawn, most of its time per picture.
    const css::beans::PropertyValue query[] = { from, propertyValue("LazyRead", Any(source.lazy)) };
    MeasuredPicture picture;
    Reference<css::beans::XPropertySet> measured;
    css::awt::Size pixels{ 1, 1 };
    try {
        picture.graphic =
          m_office->graphics->queryGraphic(Sequence<css::beans::PropertyValue>(query, 2));
        // Its header read, a picture has pixels; read lazily, a file that
        // only begins like a picture has none (read at once, it gives no
        // graphic at all).
        if (picture.graphic.is() && source.lazy)
            Reference<css::beans::XPropertySet>(picture.graphic, UNO_QUERY_THROW)
              ->getPropertyValue(ascii("SizePixel")) >>= pixels;
        if (!source.upright.isEmpty() && ownSize) {
            const css::beans::PropertyValue file = propertyValue("URL", Any(source.url));
            measured = m_office->graphics->queryGraphicDescriptor(
              Sequence<css::beans::PropertyValue>(&file, 1));
        }
    } catch (const css::io::IOException& e) {
        throw Automation::Error(source.unreadable + QLatin1Char(' ') + toQString(e.Message));
    } catch (const css::lang::IllegalArgumentException& e) {
        throw Automation::Error(source.unreadable + QLatin1Char(' ') + toQString(e.Message));
    } catch (const css::lang::WrappedTargetException& e) {
        throw Automation::Error(source.unreadable + QLatin1Char(' ') + toQString(e.Message));
    }
    // The provider answers a file it cannot read with nothing at all.
    if (!picture.graphic.is() || pixels.Width <= 0 || pixels.Height <= 0)
        throw Automation::Error(source.unreadable);
    if (ownSize) {
        if (!measured.is())
            measured.set(picture.graphic, UNO_QUERY_THROW);
        picture.own = ownSizeOf(measured);
        if (source.swapsSides)
            picture.own = { picture.own.Height, picture.own.Width };
    }
    picture.rotateAngle = source.rotateAngle;
    return picture;
}

Reference<css::drawing::XShape> ImpressDocument::place(const MeasuredPicture& picture,
                                                       const QString& fileName,
                                                       int left,
                                                       int top,
                                                       int width,
                                                       int height)
{
    const Reference<css::drawing::XShapes> page = chosenPageShapes();
    const Reference<css::drawing::XShape> shape(
      m_office->factory->createInstance(ascii(graphicObjectShape)), UNO_QUERY_THROW);
    const css::awt::Size shown = pictureSize(picture.own, width, height);
    // A turned shape holds the picture as stored and turns about its centre:
    // turned a quarter, its sides are the other way round about the same
    // centre.
    const bool quarter = picture.rotateAngle % 18000 != 0;
    const css::awt::Size size = quarter ? css::awt::Size{ shown.Height, shown.Width } : shown;
    shape->setPosition(
      { left + (shown.Width - size.Width) / 2, top + (shown.Height - size.Height) / 2 });
    shape->setSize(size);
    page->add(shape);
    // Setting the graphic itself, not a URL, embeds the picture. The
    // office's texts are Unicode: bytes of a name that are not UTF-8 show
    // as replacement characters.
    const QString name = QString::fromUtf8(EncodeFileName(QFileInfo(fileName).fileName()));
    // The name goes first: named after it has its graphic, the shape
    // decodes a graphic that was read lazily at once.
    const OUString names[] = { ascii("Name"), ascii("Graphic"), ascii("RotateAngle") };
    const Any values[] = { Any(toOUString(name)),
                           Any(picture.graphic),
                           Any(sal_Int32(picture.rotateAngle)) };
    const sal_Int32 count = picture.rotateAngle != 0 ? 3 : 2;
    Reference<css::beans::XMultiPropertySet>(shape, UNO_QUERY_THROW)
      ->setPropertyValues(Sequence<OUString>(names, count), Sequence<Any>(values, count));
    return shape;
}

Reference<css::drawing::XShapes> ImpressDocument::chosenPageShapes()
{
    // A page is a shape collection: no need to ask the office for that. An
    // unseen document would show its first page.
    Reference<css::drawing::XDrawPage> current = m_office->chosenPage;
    if (!current.is() && m_office->view.is())
        current.set(m_office->view->getCurrentPage(), UNO_SET_THROW);
    else if (!current.is())
        current.set(m_office->pages->getByIndex(0), UNO_QUERY_THROW);
    return Reference<css::drawing::XShapes>(current.get());
}

Reference<css::drawing::XShape> ImpressDocument::addTextbox(const QString& text,
                                                            int left,
                                                            int top,
                                                            int width,
                                                            int height,
                                                            float fontSize)
{
    return run([&] {
        const Reference<css::drawing::XShapes> page = chosenPageShapes();
        const Reference<css::drawing::XShape> shape(
          m_office->factory->createInstance(ascii("com.sun.star.drawing.TextShape")),
          UNO_QUERY_THROW);
        // The box's own properties come before it is on the page, where it
        // would grow to an empty line at the office's own size; the text's
        // after the text, as an empty text keeps none. Names sorted, each
        // set in one call.
        const Reference<css::beans::XMultiPropertySet> properties(shape, UNO_QUERY_THROW);
        const OUString boxNames[] = { ascii("TextAutoGrowHeight"), ascii("TextFitToSize") };
        const Any boxValues[] = { Any(false), Any(css::drawing::TextFitToSizeType_AUTOFIT) };
        properties->setPropertyValues(Sequence<OUString>(boxNames, 2), Sequence<Any>(boxValues, 2));
        shape->setPosition({ left, top });
        shape->setSize({ width, height });
        page->add(shape);
        Reference<css::text::XTextRange>(shape, UNO_QUERY_THROW)->setString(toOUString(text));
        const OUString textNames[] = { ascii("CharHeight"), ascii("ParaAdjust") };
        const Any textValues[] = { Any(fontSize),
                                   Any(sal_Int16(css::style::ParagraphAdjust_CENTER)) };
        properties->setPropertyValues(Sequence<OUString>(textNames, 2),
                                      Sequence<Any>(textValues, 2));
        return shape;
    });
}

void ImpressDocument::selectShape(const Reference<css::drawing::XShape>& shape, bool replace)
{
    if (!m_office->view.is()) {
        throwIfLost();
        if (replace)
            m_office->chosenShapes.clear();
        m_office->chosenShapes.push_back(shape);
        return;
    }
    run([&] {
        Any selection(shape);
        if (!replace) {
            const Reference<css::drawing::XShapes> shapes =
              css::drawing::ShapeCollection::create(m_session->context());
            const Reference<css::drawing::XShapes> current(m_office->selection->getSelection(),
                                                           UNO_QUERY);
            for (sal_Int32 i = 0; current.is() && i < current->getCount(); ++i)
                shapes->add(
                  Reference<css::drawing::XShape>(current->getByIndex(i), UNO_QUERY_THROW));
            shapes->add(shape);
            selection <<= shapes;
        }
        if (!m_office->selection->select(selection))
            throw Automation::Error(QStringLiteral("LibreOffice could not select the picture."));
        m_office->lastSelection = selection;
    });
}

void ImpressDocument::setAlternativeText(const Reference<css::drawing::XShape>& shape,
                                         const QString& text)
{
    run([&] {
        const OUString names[] = { ascii("Description"), ascii("Title") };
        const Any values[] = { Any(toOUString(text)), Any(toOUString(text)) };
        Reference<css::beans::XMultiPropertySet>(shape, UNO_QUERY_THROW)
          ->setPropertyValues(Sequence<OUString>(names, 2), Sequence<Any>(values, 2));
    });
}

void ImpressDocument::setTextColor(const Reference<css::drawing::XShape>& shape, sal_Int32 rgb)
{
    // As the box's other character properties: for the whole text.
    run([&] {
        Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)
          ->setPropertyValue(ascii("CharColor"), Any(rgb));
    });
}

void ImpressDocument::setVisible(bool visible)
{
    if (!m_office->frame.is())
        throwIfLost();
    else
        run([&] { m_office->frame->getContainerWindow()->setVisible(visible); });
}

void ImpressDocument::lockViews()
{
    run([&] { m_office->model->lockControllers(); });
    m_viewsLocked = true;
}

bool ImpressDocument::finish(std::chrono::milliseconds limit)
{
    const bool unlock = std::exchange(m_viewsLocked, false);
    const Reference<css::drawing::XDrawPage> anchor = std::exchange(m_office->anchor, {});
    const QString unseenName = std::exchange(m_unseenName, QString());
    const bool show = !unseenName.isEmpty();
    if (!m_lostText.isEmpty())
        return !show;
    if (!unlock && !anchor.is() && !show)
        return true;
    try {
        // Showing the window takes the office moments (its drawing comes
        // after); given up, the guard shows it once the office answers.
        m_session->run(limit, [&] {
            // The slide pane adds every page made current to its selection, so
            // after a run all new slides were selected there, and a Delete would
            // take them all. Choosing another page and the last one again
            // leaves that one alone selected, as a click on it would. An unseen
            // document's pane starts when it shows, with the last page alone.
            if (!show && m_office->chosenPage.is() && m_office->pages->getCount() > 1) {
                Reference<css::drawing::XDrawPage> other = anchor;
                if (!other.is()) {
                    other.set(m_office->pages->getByIndex(0), UNO_QUERY_THROW);
                    if (other == m_office->chosenPage)
                        other.set(m_office->pages->getByIndex(1), UNO_QUERY_THROW);
                }
                m_office->view->setCurrentPage(other);
                m_office->view->setCurrentPage(m_office->chosenPage);
                if (m_office->lastSelection.hasValue())
                    m_office->selection->select(m_office->lastSelection);
            }
            // A document keeps one page at least: the anchor stays when no
            // slide of ours came.
            try {
                if (anchor.is() && m_office->pages->getCount() > 1)
                    m_office->pages->remove(anchor);
            } catch (const css::uno::RuntimeException&) {
                // Removed by the user meanwhile; the views still need unlocking.
            }
            if (unlock)
                m_office->model->unlockControllers();
            if (show) {
                AttachPresentationWindow(m_session->context(), m_office->model, unseenName);
                takeView();
                // The window shows on the last page and shape, drawn, before
                // the slide pane's previews fill in.
                ShowPresentationWindow(m_session->context(), m_office->frame, [&] {
                    if (m_office->chosenPage.is())
                        m_office->view->setCurrentPage(m_office->chosenPage);
                    selectChosenShapes();
                });
            }
        });
    } catch (const Automation::Error&) {
        // Closed, or the office is gone or frozen: nothing is left to do.
        return !show;
    }
    return true;
}

void ImpressDocument::selectChosenShapes()
{
    if (m_office->chosenShapes.empty())
        return;
    Any selection(m_office->chosenShapes.front());
    if (m_office->chosenShapes.size() > 1) {
        const Reference<css::drawing::XShapes> shapes =
          css::drawing::ShapeCollection::create(m_session->context());
        for (const Reference<css::drawing::XShape>& shape : m_office->chosenShapes)
            shapes->add(shape);
        selection <<= shapes;
    }
    m_office->selection->select(selection);
}
