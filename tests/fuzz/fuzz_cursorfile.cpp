// The pointer pictures beside the program (.cur and .ico): files a user can
// replace. A picture read from them is never empty, and its hotspot, whatever
// the header says, lies on the picture; a .cur always has one, an .ico never.
#include <QCoreApplication>
#include <QImageReader>

#include "app/cursorfile.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    Fuzz::silenceQtWarnings();
    // Pictures past this are refused by Qt's readers: the fuzzer's memory
    // limit is not the program's concern.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<CursorPicture> cursor = ReadCursorFile(bytes);
    if (!cursor)
        return 0;
    const QSize pictureSize = cursor->picture.size();
    FUZZ_CHECK(!cursor->picture.isNull() && pictureSize.width() > 0 && pictureSize.height() > 0,
               Fuzz::codes(bytes.left(64)));
    // Reserved 0, type 2 and at least one image: a cursor header.
    const bool cursorHeader = size >= 22 && data[0] == 0 && data[1] == 0 && data[2] == 2 &&
                              data[3] == 0 && (data[4] != 0 || data[5] != 0);
    FUZZ_CHECK(cursor->hotSpot.has_value() == cursorHeader, Fuzz::codes(bytes.left(64)));
    if (cursor->hotSpot) {
        const QPoint hotSpot = *cursor->hotSpot;
        FUZZ_CHECK(hotSpot.x() >= 0 && hotSpot.x() < pictureSize.width() && hotSpot.y() >= 0 &&
                     hotSpot.y() < pictureSize.height(),
                   QStringLiteral("hotspot %1,%2 off a %3 x %4 picture")
                     .arg(hotSpot.x())
                     .arg(hotSpot.y())
                     .arg(pictureSize.width())
                     .arg(pictureSize.height()));
    }
    return 0;
}
