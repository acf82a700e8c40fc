/*
 * Works on a slide list held in memory: an edit takes the current bytes and returns a new list,
 * and a record is found at its index times the record size. Adding and removing build on the whole
 * records and so drop a torn tail, while a swap, or an edit refused for a bad index, hands the
 * bytes back with the tail still on.
 */
#include "cards/slides_file.h"

#include "text/text_util.h"

namespace {

std::string_view WholeRecords(std::string_view bytes) {
    return bytes.substr(0, static_cast<size_t>(SlideCountOf(bytes)) * SlideRecordSize);
}

std::string_view Record(std::string_view bytes, int index) {
    return bytes.substr(static_cast<size_t>(index) * SlideRecordSize, SlideRecordSize);
}

}  // namespace

int SlideCountOf(std::string_view bytes) { return static_cast<int>(bytes.size() / SlideRecordSize); }

// substr stops at the path's end, so resize has to fill a short one; a 300-byte path keeps its
// first 255 bytes.
std::string SlideRecordText(std::string_view path) {
    std::string record(path.substr(0, SlideRecordSize));
    record.resize(SlideRecordSize, ' ');
    return record;
}

std::vector<std::string> SlidePaths(std::string_view bytes) {
    std::vector<std::string> paths;
    const int count = SlideCountOf(bytes);
    paths.reserve(count);
    for (int n = 0; n < count; ++n) paths.push_back(ansi::Trim(Record(bytes, n)));
    return paths;
}

std::string WithSlideAdded(std::string_view bytes, std::string_view path) {
    return std::string(WholeRecords(bytes)) + SlideRecordText(path);
}

std::string WithSlidesSwapped(std::string_view bytes, int a, int b) {
    const int count = SlideCountOf(bytes);
    std::string list(bytes);
    if (a < 0 || b < 0 || a >= count || b >= count || a == b) return list;
    const std::string first(Record(bytes, a));
    // Both replacements take their bytes from the input, not from the list being changed, and keep
    // its length, so the offset of b still holds.
    list.replace(static_cast<size_t>(a) * SlideRecordSize, SlideRecordSize, Record(bytes, b));
    list.replace(static_cast<size_t>(b) * SlideRecordSize, SlideRecordSize, first);
    return list;
}

std::string WithSlideRemoved(std::string_view bytes, int index) {
    const int count = SlideCountOf(bytes);
    if (index < 0 || index >= count) return std::string(bytes);
    const std::string_view whole = WholeRecords(bytes);
    // Removing index 2 of 5 keeps bytes 0 to 509 and goes on from 765. For the last record the
    // second part starts at the very end and is empty.
    return std::string(whole.substr(0, static_cast<size_t>(index) * SlideRecordSize)) +
           std::string(whole.substr(static_cast<size_t>(index + 1) * SlideRecordSize));
}
