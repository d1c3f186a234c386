#include "scramble.h"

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

QString ScrambleText(const QString& text, const std::function<void()>& pumpEvents, QStringView key)
{
    return fromCodes(ScrambleBytes(text.toLocal8Bit(), key.toString().toLocal8Bit(), pumpEvents));
}

QString UnscrambleText(const QString& text,
                       const std::function<void()>& pumpEvents,
                       QStringView key)
{
    return QString::fromLocal8Bit(
      UnscrambleBytes(toCodes(text), key.toString().toLocal8Bit(), pumpEvents));
}
