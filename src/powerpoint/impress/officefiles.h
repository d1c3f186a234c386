#pragma once

#include <QString>

// The office installation as files, read without loading any of its code:
// what the program decides "installed" from before its window shows.
namespace OfficeFiles {

// The start command of the installation this program was built for, whose
// UNO runtime it connects through.
QString defaultSoffice();

// The start command can be run and the office program lies, runnable, beside
// the file it leads to.
bool present(const QString& sofficePath);

} // namespace OfficeFiles
