// Picture files: whatever a user lists. The header reader must give a size
// that is a size, a decoded size that follows from it and an orientation
// from 1 to 8; a file with a signature is sized by the signature's reader
// whatever its name; a TGA by name is sized from its own header or not at
// all, never by a reader that merely claims its zero bytes. The upright turn
// gives a picture of the size the header promised, turned as it says.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cmath>

#include "fuzzcheck.h"
#include "picture/pictureheader.h"

namespace {

// Names whose extensions choose each of the readers, and one that chooses none.
const QString Names[] = {
    QStringLiteral("p"),      QStringLiteral("p.tga"),  QStringLiteral("p.jpg"),
    QStringLiteral("p.png"),  QStringLiteral("p.ico"),  QStringLiteral("p.cur"),
    QStringLiteral("p.gif"),  QStringLiteral("p.bmp"),  QStringLiteral("p.tif"),
    QStringLiteral("p.webp"), QStringLiteral("p.wbmp"), QStringLiteral("p.ppm"),
};

// The pictures the upright turn decodes: those the program turns (tagged 2 to
// 8), and small untagged ones so that every reader's decoding is tried; large
// ones only cost the fuzzer time.
constexpr qint64 MaxTurnedPixels = 1 << 16;
constexpr qint64 MaxUntaggedTurnedPixels = 1 << 12;

bool hasSignature(const QByteArray& bytes)
{
    for (const char* signature : { "\x89PNG\r\n\x1a\n",
                                   "\xff\xd8\xff",
                                   "GIF87a",
                                   "GIF89a",
                                   "BM",
                                   "\x8aMNG\r\n\x1a\n",
                                   "icns" }) {
        if (bytes.startsWith(signature))
            return true;
    }
    return bytes.startsWith(QByteArrayView("II*\0", 4)) ||
           bytes.startsWith(QByteArrayView("MM\0*", 4)) ||
           (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
}

QString describe(const std::optional<PictureHeader>& header)
{
    if (!header)
        return QStringLiteral("no header");
    return QStringLiteral("%1 x %2, %3 bits, orientation %4, %5 x %6 dots/m")
      .arg(header->pixels.width())
      .arg(header->pixels.height())
      .arg(header->bitsPerPixel)
      .arg(header->orientation.tag())
      .arg(header->dotsPerMeter.width())
      .arg(header->dotsPerMeter.height());
}

bool same(const std::optional<PictureHeader>& a, const std::optional<PictureHeader>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->pixels == b->pixels && a->bitsPerPixel == b->bitsPerPixel &&
           a->orientation == b->orientation && a->dotsPerMeter == b->dotsPerMeter;
}

std::optional<PictureHeader> headerOf(const QByteArray& bytes, const QString& name)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPictureHeader(buffer, name);
}

void checkHeader(const PictureHeader& header, const QByteArray& bytes, const QString& name)
{
    const QString what = name + QStringLiteral(": ") + describe(header);
    FUZZ_CHECK(header.pixels.width() > 0 && header.pixels.height() > 0, what);
    FUZZ_CHECK(header.bitsPerPixel >= 32 && header.bitsPerPixel <= 128, what);
    FUZZ_CHECK(header.orientation.tag() >= 1 && header.orientation.tag() <= 8, what);
    FUZZ_CHECK(header.dotsPerMeter.width() >= 0 && header.dotsPerMeter.height() >= 0, what);
    FUZZ_CHECK(
      header.decodedBytes() ==
        (qint64(header.pixels.width()) * header.pixels.height() * header.bitsPerPixel + 7) / 8,
      what);
    FUZZ_CHECK(header.orientedPixels() ==
                 (header.orientation.tag() >= 5 ? header.pixels.transposed() : header.pixels),
               what);
    const QSizeF points = header.naturalSizePoints();
    FUZZ_CHECK(std::isfinite(points.width()) && std::isfinite(points.height()) &&
                 points.width() > 0 && points.height() > 0,
               what);
    const qint64 pixelCount = qint64(header.pixels.width()) * header.pixels.height();
    FUZZ_CHECK(IsTooLargeToInsert(header) ==
                 (pixelCount > MaxInsertPixels || header.decodedBytes() > MaxInsertDecodedBytes),
               what);
    // A TGA by name, without a signature, is sized from its 18-byte header.
    if (name.endsWith(QLatin1String(".tga")) && !hasSignature(bytes)) {
        const auto byte = [&](int at) { return int(quint8(bytes.at(at))); };
        FUZZ_CHECK(bytes.size() >= 18 &&
                     header.pixels == QSize(byte(12) | byte(13) << 8, byte(14) | byte(15) << 8),
                   what);
    }
}

void checkUpright(const PictureHeader& header, const QByteArray& bytes, const QString& name)
{
    const qint64 pixels = qint64(header.pixels.width()) * header.pixels.height();
    const bool tagged = !header.orientation.isUpright();
    if (pixels > (tagged ? MaxTurnedPixels : MaxUntaggedTurnedPixels))
        return;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray upright = UprightPictureFile(buffer, name, header.orientation);
    if (upright.isEmpty())
        return;
    const QImage turned = QImage::fromData(upright);
    FUZZ_CHECK(!turned.isNull(), name + QStringLiteral(": the turned file does not decode"));
    // The program turns only tagged pictures, and sizes them by the header.
    // (Qt's GIF reader may size a picture by its first frame and decode it at
    // its logical screen's size; untagged pictures are never turned.)
    if (!tagged)
        return;
    FUZZ_CHECK(
      turned.size() == header.orientedPixels(),
      name +
        QStringLiteral(": turned to %1 x %2, header ").arg(turned.width()).arg(turned.height()) +
        describe(header));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    Fuzz::silenceQtWarnings();
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool signature = hasSignature(bytes);
    const std::optional<PictureHeader> unnamed = headerOf(bytes, Names[0]);
    // The same bytes give the same header every time.
    FUZZ_CHECK(same(unnamed, headerOf(bytes, Names[0])), describe(unnamed));
    bool turned = false;
    for (const QString& name : Names) {
        const std::optional<PictureHeader> header =
          name == Names[0] ? unnamed : headerOf(bytes, name);
        // A signature decides the reader, whatever the name says.
        if (signature)
            FUZZ_CHECK(same(header, unnamed),
                       name + QStringLiteral(": ") + describe(header) +
                         QStringLiteral(", unnamed: ") + describe(unnamed));
        if (!header)
            continue;
        checkHeader(*header, bytes, name);
        if (!turned) {
            checkUpright(*header, bytes, name);
            turned = true;
        }
    }
    return 0;
}
