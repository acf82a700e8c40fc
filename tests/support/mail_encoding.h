#pragma once
// Message parts encoded as a mailer writes them, for fixtures. Pure: the native tests use it too.
#include <string>

#include "decode/codecs.h"

namespace testing_support {

// A file's bytes: n bytes of every value, different for each seed, so that a copy that lost,
// moved or changed a byte does not match.
inline std::string SeededBytes(size_t n, unsigned seed) {
    std::string b;
    for (size_t i = 0; i < n; ++i) b += static_cast<char>((i * 2654435761u + seed) >> 11);
    return b;
}

// Quoted-printable: "=" and 8-bit bytes coded, soft breaks before 76 characters.
inline std::string QuotedPrintableLines(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out, line;
    for (char c : text) {
        if (c == '\n') {
            out += line + "\n";
            line.clear();
            continue;
        }
        std::string code(1, c);
        if (c == '=' || static_cast<unsigned char>(c) >= 0x80)
            code = std::string("=") + hex[static_cast<unsigned char>(c) >> 4] + hex[c & 15];
        if (line.size() + code.size() > 70) {
            out += line + "=\r\n";
            line.clear();
        }
        line += code;
    }
    return out + line;
}

// Base64 in lines of 76.
inline std::string Base64Lines(const std::string& bytes) {
    std::string flat = Base64Encode(bytes), out;
    for (size_t i = 0; i < flat.size(); i += 76) out += flat.substr(i, 76) + "\r\n";
    return out;
}

// `ascii` in UTF-7 as a mailer writes it: the markup characters and "\xE9" shifted.
inline std::string Utf7Markup(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        if (c == '<') out += "+ADw-";
        else if (c == '>') out += "+AD4-";
        else if (c == '"') out += "+ACI-";
        else if (c == '\xE9') out += "+AOk-";
        else out += c;
    }
    return out;
}

// UTF-16 of text whose characters are below 0x100, with or without its byte order mark.
inline std::string Utf16Text(const std::string& text, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

}  // namespace testing_support
