/*
 * Judges the installation by file checks alone: the built-in start command, and whether it and the
 * office binary beside its target are runnable files.
 */
#include "officefiles.h"

#include <QFileInfo>

namespace OfficeFiles {

QString defaultSoffice()
{
    return QStringLiteral(VARNELLO_LO_PROGRAM_DIR "/soffice");
}

bool present(const QString& sofficePath)
{
    const QFileInfo start(sofficePath);
    if (!start.isFile() || !start.isExecutable())
        return false;
    // Links are resolved first, so soffice.bin is looked for beside the file the start command
    // finally leads to.
    const QFileInfo office(QFileInfo(start.canonicalFilePath()).path() +
                           QStringLiteral("/soffice.bin"));
    return office.isFile() && office.isExecutable();
}

} // namespace OfficeFiles
