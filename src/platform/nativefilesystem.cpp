#include "filesystem.h"

#ifdef Q_OS_WIN
#include "windowsfilesystem.h"
using NativeFileSystem = WindowsFileSystem;
#else
#include "posixfilesystem.h"
using NativeFileSystem = PosixFileSystem;
#endif

FileSystem& nativeFileSystem()
{
    static NativeFileSystem fileSystem;
    return fileSystem;
}
