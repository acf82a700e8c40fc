/*
 * Checks a whole text against one strict address shape by splitting it at the first "@" and
 * testing the characters on both sides; a second "@" fails because the domain characters do not
 * include it.
 */
#include "decode/mail_address.h"

namespace {

bool IsLocalPartChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '/' || c == '+' || c == '-';
}
bool IsDomainChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

}  // namespace

bool IsValidMailAddress(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
    for (size_t i = 0; i < at; ++i)
        if (!IsLocalPartChar(address[i])) return false;
    for (size_t i = at + 1; i < address.size(); ++i)
        if (!IsDomainChar(address[i])) return false;
    return true;
}
