#pragma once

#include <libheif/heif.h>

// libheif's calls, from the library opened on the first HEIF picture rather
// than linked: with the decoders it pulls in, loading it cost every launch
// milliseconds before main ran, though few runs ever meet a HEIF picture.
class HeifLibrary
{
public:
    // The calls, or null when the library cannot be opened or lacks one of
    // them: then no picture is HEIF, as in a build without it. Opened once
    // for the process and never changed after, so any thread may use it.
    static const HeifLibrary* get();

    decltype(&heif_check_filetype) check_filetype = nullptr;
    decltype(&heif_context_alloc) context_alloc = nullptr;
    decltype(&heif_context_free) context_free = nullptr;
    decltype(&heif_context_read_from_reader) context_read_from_reader = nullptr;
    decltype(&heif_context_get_primary_image_handle) context_get_primary_image_handle = nullptr;
    decltype(&heif_image_handle_release) image_handle_release = nullptr;
    decltype(&heif_image_handle_get_width) image_handle_get_width = nullptr;
    decltype(&heif_image_handle_get_height) image_handle_get_height = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) image_handle_has_alpha_channel = nullptr;
    decltype(&heif_image_handle_get_number_of_thumbnails) image_handle_get_number_of_thumbnails =
      nullptr;
    decltype(&heif_image_handle_get_list_of_thumbnail_IDs) image_handle_get_list_of_thumbnail_IDs =
      nullptr;
    decltype(&heif_image_handle_get_thumbnail) image_handle_get_thumbnail = nullptr;
    decltype(&heif_image_handle_get_list_of_metadata_block_IDs)
      image_handle_get_list_of_metadata_block_IDs = nullptr;
    decltype(&heif_image_handle_get_metadata_size) image_handle_get_metadata_size = nullptr;
    decltype(&heif_image_handle_get_metadata) image_handle_get_metadata = nullptr;
    decltype(&heif_decode_image) decode_image = nullptr;
    decltype(&heif_image_release) image_release = nullptr;
    decltype(&heif_image_get_plane_readonly) image_get_plane_readonly = nullptr;
    decltype(&heif_image_get_width) image_get_width = nullptr;
    decltype(&heif_image_get_height) image_get_height = nullptr;

private:
    HeifLibrary() = default;
    // Whether every call resolved.
    bool open();
};
