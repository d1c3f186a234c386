/*
 * Chooses the platform's file-system class at compile time (Windows or POSIX); each
 * makeNativeFileSystem call returns a new, caller-owned instance.
 */
#include "filesystem.h"

#ifdef Q_OS_WIN
#include "windowsfilesystem.h"
using NativeFileSystem = WindowsFileSystem;
#else
#include "posixfilesystem.h"
using NativeFileSystem = PosixFileSystem;
#endif

std::unique_ptr<FileSystem> makeNativeFileSystem()
{
    return std::make_unique<NativeFileSystem>();
}
