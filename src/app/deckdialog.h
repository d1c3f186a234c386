#pragma once

#include <QDialog>

#include "powerpoint/deckoptions.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

// "Slide show and captions": the options that make the new presentation a
// show of its own. Its controls carry names for the tests ("AdvanceCheck",
// "AdvanceSeconds", "LoopCheck", "SlideSizeBox", "DarkCheck", "PairCheck",
// "CaptionsFromBox", "ListOrderCheck", "AltTextCheck").
class DeckDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DeckDialog(const DeckOptions& options, QWidget* parent = nullptr);

    // The options as the controls show them now.
    DeckOptions options() const;

    // The options in a few words for the main window; empty when the
    // presentation comes out as it always did.
    static QString summary(const DeckOptions& options);

private:
    QCheckBox* m_advance = nullptr;
    QSpinBox* m_seconds = nullptr;
    QCheckBox* m_loop = nullptr;
    QComboBox* m_slideSize = nullptr;
    QCheckBox* m_dark = nullptr;
    QCheckBox* m_pair = nullptr;
    QComboBox* m_captionsFrom = nullptr;
    QCheckBox* m_listOrder = nullptr;
    QCheckBox* m_altText = nullptr;
};
