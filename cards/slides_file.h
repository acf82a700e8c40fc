#pragma once
// The slide list (om_slides.dat): fixed 255-byte records without header or separators, one full
// picture path each, blank-filled. Pure: bytes in, bytes out; the disk is in cards/slides.h.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct SlideListRecord {
    char Path[255];  // ANSI, left-aligned, blanks up to the end
};
static_assert(sizeof(SlideListRecord) == 255);
constexpr size_t SlideRecordSize = sizeof(SlideListRecord);

// Whole records only: a torn tail is never a slide.
int SlideCountOf(std::string_view bytes);
// One record for the path: cut to 255 bytes, else filled up with blanks.
std::string SlideRecordText(std::string_view path);
// The paths of the whole records, blanks at both ends removed.
std::vector<std::string> SlidePaths(std::string_view bytes);

// The list with the path as a new last record (a torn tail is overwritten).
std::string WithSlideAdded(std::string_view bytes, std::string_view path);
// The list with the records at zero-based a and b exchanged; unchanged when either is no slide.
std::string WithSlidesSwapped(std::string_view bytes, int a, int b);
// The list without the record at zero-based index; unchanged when it is no slide.
std::string WithSlideRemoved(std::string_view bytes, int index);
