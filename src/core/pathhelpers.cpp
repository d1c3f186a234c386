/*
 * Path rules for both syntaxes as plain text functions, with existence and folder questions put to
 * a FileSystem passed in, so all can be tested on any platform.
 */
#include "pathhelpers.h"

#include "platform/filesystem.h"

namespace {

// One pass, left to right: each non-overlapping pair "\\" becomes "\".
QString collapsePairs(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        // Three backslashes in a row give two: the first pair collapses and the third is copied on
        // its own.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\\'))
            ++i;
    }
    return result;
}

QString normalizeWindows(const QString& path)
{
    if (!path.startsWith(QLatin1Char('\\')))
        return collapsePairs(path);
    // p skips the whole leading run, so the rest is collapsed on its own and cannot merge with the
    // two backslashes put in front.
    qsizetype p = 1;
    while (p < path.size() && path[p] == QLatin1Char('\\'))
        ++p;
    return QStringLiteral("\\\\") + collapsePairs(QStringView(path).mid(p));
}

QString normalizePosix(const QString& path)
{
    // Most paths have nothing to collapse: they are given back unchanged.
    if (!path.contains(u"//"))
        return path;
    QString result;
    result.reserve(path.size());
    for (const QChar c : path) {
        // Checking the output rather than the input keeps only the first slash of each run.
        if (c == QLatin1Char('/') && result.endsWith(QLatin1Char('/')))
            continue;
        result.append(c);
    }
    return result;
}

} // namespace

QChar PathSeparator(PathSyntax syntax)
{
    return syntax == PathSyntax::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

QString NormalizePath(const QString& path, PathSyntax syntax)
{
    return syntax == PathSyntax::Windows ? normalizeWindows(path) : normalizePosix(path);
}

QString FileNameOf(const QString& path, PathSyntax syntax)
{
    // lastIndexOf gives -1 when there is no separator, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(PathSeparator(syntax)) + 1);
}

bool FileExists(const QString& path, FileSystem& fileSystem)
{
    return fileSystem.hasModificationTime(path);
}

std::optional<bool> IsFolder(const QString& path, FileSystem& fileSystem)
{
    const std::optional<int> attributes = fileSystem.attributes(path);
    if (!attributes)
        return std::nullopt;
    return (*attributes & FileSystem::Directory) != 0;
}
