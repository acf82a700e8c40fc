/*
 * Edits the own address in place in the fixed-size records of the address book's bytes, comparing
 * trimmed, lower-cased text and writing a field of unchanged width.
 */
#include "contacts/own_address.h"

#include "text/text_util.h"

namespace {

std::string FieldOf(const std::string& address) {
    std::string field;
    for (char c : ansi::Trim(address)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;  // a record is one line of the file
        if (field.size() == OwnAddressWidth) break;
        field += c;
    }
    // The field must be exactly OwnAddressWidth bytes; any other length would shift every later
    // record.
    field.resize(OwnAddressWidth, ' ');
    return field;
}

}  // namespace

int ReplaceOwnAddressInRecords(std::string& bytes, const std::string& oldAddress, const std::string& newAddress) {
    const std::string key = ansi::Lower(ansi::Trim(oldAddress));
    const std::string field = FieldOf(newAddress);
    // An address of control characters alone passes as text but leaves a blank field, hence the
    // second test.
    if (key.empty() || ansi::Trim(field).empty()) return 0;
    int changed = 0;
    for (size_t at = 0; at + OwnAddressRecordSize <= bytes.size(); at += OwnAddressRecordSize) {
        const std::string_view own(bytes.data() + at + OwnAddressOffset, OwnAddressWidth);
        if (ansi::Lower(ansi::Trim(own)) != key) continue;
        bytes.replace(at + OwnAddressOffset, OwnAddressWidth, field);
        // Matches are counted even if the new field equals the old one.
        ++changed;
    }
    return changed;
}
