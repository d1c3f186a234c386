/*
 * Builds the main window and routes its events to the objects that do the work: the picture list
 * and its view, the reorder logic, the list menu, the options store, the insertion engine and the
 * folder, file, drop and sample importers. The constructor creates every widget first and then the
 * insertion host and engine that read them, so those two see finished controls. Start-up runs in
 * two parts: Form_Load before the window shows, and FinishStartUp queued after its first paint.
 * The pointer value doubles as the busy flag, and most commands, the hover rules and the reorder
 * logic check it before acting.
 */
#include "form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "app/cursorfile.h"
#include "app/deckdialog.h"
#include "app/deckoptionsstore.h"
#include "app/edgelayout.h"
#include "app/form1hosts.h"
#include "app/listmenu.h"
#include "app/listreorderview.h"
#include "app/picturelistview.h"
#include "app/programicon.h"
#include "app/progressbar.h"
#include "app/wrappingpushbutton.h"
#include "core/applicationtitle.h"
#include "core/errorreport.h"
#include "core/pathhelpers.h"
#include "core/settingsstore.h"
#include "core/stepguard.h"
#include "folderimport/addfoldercommand.h"
#include "picturelist/addfilescommand.h"
#include "picturelist/dropimport.h"
#include "picturelist/picturelist.h"
#include "picturelist/reorder.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "powerpoint/insertionengine.h"
#include "powerpoint/isinstalled.h"
#include "samples/samples.h"

