#pragma once

// The slide size a run sets before its first picture.
enum class SlideSizeChoice
{
    OfficeDefault, // the new presentation's own
    Wide,          // 16:9
    Standard,      // 4:3
    AsPhotos,      // the most common aspect of the list's pictures
};

// What a picture's caption says.
enum class CaptionSource
{
    FileName,
    DateTaken,   // the camera's clock, else the file name
    Description, // the photo's own title or description, else the file name
};

// The options that make the new presentation a show of its own: how it
// advances, how its slides look and what its pictures say. The defaults are
// the program's plain behaviour, each option off.
struct DeckOptions
{
    static constexpr int MinAdvanceSeconds = 1;
    static constexpr int MaxAdvanceSeconds = 3600;

    // Every slide advances after advanceSeconds.
    bool advance = false;
    int advanceSeconds = 5;
    // The show starts again after its last slide until Esc.
    bool loop = false;
    SlideSizeChoice slideSize = SlideSizeChoice::OfficeDefault;
    // Black slides with white captions.
    bool dark = false;
    // One picture per slide with the fit: two portrait photos next to each
    // other in the list share a slide.
    bool pairPortraits = false;
    CaptionSource captionSource = CaptionSource::FileName;
    // Each new slide goes after the last one rather than in front.
    bool listOrder = false;
    // Each picture gets its description, or its file name, as alternative
    // text.
    bool altText = false;

    bool operator==(const DeckOptions& other) const
    {
        return advance == other.advance && advanceSeconds == other.advanceSeconds &&
               loop == other.loop && slideSize == other.slideSize && dark == other.dark &&
               pairPortraits == other.pairPortraits && captionSource == other.captionSource &&
               listOrder == other.listOrder && altText == other.altText;
    }
    bool operator!=(const DeckOptions& other) const { return !(*this == other); }
};
