#pragma once

#include <QString>
#include <optional>

class FileSystem;

// The path rules of the two platforms, so both can be tested anywhere.
enum class PathSyntax
{
    Windows,
    Posix
};

#ifdef Q_OS_WIN
inline constexpr PathSyntax NativePathSyntax = PathSyntax::Windows;
#else
inline constexpr PathSyntax NativePathSyntax = PathSyntax::Posix;
#endif

// The separator of the syntax: "\" or "/".
QChar PathSeparator(PathSyntax syntax = NativePathSyntax);

// Windows: pairs of backslashes collapse one pass left to right, and a leading
// run of backslashes becomes exactly two (network paths keep theirs). POSIX:
// every run of "/" becomes one.
QString NormalizePath(const QString& path, PathSyntax syntax = NativePathSyntax);

// The text after the last separator, or the whole path when it has none.
QString FileNameOf(const QString& path, PathSyntax syntax = NativePathSyntax);

// True when the file system gives a modification time for the path; folders
// count too. Never fails.
bool FileExists(const QString& path, FileSystem& fileSystem);

// True for a folder, false for anything else, no value when the attributes
// cannot be read. Never fails.
std::optional<bool> IsFolder(const QString& path, FileSystem& fileSystem);
