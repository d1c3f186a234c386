#pragma once

#include <QString>

// Which pipe our office listens on, for this user: its name has a random part
// that nobody else can predict, so it is kept in a file only the user can
// read, where the next start of the program finds it.
namespace RememberedPipe {

// The user's runtime folder (XDG_RUNTIME_DIR) when it is the user's own and
// closed to others; else a folder in the user's cache folder.
QString defaultFolder();

// The remembered name, when the file is the user's own, closed to others, and
// holds a plain pipe name that begins with prefix; else "".
QString read(const QString& folder, const QString& prefix);

// Remembers the name in a file only the user can read or write. A failure
// leaves the old name: the office is then still found by its process.
void write(const QString& folder, const QString& name);

} // namespace RememberedPipe
