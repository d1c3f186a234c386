#pragma once

#include <QString>

#include "powerpoint/deckoptions.h"

class SettingsStore;

// The one owner of the keys that remember the "Slide show and captions"
// options. Every option is off at the first start, except alternative text;
// a value the program did not write reads as that default.
class DeckOptionsStore
{
public:
    // "1" when on, "0" when off.
    static inline const QString AdvanceKey = QStringLiteral("AdvanceSlides");
    // Whole seconds, 1 to 3600.
    static inline const QString AdvanceSecondsKey = QStringLiteral("AdvanceSeconds");
    static inline const QString LoopKey = QStringLiteral("LoopShow");
    // "Default", "16:9", "4:3" or "Photos".
    static inline const QString SlideSizeKey = QStringLiteral("SlideSize");
    static inline const QString DarkKey = QStringLiteral("DarkSlides");
    static inline const QString PairKey = QStringLiteral("PairPortraits");
    // "FileName", "DateTaken" or "Description".
    static inline const QString CaptionsFromKey = QStringLiteral("CaptionsFrom");
    static inline const QString ListOrderKey = QStringLiteral("SlidesInListOrder");
    static inline const QString AltTextKey = QStringLiteral("AltText");

    explicit DeckOptionsStore(SettingsStore& settings) : m_settings(settings) {}

    DeckOptions load() const;
    // Writes every option; throws Failure when one does not reach the store.
    void save(const DeckOptions& options);

private:
    SettingsStore& m_settings;
};
