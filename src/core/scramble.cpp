#include "scramble.h"

#include <QStringDecoder>

#include "pathhelpers.h"
#include "platform/filenamerules.h"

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

namespace {

// The bytes a text is scrambled as. A POSIX path is bytes: its name's own
// encoding (UTF-8, and the raw bytes of a name that is not UTF-8) keeps every
// path. On Windows names are UTF-16 and UTF-8 keeps every letter, where the
// ANSI code page would turn letters outside it into "?".
QByteArray textBytes(const QString& text, PathSyntax syntax)
{
    return syntax == PathSyntax::Posix ? EncodeFileName(text) : text.toUtf8();
}

// Bytes that are not UTF-8 are, on POSIX, a name's own bytes; on Windows they
// come from earlier versions, which stored the ANSI code page.
QString bytesText(const QByteArray& bytes, PathSyntax syntax)
{
    if (syntax == PathSyntax::Posix)
        return DecodeFileName(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? QString::fromLocal8Bit(bytes) : decoded;
}

} // namespace

QString ScrambleText(const QString& text, const std::function<void()>& pumpEvents, QStringView key)
{
    return fromCodes(
      ScrambleBytes(textBytes(text, NativePathSyntax), key.toString().toUtf8(), pumpEvents));
}

QString UnscrambleText(const QString& text,
                       const std::function<void()>& pumpEvents,
                       QStringView key)
{
    return bytesText(UnscrambleBytes(toCodes(text), key.toString().toUtf8(), pumpEvents),
                     NativePathSyntax);
}
