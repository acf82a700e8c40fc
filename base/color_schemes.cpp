/*
 * Turns colour schemes into the one line of om-color.txt and back, and holds the table of
 * ready-made presets. SchemeMembers ties the parts together: the presets, the writer and the
 * reader all walk the nine colours through that list, so its order is also the order in the stored
 * text. Presets are converted from RRGGBB to COLORREF as the table is built, while stored numbers
 * are COLORREF already and pass unconverted. ReadStoredScheme hands each field to FieldNumber and
 * gives up on the whole text at the first one that is no number.
 */
#include "base/color_schemes.h"

#include <array>

#include "toolkit/color_text.h"

namespace {

// The presets are written as RRGGBB, red first; the program keeps COLORREF (0x00BBGGRR).
constexpr uint32_t Rgb(uint32_t rrggbb) {
    // Swaps the outer two bytes and keeps green where it is: 0xE1FFFF becomes 0x00FFFFE1. The
    // masks leave the top byte zero.
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// Main, main background, main border, other, other background, fields, fields background,
// editor, editor background.
constexpr ColorPreset Preset(const char* name, std::array<uint32_t, 9> rgb) {
    // The values go in by position, so their order must match SchemeMembers. A tenth value would
    // not compile, but a missing one would silently become 0, which is black.
    ColorPreset preset{name, {}};
    for (size_t i = 0; i < rgb.size(); ++i) preset.colors.*SchemeMembers[i] = Rgb(rgb[i]);
    return preset;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A field of om-color.txt as a number: decimal digits with blanks around them.
std::optional<uint32_t> FieldNumber(std::string_view field) {
    // Only spaces are skipped here; a tab counts as a character that is no digit and refuses the
    // field.
    const size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the field is.
        // 4294967295 passes, 4294967296 is refused.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

// The declared size must match the number of rows: an extra row does not compile, and a missing
// one would leave an entry with a null name.
const ColorPreset ColorPresets[ColorPresetCount] = {
    Preset("Spring", {0x000000, 0xE1FFFF, 0x00AAAA, 0x000000, 0xE1FFFF, 0x000000, 0xFFFFFF, 0x107378, 0xE9FEFE}),
    Preset("Summer", {0x000000, 0xE8F3FF, 0xF7E87D, 0x4F2700, 0xE2DAC5, 0x933000, 0xFDFAE1, 0x000000, 0xE9E4DC}),
    Preset("Autumn", {0x000000, 0xFFFFCA, 0xCB5827, 0xFFFF00, 0xCB5827, 0x522814, 0xFFFFA8, 0x0F0000, 0xFDF3EA}),
    Preset("Winter", {0x000000, 0xE8FFFF, 0x44606C, 0x232638, 0x97AFBD, 0x4F0027, 0xE6E6E6, 0x00000F, 0xF0F8FF}),
    Preset("Skyblue", {0x004080, 0xFFFFFF, 0x87CEFA, 0x000000, 0xFFFFDD, 0x0000FF, 0xFFFFFF, 0x00000F, 0xFFFFFF}),
    Preset("All Blue", {0x00468C, 0xD5EAFF, 0x004891, 0x00468C, 0xD5EAFF, 0x00468C, 0xD5EAFF, 0x000000, 0xD5EAFF}),
    Preset("Muddy", {0xC0C0C0, 0x7D3F00, 0xFFF69D, 0x003E1F, 0xB3FFB3, 0xAA55A8, 0xC0C0C0, 0x3E95C0, 0x800040}),
    Preset("Misty", {0x000000, 0xE2E2E2, 0x515151, 0x000000, 0xE2E2E2, 0x000000, 0xE2E2E2, 0x3B3B3B, 0xE2E2E2}),
    Preset("Rainbow", {0x000000, 0xEAFFEF, 0xFF6F6F, 0x002200, 0xD9E7FD, 0x000000, 0xFFFFB7, 0x000000, 0xF2FFF2}),
    Preset("Pumpkin", {0x933000, 0xFFCA95, 0xCA6500, 0x933000, 0xFFCA95, 0x933000, 0xFFE6CC, 0x000000, 0xFFFFFF}),
    Preset("Surfing", {0x12ADAD, 0xE1FFFF, 0x00AAAA, 0x7EF1F1, 0x175E5B, 0xBFF0F2, 0x098A8A, 0x107378, 0xE9FEFE}),
    Preset("Goldie", {0xFFD700, 0x000000, 0xFFD700, 0xFFD700, 0x000000, 0xFFD700, 0x000000, 0xFFD700, 0x000000}),
    Preset("Pink", {0x000000, 0xFFC0C0, 0xAE6A6A, 0x000000, 0xFFC0C0, 0x000000, 0xFFC0C0, 0x000000, 0xFFC0C0}),
    Preset("Ebony", {0xC0C0C0, 0x000000, 0xFFFFFF, 0x000000, 0x9F9F9F, 0x000000, 0x9F9F9F, 0x000000, 0xC0C0C0}),
    Preset("Sand", {0x000000, 0xD3B3A4, 0xAF7558, 0x000000, 0xD3B3A4, 0x000000, 0xD3B3A4, 0xFFFFFF, 0xD3B3A4}),
    Preset("Cherokee", {0xF00255, 0x000000, 0xCE0000, 0xF00255, 0x400040, 0x000000, 0xFFF4D5, 0x000000, 0xFFF4D5}),
    Preset("Adobe", {0x2F221C, 0xF0E6DD, 0xAD6652, 0x4D3022, 0xE9CCA0, 0x301A16, 0xEDDFD3, 0x000000, 0xF2E7D9}),
    Preset("Silver", {0x000000, 0xFDFDFF, 0xE5E5E5, 0x000000, 0xEBEBEB, 0x000000, 0xFFFFFF, 0x00000F, 0xFFFFFF}),
    Preset("Pansy", {0x400080, 0xE9D2FF, 0x400080, 0x400080, 0xE9D2FF, 0x400080, 0xCB97FF, 0x400080, 0xE9D2FF}),
    Preset("Brick", {0x6C0036, 0xF7F1E9, 0x6C0036, 0x6C0036, 0xF7F1E9, 0x6C0036, 0xF7F1E9, 0x6C0036, 0xF7F1E9}),
    Preset("Maroon", {0x800000, 0xFBF7D7, 0x800000, 0x800000, 0xF9F2C6, 0x800000, 0xFFFFFF, 0x800000, 0xFFFFFF}),
    Preset("Lavender", {0x5B3568, 0xFFFFFF, 0xB082BF, 0x5B3568, 0xF4F4F4, 0x5B3568, 0xDEF7DB, 0x714280, 0xFFFFFF}),
    Preset("Grass", {0x2F5B3A, 0xC6E1CD, 0x2F5B3A, 0x2F5B3A, 0xC6E1CD, 0x2F5B3A, 0xE3F0E7, 0x000000, 0xFFFFFF}),
    Preset("Sage", {0x3D5855, 0xA9C2BE, 0x567C77, 0x3D5855, 0xA9C2BE, 0x3D5855, 0xD5E1DF, 0x000000, 0xFFFFFF}),
    Preset("Strawy", {0x000000, 0xFFFFC4, 0x282800, 0x000000, 0xFFFFC4, 0x000000, 0xFFFFC4, 0x000000, 0xFFFFC4}),
    Preset("Default", {0x000000, 0xFAFAFF, 0x2359D6, 0x000000, 0xFFFFDC, 0x000000, 0xFFFFFF, 0x00000F, 0xFFFFFF}),
};

std::string StoredSchemeLine(const ColorScheme& scheme) {
    std::string line;
    for (auto member : SchemeMembers) {
        // Every number writes at least one digit, so an empty line means the first colour. The
        // Spring preset starts "0,16777185,".
        if (!line.empty()) line += ',';
        line += std::to_string(scheme.*member);
    }
    return line + "\r\n";
}

std::optional<ColorScheme> ReadStoredScheme(std::string_view text) {
    ColorScheme scheme;
    size_t taken = 0, start = 0;
    // Stops at the ninth number, so whatever follows it is neither read nor checked. A start equal
    // to the size is still allowed, so that an empty field after a final comma is seen and
    // refused.
    while (taken < 9 && start <= text.size()) {
        size_t end = text.find_first_of(",\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view field = text.substr(start, end - start);
        // An empty line (the LF of CR LF, the end after the last line) holds no field.
        const bool lineStart = start == 0 || IsLineEnd(text[start - 1]);
        const bool lineEnd = end == text.size() || IsLineEnd(text[end]);
        // An empty field is skipped only when line ends or the text's own ends lie on both sides.
        // In "1,2\r\n3" the empty piece between CR and LF is passed over, but the one in "1,,2"
        // reaches FieldNumber and refuses the text.
        if (!(field.empty() && lineStart && lineEnd)) {
            const std::optional<uint32_t> number = FieldNumber(field);
            if (!number) return std::nullopt;
            scheme.*SchemeMembers[taken++] = *number;
        }
        // Steps over a single separator, so the LF of a CR LF pair comes round as an empty line of
        // its own.
        start = end + 1;
    }
    if (taken < 9) return std::nullopt;
    return scheme;
}
