#pragma once
// Fixed-width text fields of the program's records, for tests that lay records out byte by byte.
#include <cstddef>
#include <string>

namespace testing_support {

// The text cut or filled with blanks to the field's width.
inline std::string Pad(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

}  // namespace testing_support
