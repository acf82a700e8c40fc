#include "decode/header_fields.h"
#include <cstring>

std::string MakeSafeFileName(std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::strchr("*/:?\\$%&';.|<>\"\t", c) || c == 0) out += c;
    if (out.size() > 40) out.resize(40);
    text = out;
    size_t b = out.find_first_not_of(' '), e = out.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}
