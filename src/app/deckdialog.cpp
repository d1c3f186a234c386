/*
 * Builds the slide-show dialog from a DeckOptions. Each control gets the object name the tests
 * look for, is set from the given options, and is laid out in one form above OK and Cancel.
 * options() reads the controls back into a fresh DeckOptions. summary() is static and turns any
 * DeckOptions into a few words without needing a dialog. The combo boxes store each choice's enum
 * value as int item data, and options() converts a selection back from that data.
 */
#include "deckdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The parent takes ownership, as with every control made here.
QCheckBox* namedCheck(const QString& text, const char* name, bool checked, QWidget* parent)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    check->setChecked(checked);
    return check;
}

// Each item keeps int(value) as its data. The last item equal to current is selected. If none
// matches, the box keeps its first item, which QComboBox selects when that item is added to the
// empty box.
template<typename Value>
QComboBox* namedChoice(const QList<std::pair<Value, QString>>& choices,
                       const char* name,
                       Value current,
                       QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const auto& [value, text] : choices) {
        box->addItem(text, int(value));
        if (value == current)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

} // namespace

DeckDialog::DeckDialog(const DeckOptions& options, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeckDialog"));
    setWindowTitle(QStringLiteral("Slide show and captions"));

    // The spin box takes only whole seconds in range: zero, negative numbers
    // and text cannot be typed.
    m_advance = namedCheck(QStringLiteral("Advance every"), "AdvanceCheck", options.advance, this);
    // setValue clamps a value outside MinAdvanceSeconds to MaxAdvanceSeconds into range. The box
    // is enabled only while "Advance every" is checked, both at the start and through the toggled
    // connection.
    m_seconds = new QSpinBox(this);
    m_seconds->setObjectName(QStringLiteral("AdvanceSeconds"));
    m_seconds->setRange(DeckOptions::MinAdvanceSeconds, DeckOptions::MaxAdvanceSeconds);
    m_seconds->setSuffix(QStringLiteral(" s"));
    m_seconds->setValue(options.advanceSeconds);
    m_seconds->setEnabled(options.advance);
    connect(m_advance, &QCheckBox::toggled, m_seconds, &QSpinBox::setEnabled);
    auto* advanceRow = new QHBoxLayout;
    advanceRow->addWidget(m_advance);
    advanceRow->addWidget(m_seconds);
    advanceRow->addStretch();
    m_loop = namedCheck(QStringLiteral("Loop until Esc"), "LoopCheck", options.loop, this);

    m_slideSize = namedChoice<SlideSizeChoice>(
      { { SlideSizeChoice::OfficeDefault, QStringLiteral("The office's default") },
        { SlideSizeChoice::Wide, QStringLiteral("16:9") },
        { SlideSizeChoice::Standard, QStringLiteral("4:3") },
        { SlideSizeChoice::AsPhotos, QStringLiteral("As the photos") } },
      "SlideSizeBox",
      options.slideSize,
      this);
    m_dark = namedCheck(
      QStringLiteral("Dark slides (black, white captions)"), "DarkCheck", options.dark, this);
    m_pair = namedCheck(QStringLiteral("Pair portrait photos (1 per slide, fitted)"),
                        "PairCheck",
                        options.pairPortraits,
                        this);
    m_captionsFrom = namedChoice<CaptionSource>(
      { { CaptionSource::FileName, QStringLiteral("File name") },
        { CaptionSource::DateTaken, QStringLiteral("Date taken") },
        { CaptionSource::Description, QStringLiteral("The photo's description") } },
      "CaptionsFromBox",
      options.captionSource,
      this);
    m_listOrder =
      namedCheck(QStringLiteral("Slides in list order"), "ListOrderCheck", options.listOrder, this);
    m_altText = namedCheck(
      QStringLiteral("Alt text on every picture"), "AltTextCheck", options.altText, this);

    // Rows with an empty label put their check box in the field column, under the labelled rows.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Slide show:"), advanceRow);
    form->addRow(QString(), m_loop);
    form->addRow(QStringLiteral("Slide size:"), m_slideSize);
    form->addRow(QString(), m_dark);
    form->addRow(QString(), m_pair);
    form->addRow(QString(), m_listOrder);
    form->addRow(QStringLiteral("Captions from:"), m_captionsFrom);
    form->addRow(QString(), m_altText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The seconds are read even when advancing is off, so the value the box holds is kept.
DeckOptions DeckDialog::options() const
{
    DeckOptions options;
    options.advance = m_advance->isChecked();
    options.advanceSeconds = m_seconds->value();
    options.loop = m_loop->isChecked();
    // Casts back the int item data that namedChoice stored.
    options.slideSize = SlideSizeChoice(m_slideSize->currentData().toInt());
    options.dark = m_dark->isChecked();
    options.pairPortraits = m_pair->isChecked();
    options.captionSource = CaptionSource(m_captionsFrom->currentData().toInt());
    options.listOrder = m_listOrder->isChecked();
    options.altText = m_altText->isChecked();
    return options;
}

// Parts come in a fixed order. Switches that are off, OfficeDefault, FileName captions and alt
// text on add nothing; alt text is named only when it is off. For example, advance on at 5 s, loop
// on, 16:9, captions from date taken and the rest off with alt text on give "every 5 s, loop,
// 16:9, dated".
QString DeckDialog::summary(const DeckOptions& options)
{
    QStringList parts;
    if (options.advance)
        parts.append(QStringLiteral("every %1 s").arg(options.advanceSeconds));
    if (options.loop)
        parts.append(QStringLiteral("loop"));
    switch (options.slideSize) {
        case SlideSizeChoice::OfficeDefault:
            break;
        case SlideSizeChoice::Wide:
            parts.append(QStringLiteral("16:9"));
            break;
        case SlideSizeChoice::Standard:
            parts.append(QStringLiteral("4:3"));
            break;
        case SlideSizeChoice::AsPhotos:
            parts.append(QStringLiteral("as photos"));
            break;
    }
    if (options.dark)
        parts.append(QStringLiteral("dark"));
    if (options.pairPortraits)
        parts.append(QStringLiteral("pairs"));
    if (options.listOrder)
        parts.append(QStringLiteral("in order"));
    if (options.captionSource == CaptionSource::DateTaken)
        parts.append(QStringLiteral("dated"));
    else if (options.captionSource == CaptionSource::Description)
        parts.append(QStringLiteral("described"));
    if (!options.altText)
        parts.append(QStringLiteral("no alt text"));
    return parts.join(QStringLiteral(", "));
}
