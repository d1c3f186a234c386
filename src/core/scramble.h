#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

// The key the sample list is stored under.
inline constexpr QStringView ScrambleKey = u"tarnwick";

// Adds the key's codes to the text's codes, cycling through the key, wrapping
// past 255 by 255 (so 1..255 map onto 1..255). Works on the text's bytes as
// the platform names files: a POSIX path's own bytes (UTF-8, or whatever bytes
// a name that is not UTF-8 holds), UTF-8 on Windows, so every path without a
// code 0 survives the round trip (Windows reads unscrambled bytes that are not
// UTF-8, from earlier versions, in its 8-bit encoding); the result holds one
// character per byte (codes 1..255). Calls pumpEvents once per
// byte, so that the window can let its waiting events run.
QString ScrambleText(const QString& text,
                     const std::function<void()>& pumpEvents = {},
                     QStringView key = ScrambleKey);
QString UnscrambleText(const QString& text,
                       const std::function<void()>& pumpEvents = {},
                       QStringView key = ScrambleKey);

// The byte-level rules behind the two above.
QByteArray ScrambleBytes(const QByteArray& codes,
                         const QByteArray& key,
                         const std::function<void()>& pumpEvents = {});
QByteArray UnscrambleBytes(const QByteArray& codes,
                           const QByteArray& key,
                           const std::function<void()>& pumpEvents = {});
