#include "contacts/address_book.h"
#include "app/paths.h"
#include "toolkit/safe_write.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

}  // namespace

std::string SortAddressRecords(const std::string& bytes) {
    size_t count = bytes.size() / AddressRecordSize;
    std::vector<std::string> records;
    records.reserve(count);
    for (size_t n = 0; n < count; ++n) {
        std::string record = bytes.substr(n * AddressRecordSize, AddressRecordSize);
        if (static_cast<unsigned char>(record[0]) < '!') record[0] = '!';
        records.push_back(std::move(record));
    }
    std::stable_sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
        return std::memcmp(a.data(), b.data(), AddressSortKeySize) < 0;
    });
    std::string sorted;
    sorted.reserve(bytes.size());
    for (const std::string& record : records) sorted += record;
    sorted.append(bytes, count * AddressRecordSize, std::string::npos);
    return sorted;
}

void SortAddressBook() {
    std::string bytes;
    if (!ReadWholeFile(AppPaths.AddressBookPath, bytes) || bytes.size() < AddressRecordSize) return;
    std::string sorted = SortAddressRecords(bytes);
    if (sorted != bytes) WriteFileReplacing(AppPaths.AddressBookPath, sorted);
}
