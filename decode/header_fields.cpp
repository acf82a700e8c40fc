#include "decode/header_fields.h"
#include "decode/text_util.h"

std::string MakeSafeFileName(std::string& text) {
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && std::string_view("*/:?\\$%&';.|<>\"").find(c) == std::string_view::npos)
            out += c;
    if (out.size() > 40) out.resize(40);
    text = out;
    return ansi::Trim(out);
}
