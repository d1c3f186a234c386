/*
 * Opens libheif at run time and fills HeifLibrary's function pointers from it, once for the whole
 * process. get() runs open() on its first call and from then on hands every caller the same filled
 * object, or null when loading or any lookup failed. Nothing writes the pointers after that first
 * call, so callers need only check get() for null.
 */
#include "heiflibrary.h"

#include <QLibrary>

namespace {

// Resolves `name` into `call`; false when the library lacks it.
template<typename Call>
bool resolve(QLibrary& library, const char* name, Call& call)
{
    // QLibrary::resolve gives a generic function pointer; the cast gives it the exact signature
    // that the field's decltype takes from the libheif header.
    call = reinterpret_cast<Call>(library.resolve(name));
    return call != nullptr;
}

} // namespace

const HeifLibrary* HeifLibrary::get()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together, so open() runs once and a failure is never retried.
    static const HeifLibrary* const opened = [] {
        static HeifLibrary library;
        return library.open() ? &library : nullptr;
    }();
    return opened;
}

bool HeifLibrary::open()
{
    // The name the build linked against (VARNELLO_LIBHEIF_SONAME), so the
    // calls match the header they were compiled with. Never unloaded.
    QLibrary library(QStringLiteral(VARNELLO_LIBHEIF_SONAME));
    // The hint must be set before load(); it keeps the library mapped after this QLibrary object
    // goes away when the function returns, so the resolved pointers stay valid.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return false;
    // The && chain stops at the first missing symbol; pointers resolved before it stay set, but
    // get() then never hands this object out.
    return resolve(library, "heif_check_filetype", check_filetype) &&
           resolve(library, "heif_context_alloc", context_alloc) &&
           resolve(library, "heif_context_free", context_free) &&
           resolve(library, "heif_context_read_from_reader", context_read_from_reader) &&
           resolve(
             library, "heif_context_get_primary_image_handle", context_get_primary_image_handle) &&
           resolve(library, "heif_image_handle_release", image_handle_release) &&
           resolve(library, "heif_image_handle_get_width", image_handle_get_width) &&
           resolve(library, "heif_image_handle_get_height", image_handle_get_height) &&
           resolve(
             library, "heif_image_handle_has_alpha_channel", image_handle_has_alpha_channel) &&
           resolve(library,
                   "heif_image_handle_get_number_of_thumbnails",
                   image_handle_get_number_of_thumbnails) &&
           resolve(library,
                   "heif_image_handle_get_list_of_thumbnail_IDs",
                   image_handle_get_list_of_thumbnail_IDs) &&
           resolve(library, "heif_image_handle_get_thumbnail", image_handle_get_thumbnail) &&
           resolve(library,
                   "heif_image_handle_get_list_of_metadata_block_IDs",
                   image_handle_get_list_of_metadata_block_IDs) &&
           resolve(
             library, "heif_image_handle_get_metadata_size", image_handle_get_metadata_size) &&
           resolve(library, "heif_image_handle_get_metadata", image_handle_get_metadata) &&
           resolve(library, "heif_decode_image", decode_image) &&
           resolve(library, "heif_image_release", image_release) &&
           resolve(library, "heif_image_get_plane_readonly", image_get_plane_readonly) &&
           resolve(library, "heif_image_get_width", image_get_width) &&
           resolve(library, "heif_image_get_height", image_get_height);
}
