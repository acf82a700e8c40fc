/*
 * Scans outgoing HTML for attribute values that name media files on disk, and works out how large
 * files become once base64-encoded. The scan filters each value by its extension before it touches
 * the disk, since the extension test is a plain table lookup. The size functions share one helper
 * that measures a file by seeking to its end, and one formula that turns a byte count into an
 * encoded length. The only state kept between calls is the process-wide image list, which each
 * collection replaces.
 */
#include "decode/local_files.h"

#include <cstdio>

#include "text/text_util.h"

std::vector<std::string> LocalImageList;

namespace {

// Extensions are written in lower case without the dot, because the lookup lowers the path's
// extension and compares it exactly; an entry in upper case would never match.
struct MediaType {
    const char* extension;
    const char* type;
};
// Pictures, sounds and the other media a page can show or play.
constexpr MediaType MediaTypes[] = {
    {"gif", "image/gif"},        {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},     {"jpe", "image/jpeg"},
    {"png", "image/png"},        {"bmp", "image/bmp"},        {"wmf", "image/wmf"},       {"emf", "image/emf"},
    {"ico", "image/vnd.microsoft.icon"}, {"tif", "image/tiff"}, {"tiff", "image/tiff"}, {"svg", "image/svg+xml"},
    {"webp", "image/webp"},      {"mid", "audio/midi"},       {"midi", "audio/midi"},     {"rmi", "audio/midi"},
    {"wav", "audio/wav"},        {"mp3", "audio/mpeg"},       {"wma", "audio/x-ms-wma"},  {"ogg", "audio/ogg"},
    {"au", "audio/basic"},       {"snd", "audio/basic"},      {"aif", "audio/aiff"},      {"aiff", "audio/aiff"},
    {"avi", "video/x-msvideo"},  {"mpg", "video/mpeg"},       {"mpeg", "video/mpeg"},     {"mp4", "video/mp4"},
    {"wmv", "video/x-ms-wmv"},   {"mov", "video/quicktime"},  {"swf", "application/x-shockwave-flash"},
};

// Binary mode keeps the measured size equal to the bytes on disk, with no newline translation on
// Windows.
FILE* OpenForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

bool CanOpen(const std::string& path) {
    FILE* f = OpenForReading(path);
    if (!f) return false;
    std::fclose(f);
    return true;
}

// -1 when the file cannot be opened.
int64_t FileSize(const std::string& path) {
    FILE* f = OpenForReading(path);
    if (!f) return -1;
    // Stays -1 if the seek fails, so callers treat that like a file that cannot be opened.
    int64_t size = -1;
#ifdef _WIN32
    // The 64-bit calls are needed because long is 32 bits on Windows, too small for files of 2 GB
    // and more.
    if (_fseeki64(f, 0, SEEK_END) == 0) size = _ftelli64(f);
#else
    if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
#endif
    std::fclose(f);
    return size;
}

}  // namespace

std::string MediaContentType(std::string_view path) {
    size_t slash = path.find_last_of("\\/");
    // Only the part after the last slash is searched for a dot, so "my.dir/photo" counts as having
    // no extension.
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "image/gif";
    std::string extension = ansi::Lower(ansi::Trim(name.substr(dot + 1)));
    for (const MediaType& m : MediaTypes)
        if (extension == m.extension) return m.type;
    // A name ending in a dot also lands here, as its empty extension matches no entry.
    return "";
}

std::vector<std::string> FindLocalFiles(std::string_view html, const std::function<bool(const std::string&)>& exists) {
    static const std::string_view keys[] = {"src=", "src =", "value=", "value =", "background=", "background ="};
    std::vector<std::string> files;
    size_t pos = 0;
    while (pos < html.size()) {
        // The earliest key from here on; one pass over the document.
        size_t best = ansi::npos, bestLength = 0;
        for (std::string_view key : keys) {
            size_t at = ansi::FindNoCase(html, key, pos);
            if (at != ansi::npos && (at < best || (at == best && key.size() > bestLength))) {
                best = at;
                bestLength = key.size();
            }
        }
        if (best == ansi::npos) break;
        // Of the keys, only the background ones begin with "b", so the first letter tells which
        // kind matched.
        const bool background = ansi::Lower(html.substr(best, 1)) == "b";
        pos = best + bestLength;
        while (pos < html.size() && html[pos] == ' ') ++pos;
        std::string value;
        if (pos < html.size() && html[pos] == '"') {
            size_t close = html.find('"', pos + 1);
            // Without a closing quote the value has no end, so the whole search stops and the
            // files found so far are returned.
            if (close == std::string_view::npos) break;
            value = std::string(html.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else if (background) {
            // An unquoted background runs to the first blank or the end of its tag.
            size_t end = html.find_first_of(" >\t\r\n", pos);
            if (end == std::string_view::npos) end = html.size();
            value = ansi::Trim(html.substr(pos, end - pos));
            pos = end;
        } else {
            // Unquoted src and value attributes are passed over; pos already stands past the key,
            // so the loop still advances.
            continue;
        }
        if (ansi::Trim(value).empty() || ansi::FindNoCase(value, "http:") != ansi::npos) continue;
        if (MediaContentType(value).empty()) continue;
        bool seen = false;
        for (const std::string& f : files) seen = seen || ansi::EqualsNoCase(f, value);
        if (seen) continue;
        // Runs last because it may open the file. A missing file is not remembered, so a repeated
        // name is tested again.
        if (!(exists ? exists(value) : CanOpen(value))) continue;
        files.push_back(value);
    }
    return files;
}

int CollectLocalImages(std::string_view html) {
    // Replaces the old list entirely, so file numbers from an earlier call no longer apply.
    LocalImageList = FindLocalFiles(html);
    return static_cast<int>(LocalImageList.size());
}

int64_t Base64LinesSize(int64_t byteCount) {
    // Each started group of 3 bytes gives 4 characters, and each started line of 76 adds 2 for its
    // ending: 100 bytes give 136 characters on 2 lines, so 140; 0 bytes give 0.
    int64_t encoded = (byteCount + 2) / 3 * 4;
    return encoded + (encoded + 75) / 76 * 2;
}

int64_t GetBase64FileSize(const std::string& path) {
    int64_t size = FileSize(path);
    return size < 0 ? 0 : Base64LinesSize(size);
}

int64_t EncodedAttachmentsSize(std::string_view list) {
    std::string items = ansi::Trim(list);
    if (items.empty()) return 0;
    int64_t total = 0;
    size_t start = 0;
    // The bound includes size() so that a list ending in ";" takes one more pass with an empty
    // item and then breaks.
    while (start <= items.size()) {
        size_t semicolon = items.find(';', start);
        std::string item = ansi::Trim(std::string_view(items).substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (!item.empty()) {
            int64_t size = FileSize(item);
            // FileSize is asked directly because GetBase64FileSize returns 0 for both a missing
            // and an empty file; here a missing one discards the sum, while an empty one just adds
            // 0.
            if (size < 0) return 0;
            total += Base64LinesSize(size);
        }
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return total;
}
