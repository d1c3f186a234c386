/*
 * Tests the slide show and captions options from start to finish: what DeckOptionsStore loads on a
 * first start and from damaged settings, how the Options frame lays out its button, and how the
 * dialog changes the options. The dialog tests queue a callback in the fixture's dialogAnswers
 * that answers the next dialog in place of a user. The callback sets the controls by object name
 * through setControls and returns accept or cancel. The test then reloads the store and checks the
 * button's summary text.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/deckdialog.h"
#include "app/deckoptionsstore.h"
#include "windowfixture.h"

// Lets DeckOptions serve as a QTest data column and as a QFETCH type.
Q_DECLARE_METATYPE(DeckOptions)

namespace {

QPushButton* deckButton(Form1& window)
{
    return window.findChild<QPushButton*>(QStringLiteral("DeckButton"));
}

template<typename Widget>
Widget* control(QDialog& dialog, const char* name)
{
    // A renamed or missing control stops the whole run here with its name, instead of crashing
    // later on a null pointer.
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the dialog", name);
    return widget;
}

// Sets every control of the dialog to the options, as a user would click.
void setControls(QDialog& dialog, const DeckOptions& options)
{
    control<QCheckBox>(dialog, "AdvanceCheck")->setChecked(options.advance);
    control<QSpinBox>(dialog, "AdvanceSeconds")->setValue(options.advanceSeconds);
    control<QCheckBox>(dialog, "LoopCheck")->setChecked(options.loop);
    auto* size = control<QComboBox>(dialog, "SlideSizeBox");
    // The combo boxes carry each enum value as item data, so the index is found from the value
    // rather than from the item's position.
    size->setCurrentIndex(size->findData(int(options.slideSize)));
    control<QCheckBox>(dialog, "DarkCheck")->setChecked(options.dark);
    control<QCheckBox>(dialog, "PairCheck")->setChecked(options.pairPortraits);
    auto* source = control<QComboBox>(dialog, "CaptionsFromBox");
    source->setCurrentIndex(source->findData(int(options.captionSource)));
    control<QCheckBox>(dialog, "ListOrderCheck")->setChecked(options.listOrder);
    control<QCheckBox>(dialog, "AltTextCheck")->setChecked(options.altText);
}

// Sets every field to something other than the first-start state, so a summary or store that drops
// any one field shows up as a mismatch.
DeckOptions showOptions()
{
    DeckOptions options;
    options.advance = true;
    options.advanceSeconds = 3;
    options.loop = true;
    options.slideSize = SlideSizeChoice::Standard;
    options.dark = true;
    options.pairPortraits = true;
    options.captionSource = CaptionSource::DateTaken;
    options.listOrder = true;
    options.altText = true;
    return options;
}

} // namespace

// The "Slide show and captions…" options: remembered, set in their dialog
// from the Options frame, and shown on the frame.
class TestForm1Deck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartHasOnlyAltTextOn();
    void windowKeepsItsSize();
    void dialog_data();
    void dialog();
    void secondsFieldRefuses_data();
    void secondsFieldRefuses();
    void storedValuesOutOfRangeReadAsDefaults_data();
    void storedValuesOutOfRangeReadAsDefaults();
};

void TestForm1Deck::firstStartHasOnlyAltTextOn()
{
    WindowFixture fixture;
    // The first-start state is a default DeckOptions with only altText switched on.
    DeckOptions expected;
    expected.altText = true;
    QCOMPARE(DeckOptionsStore(fixture.settings).load(), expected);
    QCOMPARE(deckButton(*fixture.window)->text(), QStringLiteral("Slide show and captions…"));
}

void TestForm1Deck::windowKeepsItsSize()
{
    WindowFixture fixture;
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QCOMPARE(fixture.window->size(), QSize(536, 421));
    // The link lies in the frame, clear of the check boxes under it.
    QPushButton* button = deckButton(*fixture.window);
    QVERIFY(button->isVisible());
    auto* frame = fixture.window->findChild<QWidget*>(QStringLiteral("Frame1"));
    // The button's geometry is in its parent's coordinates and is compared with the frame's own
    // rectangle, so this holds only while the button is a direct child of Frame1.
    QVERIFY(frame->rect().contains(button->geometry()));
    for (const char* name : { "Check1", "Check2", "Check3" }) {
        auto* check = frame->findChild<QCheckBox*>(QLatin1String(name));
        QVERIFY2(!check->geometry().intersects(button->geometry()), name);
    }
}

void TestForm1Deck::dialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<DeckOptions>("chosen");
    QTest::addColumn<QString>("buttonText");

    DeckOptions plain;
    plain.altText = true;
    // Every option is on here, so the summary names each one: 3 s, loop, 4:3 for Standard, dark,
    // pairs, list order, and "dated" for DateTaken.
    QTest::newRow("OK stores every option and the frame shows them")
      << true << showOptions()
      << QStringLiteral("Show: every 3 s, loop, 4:3, dark, pairs, in order, dated…");
    DeckOptions described = plain;
    described.slideSize = SlideSizeChoice::AsPhotos;
    described.captionSource = CaptionSource::Description;
    described.altText = false;
    QTest::newRow("OK stores a description caption and no alt text")
      << true << described << QStringLiteral("Show: as photos, described, no alt text…");
    // The controls are still changed to showOptions before cancelling, so the row checks that
    // nothing set in a cancelled dialog reaches the store.
    QTest::newRow("Cancel keeps what was stored")
      << false << showOptions() << QStringLiteral("Slide show and captions…");
}

void TestForm1Deck::dialog()
{
    QFETCH(bool, accept);
    QFETCH(DeckOptions, chosen);
    QFETCH(QString, buttonText);

    WindowFixture fixture;
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QString title;
    // The callback is captured by reference. If no dialog opens, title stays empty and the
    // comparison below fails.
    fixture.dialogs.dialogAnswers.enqueue([&](QDialog& dialog) {
        title = dialog.windowTitle();
        setControls(dialog, chosen);
        return accept;
    });
    QTest::mouseClick(deckButton(*fixture.window), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Slide show and captions"));

    DeckOptions expected = chosen;
    // A cancelled dialog leaves the first-start state in place.
    if (!accept) {
        expected = DeckOptions();
        expected.altText = true;
    }
    QCOMPARE(DeckOptionsStore(fixture.settings).load(), expected);
    // A second copy of the program reads the same.
    QCOMPARE(DeckOptionsStore(fixture.settings).load(), expected);
    // Neither accepting nor cancelling may raise a message box.
    QVERIFY(fixture.dialogs.messageTexts().isEmpty());
    QCOMPARE(deckButton(*fixture.window)->text(), buttonText);

    // The dialog opens again with what was stored.
    DeckOptions reopened;
    fixture.dialogs.dialogAnswers.enqueue([&](QDialog& dialog) {
        // Relies on the Options button opening a DeckDialog. The callback returns false so this
        // reopening stores nothing.
        reopened = static_cast<DeckDialog&>(dialog).options();
        return false;
    });
    QTest::mouseClick(deckButton(*fixture.window), Qt::LeftButton);
    QCOMPARE(reopened, expected);
}

void TestForm1Deck::secondsFieldRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("seconds");
    // The keys go in one at a time over the selected "7". "0" is refused, so 7 stays. "-5" loses
    // the minus sign and keeps the 5. "3601" keeps "360" and the last key is refused because it
    // would pass an hour.
    QTest::newRow("zero is refused") << QStringLiteral("0") << 7;
    QTest::newRow("a negative number is refused") << QStringLiteral("-5") << 5;
    QTest::newRow("text is refused") << QStringLiteral("abc") << 7;
    QTest::newRow("more than an hour is refused") << QStringLiteral("3601") << 360;
    QTest::newRow("an hour is taken") << QStringLiteral("3600") << 3600;
    QTest::newRow("one second is taken") << QStringLiteral("1") << 1;
}

void TestForm1Deck::secondsFieldRefuses()
{
    QFETCH(QString, typed);
    QFETCH(int, seconds);
    DeckOptions options;
    options.advance = true;
    options.advanceSeconds = 7;
    DeckDialog dialog(options);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* field = control<QSpinBox>(dialog, "AdvanceSeconds");
    field->setFocus();
    QLineEdit* edit = field->findChild<QLineEdit*>();
    // The field holds "7 s": the typed text replaces the number.
    edit->setSelection(0, 1);
    QTest::keyClicks(edit, typed);
    // Commits the typed text to the spin box's value, as leaving the field would.
    field->interpretText();
    QCOMPARE(field->value(), seconds);
    QCOMPARE(dialog.options().advanceSeconds, seconds);
    // Whatever was typed, the dialog never hands back less than the minimum.
    QVERIFY(dialog.options().advanceSeconds >= DeckOptions::MinAdvanceSeconds);
}

void TestForm1Deck::storedValuesOutOfRangeReadAsDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row writes one raw value under one key. Loading must then give the first-start state.
    QTest::newRow("zero seconds read as five") << DeckOptionsStore::AdvanceSecondsKey << "0";
    QTest::newRow("text seconds read as five") << DeckOptionsStore::AdvanceSecondsKey << "soon";
    QTest::newRow("an unknown slide size reads as the office's")
      << DeckOptionsStore::SlideSizeKey << "A4";
    QTest::newRow("an unknown caption source reads as the file name")
      << DeckOptionsStore::CaptionsFromKey << "Weather";
    QTest::newRow("a damaged alt text flag reads as on") << DeckOptionsStore::AltTextKey << "yes";
    QTest::newRow("a damaged dark flag reads as off") << DeckOptionsStore::DarkKey << "yes";
}

void TestForm1Deck::storedValuesOutOfRangeReadAsDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    // A fresh settings file in a temporary folder, so no earlier row or test affects the load.
    SettingsStore settings(dir.filePath(QStringLiteral("Kelmaro.ini")));
    settings.SaveSetting(key, value);
    DeckOptions expected;
    expected.altText = true;
    QCOMPARE(DeckOptionsStore(settings).load(), expected);
}

// Creates the application object that the widgets need, then runs every private slot as a test.
QTEST_MAIN(TestForm1Deck)

#include "tst_form1deck.moc"
