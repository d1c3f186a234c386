#include "scramble.h"

#include <QStringDecoder>

namespace {

template<typename Combine>
QByteArray transform(const QByteArray& codes,
                     const QByteArray& key,
                     const std::function<void()>& pumpEvents,
                     Combine combine)
{
    Q_ASSERT(!key.isEmpty());
    QByteArray result;
    result.reserve(codes.size());
    qsizetype keyPosition = 0;
    for (const char code : codes) {
        if (pumpEvents)
            pumpEvents();
        const int c = static_cast<unsigned char>(code);
        const int e = static_cast<unsigned char>(key[keyPosition]);
        keyPosition = (keyPosition + 1) % key.size();
        result.append(static_cast<char>(combine(c, e)));
    }
    return result;
}

QString fromCodes(const QByteArray& codes)
{
    return QString::fromLatin1(codes);
}

QByteArray toCodes(const QString& text)
{
    return text.toLatin1();
}

} // namespace

QByteArray ScrambleBytes(const QByteArray& codes,
                         const QByteArray& key,
                         const std::function<void()>& pumpEvents)
{
    return transform(codes, key, pumpEvents, [](int c, int e) {
        const int v = c + e;
        return v > 255 ? v - 255 : v;
    });
}

QByteArray UnscrambleBytes(const QByteArray& codes,
                           const QByteArray& key,
                           const std::function<void()>& pumpEvents)
{
    return transform(codes, key, pumpEvents, [](int c, int e) {
        const int v = c - e;
        return v < 1 ? v + 255 : v;
    });
}

// Text is scrambled as UTF-8, so every letter of a path survives; the
// Windows ANSI code page would turn letters outside it into "?".
QString ScrambleText(const QString& text, const std::function<void()>& pumpEvents, QStringView key)
{
    return fromCodes(ScrambleBytes(text.toUtf8(), key.toString().toUtf8(), pumpEvents));
}

// Values stored by earlier versions hold the system's 8-bit codes (the ANSI
// code page on Windows): bytes that are not UTF-8 are read that way.
QString UnscrambleText(const QString& text,
                       const std::function<void()>& pumpEvents,
                       QStringView key)
{
    const QByteArray bytes = UnscrambleBytes(toCodes(text), key.toString().toUtf8(), pumpEvents);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? QString::fromLocal8Bit(bytes) : decoded;
}
