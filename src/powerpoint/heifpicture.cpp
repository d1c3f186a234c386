/*
 * Reads HEIF pictures through libheif: IsHeifPicture checks the first bytes, HeifShownSize reads
 * the primary picture's size without decoding, and DecodeHeif decodes it into a QImage. The last
 * two share primaryPicture, which reads from the caller's QByteArray without copying, so the
 * bytes, context and handle must all live until the last libheif call. unique_ptr aliases with
 * libheif's free and release functions clean up on each early return.
 */
#include "heifpicture.h"

#include <libheif/heif.h>

#include <memory>

namespace {

struct ContextDeleter
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

// The primary picture of the file; the bytes must outlive the handle.
Handle primaryPicture(const QByteArray& file, Context& context)
{
    // Given back through the reference so the context outlives the handle taken from it.
    context.reset(heif_context_alloc());
    if (!context)
        return nullptr;
    // Any read error gives nullptr, which callers treat as no picture.
    if (heif_context_read_from_memory_without_copy(
          context.get(), file.constData(), size_t(file.size()), nullptr)
          .code != heif_error_Ok)
        return nullptr;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return nullptr;
    return Handle(handle);
}

} // namespace

bool IsHeifPicture(const QByteArray& head)
{
    // Fewer than 12 bytes are rejected before libheif sees them.
    if (head.size() < 12)
        return false;
    const heif_filetype_result type =
      heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    // Only a file libheif can read counts; a HEIF type it cannot decode gives false.
    return type == heif_filetype_yes_supported;
}

std::optional<QSize> HeifShownSize(const QByteArray& file)
{
    // Declared before the handle, so the handle is released before the context is freed.
    Context context;
    const Handle handle = primaryPicture(file, context);
    if (!handle)
        return std::nullopt;
    // The handle's size is the one viewers show, its turns applied.
    const QSize size(heif_image_handle_get_width(handle.get()),
                     heif_image_handle_get_height(handle.get()));
    // A zero or negative dimension gives no size.
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

QImage DecodeHeif(const QByteArray& file)
{
    Context context;
    const Handle handle = primaryPicture(file, context);
    if (!handle)
        return QImage();
    // RGBA is asked for only when the file has alpha, so the QImage format below matches the
    // plane's 4 or 3 bytes per pixel.
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image* decoded = nullptr;
    // The decoder applies the file's turns and mirrors by default.
    if (heif_decode_image(handle.get(),
                          &decoded,
                          heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          nullptr)
          .code != heif_error_Ok)
        return QImage();
    // Owned from here, so each later return releases the decoded image.
    const Image image(decoded);
    int stride = 0;
    // Rows may be padded; stride is a row's length in bytes and is passed on to QImage as is.
    const uint8_t* pixels =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return QImage();
    // A copy: the decoder's planes go with its image.
    return QImage(
             pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
      .copy();
}
