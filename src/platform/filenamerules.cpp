#include "filenamerules.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

bool sameFolded(QChar a, QChar b)
{
    if (a == b)
        return true;
    const char16_t x = a.unicode();
    const char16_t y = b.unicode();
    // Most names are ASCII; only beyond it does folding need the tables.
    if (x < 128 && y < 128)
        return (x | 0x20) == (y | 0x20) && (x | 0x20) >= u'a' && (x | 0x20) <= u'z';
    return a.toCaseFolded() == b.toCaseFolded();
}

QCollator makeNaturalCollator()
{
    QLocale locale;
    // The C locale's collation compares codes and ignores numeric mode.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator made(locale);
    made.setNumericMode(true);
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
}

// One collator for the walks on the window's thread: opening it is far
// dearer than comparing.
const QCollator& naturalCollator()
{
    static const QCollator collator = makeNaturalCollator();
    return collator;
}

// Below this many names comparing directly is cheaper than making sort keys.
constexpr qsizetype SortKeyThreshold = 64;
// Windows' sort keys ignore the numeric mode ("p100" before "p2"): there
// names are always compared directly.
#ifdef Q_OS_WIN
constexpr bool SortKeysAreNumeric = false;
#else
constexpr bool SortKeysAreNumeric = true;
#endif

// The positions of names in the collator's order; names it finds equal go by
// their codes, equal names by position, so the order is always the same.
std::vector<qsizetype> naturalOrder(const QCollator& collator, const QStringList& names)
{
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    auto tieBreak = [&](qsizetype a, qsizetype b) {
        const int codes = QString::compare(names[a], names[b], Qt::CaseSensitive);
        return codes != 0 ? codes < 0 : a < b;
    };
    if (names.size() < SortKeyThreshold || !SortKeysAreNumeric) {
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int found = collator.compare(names[a], names[b]);
            return found != 0 ? found < 0 : tieBreak(a, b);
        });
        return order;
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(collator.sortKey(name));
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int found = keys[size_t(a)].compare(keys[size_t(b)]);
        return found != 0 ? found < 0 : tieBreak(a, b);
    });
    return order;
}

constexpr char16_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at bytes[i], or 0 when it is invalid
// (overlong forms, surrogates and values past U+10FFFF included).
qsizetype validSequence(const unsigned char* bytes, qsizetype size, qsizetype i)
{
    const unsigned char lead = bytes[i];
    qsizetype length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const unsigned char next = bytes[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool isEscape(char16_t unit)
{
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

QChar unitOf(QChar unit)
{
    return unit;
}

QChar unitOf(char byte)
{
    return QChar(char16_t(static_cast<unsigned char>(byte)));
}

// Greedy match with one backtrack point: the last "*" seen.
template<typename Unit>
bool matchWildcards(QStringView pattern, const Unit* name, qsizetype size)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starAt = -1;
    qsizetype starName = 0;
    while (n < size) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || sameFolded(pattern[p], unitOf(name[n])))) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

} // namespace

bool WildcardMatch(QStringView pattern, QStringView name)
{
    if (pattern == u"*.*")
        return true;
    return matchWildcards(pattern, name.data(), name.size());
}

bool WildcardMatchFileName(QStringView pattern, const char* bytes, qsizetype size)
{
    if (pattern == u"*.*")
        return true;
    // One ASCII byte is one character, and folding ASCII needs no tables;
    // anything else takes the characters the name decodes to ("?" matches
    // one of them, and folding reaches beyond ASCII: the Kelvin sign folds
    // to "k").
    const bool asciiName =
      std::all_of(bytes, bytes + size, [](char byte) { return (byte & 0x80) == 0; });
    if (asciiName && isAscii(pattern))
        return matchWildcards(pattern, bytes, size);
    return WildcardMatch(pattern, DecodeFileName(bytes, size));
}

void SortNaturally(QStringList& names)
{
    if (names.size() < 2)
        return;
    const std::vector<qsizetype> order = naturalOrder(naturalCollator(), names);
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype position : order)
        sorted.append(std::move(names[position]));
    names = std::move(sorted);
}

QList<qsizetype> NaturalOrder(const QStringList& names)
{
    // A collator of its own: a shared one may not be used on two threads.
    const std::vector<qsizetype> order = naturalOrder(makeNaturalCollator(), names);
    return QList<qsizetype>(order.begin(), order.end());
}

QString DecodeFileName(const char* bytes, qsizetype size)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < size && data[i] < 0x80)
        ++i;
    if (i == size)
        return QString::fromLatin1(bytes, size);
    QString result;
    result.reserve(size);
    result.append(QLatin1String(bytes, i));
    while (i < size) {
        const qsizetype length = validSequence(data, size, i);
        if (length == 0) {
            result.append(QChar(char16_t(EscapeBase + data[i])));
            ++i;
        } else {
            // Decoded here: QString::fromUtf8 would drop a U+FEFF (EF BB BF)
            // as a byte-order mark, and the name would lose it.
            char32_t value = length == 1 ? data[i] : data[i] & (0x7F >> length);
            for (qsizetype k = 1; k < length; ++k)
                value = (value << 6) | (data[i + k] & 0x3F);
            if (QChar::requiresSurrogates(value)) {
                result.append(QChar(QChar::highSurrogate(value)));
                result.append(QChar(QChar::lowSurrogate(value)));
            } else {
                result.append(QChar(char16_t(value)));
            }
            i += length;
        }
    }
    return result;
}

QString DecodeFileName(const QByteArray& bytes)
{
    return DecodeFileName(bytes.constData(), bytes.size());
}

QByteArray EncodeFileName(const QString& name)
{
    const qsizetype size = name.size();
    const auto* units = reinterpret_cast<const char16_t*>(name.utf16());
    bool escaped = false;
    for (qsizetype i = 0; i < size && !escaped; ++i)
        escaped = isEscape(units[i]);
    if (!escaped)
        return name.toUtf8();
    QByteArray result;
    result.reserve(size * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        // A low surrogate that follows a high one belongs to a real character.
        const bool escape =
          i < size && isEscape(units[i]) && !(i > 0 && QChar::isHighSurrogate(units[i - 1]));
        if (i == size || escape) {
            result.append(QStringView(units + runStart, i - runStart).toUtf8());
            if (escape)
                result.append(char(units[i] - EscapeBase));
            runStart = i + 1;
        }
    }
    return result;
}
