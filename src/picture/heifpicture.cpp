#include "heifpicture.h"

#include <QIODevice>

#include "heiflibrary.h"

#include <memory>
#include <vector>

namespace {

// The library's calls; only asked for once a file was opened with them.
const HeifLibrary& calls()
{
    return *HeifLibrary::get();
}

struct ContextDeleter
{
    void operator()(heif_context* context) const { calls().context_free(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle* handle) const { calls().image_handle_release(handle); }
};
struct ImageDeleter
{
    void operator()(heif_image* image) const { calls().image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

// libheif reads through the device, from where the file starts, and only
// what it asks for.
struct DeviceReader
{
    QIODevice& device;
    qint64 start;
    qint64 size;

    static DeviceReader* of(void* userData) { return static_cast<DeviceReader*>(userData); }

    static int64_t position(void* userData)
    {
        DeviceReader* reader = of(userData);
        return reader->device.pos() - reader->start;
    }
    static int read(void* data, size_t size, void* userData)
    {
        DeviceReader* reader = of(userData);
        const qint64 wanted = qint64(size);
        return reader->device.read(static_cast<char*>(data), wanted) == wanted ? 0 : 1;
    }
    static int seek(int64_t position, void* userData)
    {
        DeviceReader* reader = of(userData);
        if (position < 0 || position > reader->size)
            return 1;
        return reader->device.seek(reader->start + position) ? 0 : 1;
    }
    static heif_reader_grow_status waitForSize(int64_t target, void* userData)
    {
        return target <= of(userData)->size ? heif_reader_grow_status_size_reached
                                            : heif_reader_grow_status_size_beyond_eof;
    }
};

const heif_reader DeviceReaderCalls = {
    1,
    &DeviceReader::position,
    &DeviceReader::read,
    &DeviceReader::seek,
    &DeviceReader::waitForSize,
};

// The file as libheif sees it; the reader must outlive the context.
class HeifFile
{
public:
    explicit HeifFile(QIODevice& device)
      : m_reader{ device, device.pos(), device.size() - device.pos() }
    {
        // A device that cannot seek (a pipe) would have to be read whole.
        if (device.isSequential() || !HeifLibrary::get())
            return;
        m_context.reset(calls().context_alloc());
        if (m_context &&
            calls()
                .context_read_from_reader(m_context.get(), &DeviceReaderCalls, &m_reader, nullptr)
                .code != heif_error_Ok)
            m_context.reset();
    }

    // The primary picture.
    Handle primary() const
    {
        heif_image_handle* handle = nullptr;
        if (!m_context || calls().context_get_primary_image_handle(m_context.get(), &handle).code !=
                            heif_error_Ok)
            return nullptr;
        return Handle(handle);
    }

private:
    DeviceReader m_reader;
    Context m_context;
};

// The smallest thumbnail of the picture that still covers box, if any.
Handle thumbnailCovering(const Handle& picture, const QSize& box)
{
    const int count = calls().image_handle_get_number_of_thumbnails(picture.get());
    if (count <= 0 || box.isEmpty())
        return nullptr;
    std::vector<heif_item_id> ids(size_t(count), 0);
    calls().image_handle_get_list_of_thumbnail_IDs(picture.get(), ids.data(), count);
    Handle best;
    for (const heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (calls().image_handle_get_thumbnail(picture.get(), id, &thumbnail).code != heif_error_Ok)
            continue;
        Handle candidate(thumbnail);
        const QSize size(calls().image_handle_get_width(thumbnail),
                         calls().image_handle_get_height(thumbnail));
        const QSize needed = QSize(calls().image_handle_get_width(picture.get()),
                                   calls().image_handle_get_height(picture.get()))
                               .scaled(box, Qt::KeepAspectRatio);
        if (size.width() < needed.width() || size.height() < needed.height())
            continue;
        if (!best ||
            calls().image_handle_get_width(thumbnail) < calls().image_handle_get_width(best.get()))
            best = std::move(candidate);
    }
    return best;
}

QImage decode(const Handle& handle)
{
    const bool alpha = calls().image_handle_has_alpha_channel(handle.get());
    heif_image* decoded = nullptr;
    // The decoder applies the file's turns and mirrors by default.
    if (calls()
          .decode_image(handle.get(),
                        &decoded,
                        heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                        nullptr)
          .code != heif_error_Ok)
        return QImage();
    const Image image(decoded);
    int stride = 0;
    const uint8_t* pixels =
      calls().image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = calls().image_get_width(image.get(), heif_channel_interleaved);
    const int height = calls().image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return QImage();
    // A copy: the decoder's planes go with its image.
    return QImage(
             pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
      .copy();
}

} // namespace

bool IsHeifPicture(const QByteArray& head)
{
    // Every HEIF file opens with its "ftyp" box: other pictures are told
    // apart without opening the library.
    if (head.size() < 12 || head.mid(4, 4) != QByteArrayLiteral("ftyp") || !HeifLibrary::get())
        return false;
    const heif_filetype_result type =
      calls().check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    return type == heif_filetype_yes_supported;
}

std::optional<QSize> HeifShownSize(QIODevice& file)
{
    const HeifFile heif(file);
    const Handle handle = heif.primary();
    if (!handle)
        return std::nullopt;
    // The handle's size is the one viewers show, its turns applied.
    const QSize size(calls().image_handle_get_width(handle.get()),
                     calls().image_handle_get_height(handle.get()));
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

QImage DecodeHeif(QIODevice& file, const QSize& box)
{
    const HeifFile heif(file);
    const Handle handle = heif.primary();
    if (!handle)
        return QImage();
    if (const Handle thumbnail = thumbnailCovering(handle, box)) {
        const QImage image = decode(thumbnail);
        if (!image.isNull())
            return image;
    }
    return decode(handle);
}

QByteArray HeifExif(QIODevice& file)
{
    const HeifFile heif(file);
    const Handle handle = heif.primary();
    if (!handle)
        return QByteArray();
    heif_item_id id = 0;
    if (calls().image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1)
        return QByteArray();
    const size_t size = calls().image_handle_get_metadata_size(handle.get(), id);
    // An EXIF block is at most 64 KB in a JPEG; a few times that is plenty.
    if (size < 4 || size > 1024 * 1024)
        return QByteArray();
    QByteArray block(qsizetype(size), Qt::Uninitialized);
    if (calls().image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok)
        return QByteArray();
    // The block starts with the offset of the TIFF header after that field.
    const quint32 offset = quint32(quint8(block.at(0))) << 24 | quint32(quint8(block.at(1))) << 16 |
                           quint32(quint8(block.at(2))) << 8 | quint32(quint8(block.at(3)));
    if (offset > quint32(block.size() - 4))
        return QByteArray();
    return block.mid(4 + qsizetype(offset));
}