namespace {

// The window's title, set in start-up step 126 and passed on to the dialogs as the application
// title.
const QString ProductName = QStringLiteral("Varnello");
// "Fit large pictures to the slide", "Reduce photos to 220 ppi" and "Caption
// pictures with their file names", "1" when checked.
const QString FitToSlideKey = QStringLiteral("FitToSlide");
const QString ReducePhotosKey = QStringLiteral("ReducePhotos");
const QString CaptionPicturesKey = QStringLiteral("CaptionPictures");

// Converts a rectangle given in twips to pixels, each figure truncated on its own; for example
// (120, 120, 6840, 2535) becomes (8, 8, 456, 169).
QRect twipsRect(int left, int top, int width, int height)
{
    return { Form1::twips(left), Form1::twips(top), Form1::twips(width), Form1::twips(height) };
}

QFont arialBold(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

// Services is copied into m_services, so the references it holds must outlive the window.
Form1::Form1(const Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    // Form_Unload calls endProgram with no check, so it must be set.
    Q_ASSERT(m_services.endProgram);
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    // Must come after buildControls: the host keeps pointers to the option buttons, check boxes
    // and progress bar, and a reference to m_deckOptions, which buildDeckButton creates.
    m_insertionHost = std::make_unique<Form1InsertionHost>(
      *this,
      Form1InsertionHost::Controls{ { m_options[0], m_options[1], m_options[2] },
                                    m_fitCheck,
                                    m_reduceCheck,
                                    m_captionCheck,
                                    m_progressBar },
      *m_deckOptions,
      *m_list,
      dialogs());
    // Built last because it holds the host; since m_engine is declared after m_insertionHost, it
    // is also destroyed first.
    m_engine = std::make_unique<InsertionEngine>(m_services.server, *m_insertionHost, fileSystem());
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    // It opens at its designed size and never gets smaller.
    setMinimumSize(twips(8040), twips(6315));
    // twips(8040) by twips(6315) is 536 by 421 pixels, and buildLayout takes this same size as the
    // designed one.
    resize(minimumSize());
    setFont(arialBold(9));
    setAutoFillBackground(true);
    setMouseTracking(true);
    // The window filters its own events too, so pointer moves over the bare background reach the
    // hover rules in eventFilter.
    installEventFilter(this);

    buildListView();
    buildOptions();
    buildButtons();
    // The progress bar is created before buildListMenu, which takes a reference to it, and before
    // buildLayout.
    m_progressBar = new ProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setGeometry(twipsRect(120, 5760, 7800, 405));
    m_progressBar->setText(progressIdleText());
    buildListMenu();
    // Last, because EdgeLayout::add records each widget's geometry as it is at that moment.
    buildLayout();

    // Tab order: list, options, move buttons, progress bar, then the commands.
    QWidget* tabOrder[] = { m_listView,    m_options[0],  m_options[1],   m_options[2],
                            m_fitCheck,    m_reduceCheck, m_captionCheck, pushButton(3),
                            pushButton(5), m_progressBar, pushButton(1),  pushButton(4),
                            pushButton(2), pushButton(6), pushButton(7) };
    // Chains each widget to the next, so the 15 entries give 14 setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    // The hover rules watch the background, the frame, the options and the buttons.
    for (QWidget* watched : optionsFrame()) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    for (QPushButton* button : m_buttons) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }

    // The default look; ApplySkin may later repaint the same widgets in the palette's button
    // colour.
    applyBackground(Qt::white);
}

void Form1::buildListView()
{
    // Both the list model and its view are children of the window, so Qt deletes them with it.
    m_list = new PictureList(this);
    m_list->setObjectName(QStringLiteral("PictureList"));
    m_listView = new PictureListView(this);
    m_listView->setObjectName(QStringLiteral("ListView1"));
    m_listView->setPictureList(m_list);
    m_listView->setGeometry(twipsRect(120, 120, 6840, 2535));
    m_listView->setToolTip(QStringLiteral(
      "Drag and drop files here. Double-click item to remove it. Move | line to right and out "
      "of window to reveal full names."));
    // Files and folders dropped from the file manager; see eventFilter.
    m_listView->setAcceptDrops(true);
    m_listView->viewport()->setAcceptDrops(true);
    // Drag events arrive at the viewport, not the view, so the filter is installed there;
    // eventFilter handles them.
    m_listView->viewport()->installEventFilter(this);
    connect(m_listView, &PictureListView::deleteKeyPressed, this, &Form1::RemoveSelectedEntry);
    connect(m_listView, &PictureListView::listDoubleClicked, this, &Form1::RemoveSelectedEntry);
    // The reorder logic asks isBusy on each use, so it always sees the pointer's current state.
    m_reorderView = std::make_unique<ListReorderView>(*m_listView, programFolder());
    m_reorder = std::make_unique<Reorder>(*m_list, *m_reorderView, [this] { return isBusy(); });
    connect(m_listView, &PictureListView::itemClicked, this, &Form1::ListView1_ItemClick);
    connect(m_listView, &PictureListView::mouseDown, this, &Form1::ListView1_MouseDown);
    // The view sends the whole event; only its position, rounded to whole pixels, is passed on.
    connect(m_listView, &PictureListView::mouseMoved, this, [this](QMouseEvent* event) {
        ListView1_MouseMove(event->position().toPoint());
    });
    connect(m_listView, &PictureListView::mouseUp, this, &Form1::ListView1_MouseUp);
}

void Form1::buildListMenu()
{
    m_listMenu =
      std::make_unique<ListMenu>(*this, *m_list, *m_listView, *m_progressBar, settings());
}

void Form1::buildLayout()
{
    // The list takes the room the window grows by; the move buttons keep to
    // the right edge, everything under the list to the bottom, and the two
    // columns of buttons share the width.
    using Follow = EdgeLayout;
    // At the minimum size, which is also the opening size, every widget is grown by zero and stays
    // where it was placed in twips.
    m_layout = std::make_unique<EdgeLayout>(minimumSize());
    m_layout->add(m_listView, Follow::Stretch, Follow::Stretch);
    m_layout->add(pushButton(3), Follow::Far, Follow::Near);
    m_layout->add(pushButton(5), Follow::Far, Follow::Near);
    // Buttons 1 and 6 form the left column and 4 and 7 the right one; with NearHalf and FarHalf, a
    // window 100 pixels wider makes each button 50 wider and shifts the right column by 50.
    for (int number : { 1, 6 })
        m_layout->add(pushButton(number), Follow::NearHalf, Follow::Far);
    for (int number : { 4, 7 })
        m_layout->add(pushButton(number), Follow::FarHalf, Follow::Far);
    // The frame, the start button and the progress bar span the full width and keep to the bottom
    // edge.
    for (QWidget* wide : std::initializer_list<QWidget*>{ m_frame, pushButton(2), m_progressBar })
        m_layout->add(wide, Follow::Stretch, Follow::Far);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every resize moves each widget from its designed place, so the result depends only on the
    // new size.
    m_layout->apply(size());
}

void Form1::buildOptions()
{
    m_frame = new QGroupBox(QStringLiteral("Options"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(twipsRect(120, 3720, 7800, 1395));
    const char* optionCaptions[3] = { "Insert All Pictures Into First Slide",
                                      "Insert 1 Picture Per Slide",
                                      "Insert x Picture(s) Per Slide" };
    // Tops in twips within the frame; the check boxes use the same three figures, so each row
    // pairs an option with a check box.
    const int optionTops[3] = { 300, 650, 1000 };
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(optionCaptions[i]), m_frame);
        m_options[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        m_options[i]->setGeometry(twipsRect(240, optionTops[i], 3210, 255));
    }
    // The placement option is not remembered: every start begins with the first option.
    m_options[0]->setChecked(true);
    // Off at the first start, so the program places pictures as it always did.
    m_fitCheck = rememberedCheck(QStringLiteral("Fit large pictures to the slide"),
                                 QStringLiteral("Check1"),
                                 300,
                                 FitToSlideKey);
    // It counts only while pictures are fitted, so it can be changed only then.
    m_reduceCheck = rememberedCheck(
      QStringLiteral("Reduce photos to 220 ppi"), QStringLiteral("Check2"), 650, ReducePhotosKey);
    // Enabled to match the loaded state of the fit box, then kept in step with each toggle; its
    // checked state is kept when it is disabled.
    m_reduceCheck->setEnabled(m_fitCheck->isChecked());
    connect(m_fitCheck, &QCheckBox::toggled, m_reduceCheck, &QCheckBox::setEnabled);
    // Captions go under the pictures whether they are fitted or not.
    m_captionCheck = rememberedCheck(QStringLiteral("Caption pictures with their file names"),
                                     QStringLiteral("Check3"),
                                     1000,
                                     CaptionPicturesKey);
    // Comes last here: buildDeckButton creates the store that the constructor hands to the
    // insertion host.
    buildDeckButton();
}

void Form1::buildDeckButton()
{
    // A link on the frame's top edge, right of its title: the frame keeps
    // its controls where they always were.
    m_deckOptions = std::make_unique<DeckOptionsStore>(settings());
    m_deckButton = new QPushButton(m_frame);
    m_deckButton->setObjectName(QStringLiteral("DeckButton"));
    m_deckButton->setFlat(true);
    m_deckButton->setCursor(Qt::PointingHandCursor);
    m_deckButton->setFocusPolicy(Qt::TabFocus);
    QFont font = m_deckButton->font();
    font.setBold(false);
    font.setUnderline(true);
    m_deckButton->setFont(font);
    m_deckButton->setStyleSheet(
      QStringLiteral("QPushButton { border: none; padding: 0 2px; color: palette(link); "
                     "text-align: right; }"));
    // 80 by 15 pixels at the frame's top, starting right of the frame title.
    m_deckButton->setGeometry(twipsRect(1200, 0, 6480, 225));
    connect(m_deckButton, &QPushButton::clicked, this, &Form1::DeckButton_Click);
    // Sets the first text at once, from the options stored so far.
    showDeckOptions();
}

void Form1::showDeckOptions()
{
    // An empty summary stands for options that have nothing to report, and the button then shows
    // its plain caption.
    const QString summary = DeckDialog::summary(m_deckOptions->load());
    const QString text = summary.isEmpty() ? QStringLiteral("Slide show and captions…")
                                           : QStringLiteral("Show: %1…").arg(summary);
    m_deckButton->setToolTip(summary.isEmpty()
                               ? QStringLiteral("Slide show, slide size, captions and alt text")
                               : QStringLiteral("Slide show and captions: %1").arg(summary));
    // The text is cut in the middle to fit, leaving 6 pixels of the button's width unused.
    m_deckButton->setText(
      m_deckButton->fontMetrics().elidedText(text, Qt::ElideMiddle, m_deckButton->width() - 6));
}

void Form1::DeckButton_Click()
{
    // The dialog cannot open while the window is busy.
    if (isBusy())
        return;
    DeckDialog dialog(m_deckOptions->load(), this);
    // On Cancel nothing is stored and the button text stays as it is.
    if (!dialogs().exec(dialog))
        return;
    StepGuard guard(dialogs(), ProcedurePath::DeckButton_Click);
    // The guard runs the save as its step 100; the options are written only after OK.
    guard.run(100, [&] { m_deckOptions->save(dialog.options()); });
    showDeckOptions();
}

QCheckBox* Form1::rememberedCheck(const QString& caption,
                                  const QString& name,
                                  int top,
                                  const QString& key)
{
    // Off at the first start; every change is stored at once.
    auto* check = new QCheckBox(caption, m_frame);
    check->setObjectName(name);
    check->setGeometry(twipsRect(4080, top, 3600, 255));
    // Only the stored text "1" checks the box; a missing key or any other value leaves it off.
    check->setChecked(settings().GetSetting(key, QStringLiteral("0")) == QLatin1String("1"));
    // Connected after setChecked, so the value loaded from the settings is not written back at
    // start-up.
    connect(check, &QCheckBox::toggled, this, [this, key](bool checked) {
        settings().SaveSetting(key, checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return check;
}

void Form1::buildButtons()
{
    // Where each command button sits, in twips, with its caption.
    struct ButtonPlacement
    {
        int number;
        const char* caption;
        int left, top, width, height;
    };
    // Listed in screen order, from the top down; each entry's number names the button and picks
    // its slot.
    const ButtonPlacement placements[] = {
        { 3, "Move Up", 7080, 120, 840, 1200 },
        { 5, "Move Down", 7080, 1440, 840, 1200 },
        { 1, "Add Image File(s)", 120, 2760, 3840, 405 },
        { 4, "Add All Image Files In Folder", 4080, 2760, 3840, 405 },
        { 2, "Start Inserting Images", 120, 5235, 7800, 405 },
        { 6, "Clear List", 120, 3270, 3840, 405 },
        { 7, "Load Sample/Example Files", 4080, 3270, 3840, 405 },
    };
    for (const ButtonPlacement& entry : placements) {
        auto* button = new WrappingPushButton(QString::fromLatin1(entry.caption), this);
        button->setObjectName(QStringLiteral("PushButton%1").arg(entry.number));
        button->setGeometry(twipsRect(entry.left, entry.top, entry.width, entry.height));
        button->setFont(arialBold(11.25));
        // The slot comes from the button's number, not its place in the table, so pushButton(n)
        // returns the button named "PushButton" with that n.
        m_buttons[entry.number - 1] = button;
    }

    connect(pushButton(1), &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(pushButton(2), &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(pushButton(3), &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(pushButton(4), &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(pushButton(5), &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(pushButton(6), &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(pushButton(7), &QPushButton::clicked, this, &Form1::PushButton7_Click);
}

QRadioButton* Form1::option(int number) const
{
    // Numbers 1 to 3 map to slots 0 to 2.
    Q_ASSERT(number >= 1 && number <= 3);
    return m_options[number - 1];
}

QPushButton* Form1::pushButton(int number) const
{
    // Numbers 1 to 7 map to slots 0 to 6, as they were filled in buildButtons.
    Q_ASSERT(number >= 1 && number <= 7);
    return m_buttons[number - 1];
}

QList<QWidget*> Form1::optionsFrame() const
{
    // All eight widgets must already exist; the hover filter in buildControls and applyBackground
    // both use this list.
    return { m_frame,    m_options[0],  m_options[1],   m_options[2],
             m_fitCheck, m_reduceCheck, m_captionCheck, m_deckButton };
}

void Form1::applyBackground(const QColor& color)
{
    QList<QWidget*> widgets = optionsFrame();
    // The window goes first, so its background changes along with the frame's.
    widgets.prepend(this);
    for (QWidget* widget : std::as_const(widgets)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        widget->setPalette(palette);
        // Without auto fill, a child widget would not paint the Window colour the palette now
        // holds.
        widget->setAutoFillBackground(true);
    }
}

void Form1::Form_Load()
{
    // Each step below runs under the guard with its number; the numbers are the ones
    // ProcedurePath::Form_Load knows.
    StepGuard guard(dialogs(), ProcedurePath::Form_Load);

    guard.run(100, [&] { ApplySkin(); });
    // The cursor is loaded only when the file exists; otherwise m_mouseIcon stays empty and the
    // hand pointer falls back to Qt's pointing hand.
    if (guard.test(104, [&] {
            return FileExists(programFolder() + QStringLiteral("/HAND-M.CUR"), fileSystem());
        })) {
        guard.run(106, [&] {
            // The cursor file names its hotspot, the tip of the pointing finger.
            m_mouseIcon = LoadCursorFile(programFolder() + QStringLiteral("/HAND-M.CUR"));
        });
    }
    // The sample list is built only when none is stored yet.
    guard.run(108, [&] {
        if (!samples().HasSampleList())
            BuildSampleList();
    });
    // The title must be set before SetApplicationTitle, which reads it back from windowTitle.
    guard.run(126, [&] {
        setWindowTitle(ProductName);
        setWindowIcon(ProgramIcon());
        SetApplicationTitle();
    });
    guard.run(128, [&] { m_list->setHeaderText(QStringLiteral("Images")); });
    // twips(6500) makes the first column 433 pixels wide.
    guard.run(130, [&] { m_listView->header()->resizeSection(0, twips(6500)); });
    guard.run(132, [&] { CheckPowerPointInstalled(); });

    // Centres the window in the screen's free area; with a 1920 by 1040 area and a 536 by 421
    // window, it moves to (692, 310).
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void Form1::FinishStartUp()
{
    ::CheckPowerPointLoads(m_services.server, dialogs(), m_services.endProgram);
}

void Form1::FinishStartUpAfterFirstPaint()
{
    // Only sets the flag; paintEvent acts on it.
    m_finishAfterPaint = true;
}

void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_finishAfterPaint)
        return;
    // Cleared before the call is queued, so only the first paint after
    // FinishStartUpAfterFirstPaint queues FinishStartUp, whatever paints follow.
    m_finishAfterPaint = false;
    // Queued: the rest of the window paints and goes to the screen first.
    QTimer::singleShot(0, this, &Form1::FinishStartUp);
}

void Form1::ApplySkin()
{
    const QString skinFile = programFolder() + QStringLiteral("/x/o.cjs");
    QFile file(skinFile);
    // Both the file system check and the open must succeed; otherwise the skin is skipped and the
    // white background stays.
    if (!FileExists(skinFile, fileSystem()) || !file.open(QIODevice::ReadOnly))
        return;
    // The skin replaces the white background with the palette's button colour before its style
    // sheet is applied.
    applyBackground(QApplication::palette().color(QPalette::Button));
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

void Form1::SetApplicationTitle()
{
    dialogs().setApplicationTitle(ApplicationTitleFor(windowTitle()));
}

void Form1::SetMousePointer(int value)
{
    // Stored before the cursor changes, so isBusy and MousePointer follow any value, including
    // ones this switch does not know.
    m_pointer = value;
    switch (value) {
        case BusyPointer:
            setCursor(Qt::WaitCursor);
            break;
        case HandPointer:
            // The loaded cursor file when there is one, else Qt's pointing hand.
            setCursor(m_mouseIcon ? *m_mouseIcon : QCursor(Qt::PointingHandCursor));
            break;
        default:
            unsetCursor();
            break;
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // m_listView is checked first because eventFilter can run before buildListView has created it.
    if (m_listView && watched == m_listView->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event
                // types.
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (ListView1_OLEDragOver(drag->mimeData()))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                // The drag event is taken here, so the view's own drag handling never sees it.
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                // The drop is accepted before the import runs, whatever it then adds.
                drop->acceptProposedAction();
                ListView1_OLEDragDrop(drop->mimeData());
                return true;
            }
            default:
                break;
        }
    }
    // No hover rule applies while busy, so the busy pointer stays.
    if (event->type() == QEvent::MouseMove && !isBusy()) {
        // A move that a control ignores travels on to its parent; only the
        // control under the pointer has a say.
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool overButton =
          std::find(std::begin(m_buttons), std::end(m_buttons), watched) != std::end(m_buttons);
        // The window and the frame hold other controls; a move that reaches them from a child must
        // not reset the pointer that the child set.
        const bool isContainer = widget == this || widget == m_frame;
        if (overButton)
            SetMousePointer(HandPointer);
        else if (!isContainer || !widget->childAt(position))
            SetMousePointer(DefaultPointer);
    }
    // Mouse events are never consumed here, so the watched widget still gets them.
    return QWidget::eventFilter(watched, event);
}

void Form1::RemoveSelectedEntry()
{
    // Nothing happens while busy, on an empty list, or when the selected index is 0, which is
    // taken as no selection.
    if (isBusy() || m_list->Count() == 0 || m_list->SelectedIndex() == 0)
        return;
    m_list->RemoveAt(m_list->SelectedIndex());
}

void Form1::PushButton6_Click()
{
    StepGuard guard(dialogs(), ProcedurePath::PushButton6_Click);
    // Clearing is skipped while busy, but the click still runs under the guard.
    guard.run(100, [&] {
        if (!isBusy())
            m_list->Clear();
    });
}

Samples Form1::samples()
{
    // Each call builds a fresh Samples from the services; its callback lets the window's pending
    // events run.
    return Samples(settings(), fileSystem(), dialogs(), programFolder(), [] {
        QCoreApplication::processEvents();
    });
}

void Form1::BuildSampleList()
{
    samples().BuildSampleList();
}

void Form1::CheckPowerPointInstalled()
{
    ::CheckPowerPointInstalled(m_services.server, dialogs(), m_services.endProgram);
}

void Form1::PushButton1_Click()
{
    AddFilesCommand(*m_list, dialogs(), settings()).PushButton1_Click();
}

void Form1::PushButton2_Click()
{
    m_engine->PushButton2_Click();
}

bool Form1::InsertRunning() const
{
    return m_engine->InsertRunning();
}

void Form1::PushButton3_Click()
{
    StepGuard guard(dialogs(), ProcedurePath::PushButton3_Click);
    // The guard is passed into MoveUp, which runs its steps under it.
    m_reorder->MoveUp(guard);
}

void Form1::PushButton4_Click()
{
    // Not kept out while busy: a second click during a walk starts a second run.
    Form1FolderImportHost host(*this, *m_list);
    // The host exists only for this call; the command reaches the list and pointer through it.
    AddFolderCommand(host, dialogs(), settings(), fileSystem()).PushButton4_Click();
}

void Form1::PushButton5_Click()
{
    StepGuard guard(dialogs(), ProcedurePath::PushButton5_Click);
    m_reorder->MoveDown(guard);
}

void Form1::PushButton7_Click()
{
    // Not kept out while busy: adding samples during a long command is allowed.
    StepGuard guard(dialogs(), ProcedurePath::PushButton7_Click);
    guard.run(100, [&] { samples().LoadSampleFiles(*m_list); });
    // After the samples load, "Insert 1 Picture Per Slide" is selected.
    guard.run(110, [&] { option(2)->setChecked(true); });
}

void Form1::ListView1_ItemClick()
{
    m_reorder->ItemClick();
}

void Form1::ListView1_MouseDown()
{
    m_reorder->MouseDown();
}

void Form1::ListView1_MouseMove(const QPoint& position)
{
    // The pointer is reset first and only then does the reorder logic get the move, so the reorder
    // logic's handling of it comes after the reset.
    if (!isBusy())
        SetMousePointer(DefaultPointer);
    m_reorder->MouseMove(position);
}

void Form1::ListView1_MouseUp()
{
    m_reorder->MouseUp();
}

bool Form1::ListView1_OLEDragOver(const QMimeData* dragged)
{
    // A null drag is refused; otherwise DropImport decides.
    return dragged && DropImport::acceptsDrag(*dragged);
}

void Form1::ListView1_OLEDragDrop(const QMimeData* dropped)
{
    // Taken also while busy, with the window's pointer left as it is.
    if (dropped)
        DropImport(*m_list, fileSystem(), dialogs()).drop(*dropped);
}

// endRun must come first: endProgram ends the program at once and no code after it runs.
void Form1::Form_Unload()
{
    // The program ends at once, but not before the office is let go of: a
    // presentation left with its views locked would not follow the user.
    m_engine->endRun();
    m_services.endProgram();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Accepting lets the window close; Form_Unload then ends the program, so nothing is saved.
    event->accept();
    Form_Unload();
}
