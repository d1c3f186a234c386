/*
 * Stores DeckOptions through SettingsStore, one key per option. Switches are saved as "1" or "0",
 * the two choices as the names in the tables below, and the seconds as a number. For each key,
 * load falls back to a default-constructed DeckOptions when a value is missing, unknown or out of
 * range. Switches fall back to the value given to on. A damaged file therefore still loads.
 */
#include "deckoptionsstore.h"

#include <utility>

#include "core/settingsstore.h"

namespace {

// These texts are what the settings file holds. A saved text that is no longer in a table loads as
// the fallback.
const std::pair<SlideSizeChoice, const char*> SlideSizeNames[] = {
    { SlideSizeChoice::OfficeDefault, "Default" },
    { SlideSizeChoice::Wide, "16:9" },
    { SlideSizeChoice::Standard, "4:3" },
    { SlideSizeChoice::AsPhotos, "Photos" },
};

const std::pair<CaptionSource, const char*> CaptionSourceNames[] = {
    { CaptionSource::FileName, "FileName" },
    { CaptionSource::DateTaken, "DateTaken" },
    { CaptionSource::Description, "Description" },
};

template<typename Value, size_t Count>
Value fromName(const std::pair<Value, const char*> (&names)[Count],
               const QString& name,
               Value fallback)
{
    for (const auto& [value, text] : names) {
        if (name == QLatin1String(text))
            return value;
    }
    return fallback;
}

// A value missing from the table saves as an empty string, which fromName turns back into the
// fallback.
template<typename Value, size_t Count>
QString nameOf(const std::pair<Value, const char*> (&names)[Count], Value wanted)
{
    for (const auto& [value, text] : names) {
        if (value == wanted)
            return QLatin1String(text);
    }
    return QString();
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

DeckOptions DeckOptionsStore::load() const
{
    const DeckOptions plain;
    // "1" gives true, "0" gives false, and anything else gives the fallback, which is also passed
    // as GetSetting's default. For example, "yes" with fallback true gives true.
    auto on = [&](const QString& key, bool fallback) {
        const QString value = m_settings.GetSetting(key, flag(fallback));
        return value == QLatin1String("1") || (value != QLatin1String("0") && fallback);
    };
    DeckOptions options;
    options.advance = on(AdvanceKey, false);
    bool number = false;
    // Text, or a number outside the DeckOptions range such as 0 or -3, gives the default seconds.
    const int seconds = m_settings.GetSetting(AdvanceSecondsKey, QString()).toInt(&number);
    options.advanceSeconds = number && seconds >= DeckOptions::MinAdvanceSeconds &&
                                 seconds <= DeckOptions::MaxAdvanceSeconds
                               ? seconds
                               : plain.advanceSeconds;
    options.loop = on(LoopKey, false);
    options.slideSize =
      fromName(SlideSizeNames, m_settings.GetSetting(SlideSizeKey, QString()), plain.slideSize);
    options.dark = on(DarkKey, false);
    options.pairPortraits = on(PairKey, false);
    options.captionSource = fromName(
      CaptionSourceNames, m_settings.GetSetting(CaptionsFromKey, QString()), plain.captionSource);
    options.listOrder = on(ListOrderKey, false);
    // The one option on from the start: it changes nothing anyone sees.
    options.altText = on(AltTextKey, true);
    return options;
}

// Every key is written on each save, even the unchanged ones.
void DeckOptionsStore::save(const DeckOptions& options)
{
    m_settings.SaveSetting(AdvanceKey, flag(options.advance));
    m_settings.SaveSetting(AdvanceSecondsKey, QString::number(options.advanceSeconds));
    m_settings.SaveSetting(LoopKey, flag(options.loop));
    m_settings.SaveSetting(SlideSizeKey, nameOf(SlideSizeNames, options.slideSize));
    m_settings.SaveSetting(DarkKey, flag(options.dark));
    m_settings.SaveSetting(PairKey, flag(options.pairPortraits));
    m_settings.SaveSetting(CaptionsFromKey, nameOf(CaptionSourceNames, options.captionSource));
    m_settings.SaveSetting(ListOrderKey, flag(options.listOrder));
    m_settings.SaveSetting(AltTextKey, flag(options.altText));
}
