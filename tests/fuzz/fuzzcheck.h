#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <functional>

// A promise of the parser under test: when it does not hold, the fuzzer stops
// with the input that broke it, as it does for a crash.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr,                                                                   \
                         "broken promise at %s:%d: %s\n  %s\n",                                    \
                         __FILE__,                                                                 \
                         __LINE__,                                                                 \
                         #condition,                                                               \
                         QString(what).toUtf8().constData());                                      \
            Fuzz::beforeAbort();                                                                   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace Fuzz {

// What a target removes before a broken promise stops it (files it made).
inline std::function<void()>& beforeAbortHook()
{
    static std::function<void()> hook;
    return hook;
}

inline void beforeAbort()
{
    if (beforeAbortHook())
        beforeAbortHook()();
}

// Qt's readers warn about every broken file; the fuzzer's log needs none of it.
inline void silenceQtWarnings()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// A text for a failure message: the characters as hexadecimal codes, so
// blanks and bytes that are not UTF-8 show.
inline QString codes(const QString& text)
{
    QString result;
    for (const QChar c : text)
        result += QStringLiteral("%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return result.trimmed();
}

inline QString codes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace Fuzz
