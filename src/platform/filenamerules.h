#pragma once

#include <QByteArray>
#include <QStringList>
#include <QStringView>

// Name rules that every file-system implementation without a native directory
// search shares (POSIX and the tests' fake).

// The directory search's wildcard rule: "*" any run of characters, "?" one
// character, compared without regard to case; "*.*" matches every name, with
// or without a dot.
bool WildcardMatch(QStringView pattern, QStringView name);
// The same rule for a name as the file system's bytes (see DecodeFileName),
// decoded only when it or the pattern goes beyond ASCII.
bool WildcardMatchFileName(QStringView pattern, const char* bytes, qsizetype size);

// Puts names into natural order: numbers by value, letters without regard to
// case (img2 before img10, a before B); names that differ only in case keep a
// fixed order by their codes.
void SortNaturally(QStringList& names);
// The positions of names in the order SortNaturally gives, equal names in
// their given order. Safe on any thread: it opens a collator of its own.
QList<qsizetype> NaturalOrder(const QStringList& names);

// POSIX file names are bytes. Valid UTF-8 decodes as such; each byte of an
// invalid sequence becomes the lone surrogate U+DC80..U+DCFF, which
// EncodeFileName turns back into that byte, so every name on disk survives the
// trip through a QString unchanged.
QString DecodeFileName(const char* bytes, qsizetype size);
QString DecodeFileName(const QByteArray& bytes);
QByteArray EncodeFileName(const QString& name);
