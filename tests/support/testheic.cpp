/*
 * Encodes a QImage as an HEVC HEIF file in memory with libheif. The file states the display
 * orientation and can carry an EXIF block. A context, an encoder, an RGB image, encoding options
 * and an encoded image handle are each held in a unique_ptr that calls libheif's own free
 * function. The context is declared first, so it is released after the others. Every libheif error
 * ends the call with an empty QByteArray. The finished file is streamed into a QByteArray through
 * a writer callback.
 */
#include "testpictures.h"

#include <cstring>
#include <libheif/heif.h>
#include <memory>

namespace {

// Writer callback for heif_context_write: the user pointer is the QByteArray being filled, and
// each piece libheif hands over is appended to it.
heif_error appendTo(heif_context*, const void* data, size_t size, void* file)
{
    static_cast<QByteArray*>(file)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{ heif_error_Ok, heif_suberror_Unspecified, "" };
}

// Makes a libheif release function usable as a unique_ptr deleter, so each object is freed on
// every early return.
template<typename T, auto Free>
struct Deleter
{
    void operator()(T* object) const { Free(object); }
};

template<typename T, auto Free>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

} // namespace

bool CanWriteHeic()
{
    // This build links libheif.
    return true;
}

QByteArray HeicFile(const QImage& stored, int orientation, const QByteArray& exifTiff)
{
    const Owned<heif_context, heif_context_free> context(heif_context_alloc());
    heif_encoder* encoderFound = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoderFound)
          .code != heif_error_Ok)
        return QByteArray();
    const Owned<heif_encoder, heif_encoder_release> encoder(encoderFound);
    heif_image* imageMade = nullptr;
    if (heif_image_create(stored.width(),
                          stored.height(),
                          heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB,
                          &imageMade)
          .code != heif_error_Ok)
        return QByteArray();
    const Owned<heif_image, heif_image_release> image(imageMade);
    // One interleaved plane holds R, G and B bytes for each pixel, 8 bits per channel.
    if (heif_image_add_plane(
          image.get(), heif_channel_interleaved, stored.width(), stored.height(), 8)
          .code != heif_error_Ok)
        return QByteArray();
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    const QImage rgb = stored.convertToFormat(QImage::Format_RGB888);
    // Rows are copied one at a time because libheif's stride may be wider than width × 3 bytes. A
    // 5-pixel row copies 15 bytes, and any stride padding past them is left alone.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_encoder_set_lossy_quality(encoder.get(), 95);

    const Owned<heif_encoding_options, heif_encoding_options_free> options(
      heif_encoding_options_alloc());
    // libheif numbers its turns as the EXIF tag does.
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle* handleMade = nullptr;
    if (heif_context_encode_image(
          context.get(), image.get(), encoder.get(), options.get(), &handleMade)
          .code != heif_error_Ok)
        return QByteArray();
    const Owned<heif_image_handle, heif_image_handle_release> handle(handleMade);
    // The EXIF block is attached only when one is given.
    if (!exifTiff.isEmpty() &&
        heif_context_add_exif_metadata(
          context.get(), handle.get(), exifTiff.constData(), int(exifTiff.size()))
            .code != heif_error_Ok)
        return QByteArray();
    QByteArray file;
    // The 1 is the writer API version the struct is filled for.
    heif_writer writer{ 1, appendTo };
    if (heif_context_write(context.get(), &writer, &file).code != heif_error_Ok)
        return QByteArray();
    return file;
}
