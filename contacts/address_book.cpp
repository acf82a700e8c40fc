#include "contacts/address_book.h"
#include "contacts/sender_lists.h"
#include "base/files.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "toolkit/message_box.h"
#include "base/safe_write.h"
#include <algorithm>
#include <cstddef>
#include <cstring>

AddressRecord CurrentAddressRecord = NewAddressRecord();

namespace {

BlackListCheck StoreBlackListCheck = [](const std::string& address) { return CheckBlackList(address, 1); };

constexpr size_t NameOffset = offsetof(AddressRecord, ToName);
constexpr size_t NameWidth = sizeof(AddressRecord::ToName);
constexpr size_t ReservedOffset = offsetof(AddressRecord, Reserved);

// Field widths in record order, up to the reserved byte.
constexpr size_t FieldWidths[] = {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 60};

unsigned char FoldAsciiCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Compares with a-z equal to A-Z and every other byte by its value.
int CompareFoldingAscii(const char* a, size_t aLength, const char* b, size_t bLength) {
    size_t common = std::min(aLength, bLength);
    for (size_t i = 0; i < common; ++i) {
        unsigned char x = FoldAsciiCase(static_cast<unsigned char>(a[i]));
        unsigned char y = FoldAsciiCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

// The text as it is, cut at the width and padded with blanks.
void FillField(char* field, size_t width, const std::string& text) {
    const size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

void SetEndMarks(AddressRecord& record) {
    record.Reserved = '\0';
    record.EndMark = '|';
    record.LineEnd[0] = '\r';
    record.LineEnd[1] = '\n';
}

// Takes CR, LF and NUL out of each field of a stored record, closing up and padding with blanks,
// so the file stays one line per record; then sets the end marks. The reserved byte is never read
// and stays as it is.
void CleanRecordBytes(char* record) {
    size_t at = 0;
    for (size_t width : FieldWidths) {
        char* field = record + at;
        size_t kept = 0;
        for (size_t i = 0; i < width; ++i) {
            char c = field[i];
            if (c != '\r' && c != '\n' && c != '\0') field[kept++] = c;
        }
        std::memset(field + kept, ' ', width - kept);
        at += width;
    }
    record[ReservedOffset + 1] = '|';
    record[ReservedOffset + 2] = '\r';
    record[ReservedOffset + 3] = '\n';
}

// Reads an address book file, or nothing for a missing one. False on any other error.
bool ReadAddressBookBytes(const std::string& path, std::string& bytes) {
    if (ReadWholeFile(path, bytes)) return true;
    DWORD error = GetLastError();
    bytes.clear();
    if (error == ERROR_FILE_NOT_FOUND) return true;
    SetLastError(error);
    return false;
}

void ShowAddressBookError(const std::string& text) {
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION, "ERROR", nullptr);
}

// Whether a record's address, trimmed and lower-cased, is `key` (already so); no copies made, as
// a lookup runs this over every record of every file.
bool AddressMatches(const char* record, const std::string& key) {
    std::string_view field(record, sizeof(AddressRecord::ToAddress));
    size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return key.empty();
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    if (field.size() != key.size()) return false;
    for (size_t i = 0; i < field.size(); ++i)
        if (ansi::ToLower(field[i]) != key[i]) return false;
    return true;
}

std::string DefaultAddressBookPath() { return ProgramFolder + "om-abook.dat"; }

}  // namespace

std::string AddressFieldText(const char* field, size_t width) { return ansi::Trim(std::string_view(field, width)); }

void SetAddressField(char* field, size_t width, const std::string& text) {
    size_t kept = 0;
    for (char c : text) {
        if (kept == width) break;
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;  // a header value must never add a line or cut one
        field[kept++] = c;
    }
    std::memset(field + kept, ' ', width - kept);
}

AddressRecord NewAddressRecord() {
    AddressRecord record;
    std::memset(&record, ' ', sizeof record);
    SetAddressField(record.PhotoFile, "No Photo");
    SetEndMarks(record);
    return record;
}

AddressRecord AddressRecordFromBytes(const char* bytes) {
    AddressRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

std::string AddressRecordBytes(const AddressRecord& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

size_t AddressRecordCount(size_t fileSize) { return fileSize / AddressRecordSize; }

bool ReadAddressRecord(const std::string& path, size_t number, AddressRecord& record) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    if (number < 1 || number > AddressRecordCount(bytes.size())) {
        SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    record = AddressRecordFromBytes(bytes.data() + (number - 1) * AddressRecordSize);
    return true;
}

bool WriteAddressRecord(const std::string& path, size_t number, const AddressRecord& record) {
    std::string bytes;
    if (!ReadAddressBookBytes(path, bytes)) return false;
    size_t count = AddressRecordCount(bytes.size());
    if (number < 1 || number > count + 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string recordBytes = AddressRecordBytes(record);
    CleanRecordBytes(recordBytes.data());
    if (number == count + 1) bytes.resize(count * AddressRecordSize);  // over a partial record
    bytes.replace((number - 1) * AddressRecordSize, AddressRecordSize, recordBytes);
    return WriteFileReplacing(path, bytes);
}

std::vector<std::string> AddressBookFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((ProgramFolder + "om-abook*.dat").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::string name = found.cFileName;
        // The wildcard also matches longer extensions through short names; keep true matches only.
        if (ansi::StartsWithNoCase(name, "om-abook") && ansi::EndsWithNoCase(name, ".dat")) names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareFoldingAscii(a.data(), a.size(), b.data(), b.size()) > 0;
    });
    return names;
}

int FindAddressBookRecord(const std::string& address) {
    std::string key = AddressKey(address);
    for (const std::string& name : AddressBookFiles()) {
        std::string bytes;
        if (!ReadWholeFile(ProgramFolder + name, bytes)) {
            ShowAddressBookError("Error in Address Book: " + name);
            break;
        }
        size_t count = AddressRecordCount(bytes.size());
        for (size_t n = 1; n <= count; ++n) {
            const char* record = bytes.data() + (n - 1) * AddressRecordSize;
            if (!AddressMatches(record, key)) continue;
            CurrentAddressRecord = AddressRecordFromBytes(record);
            AppPaths.AddressBookPath = ProgramFolder + name;
            return static_cast<int>(n);
        }
        // A search that finds nothing leaves the last record read in the buffer.
        if (count > 0) CurrentAddressRecord = AddressRecordFromBytes(bytes.data() + (count - 1) * AddressRecordSize);
    }
    AppPaths.AddressBookPath = DefaultAddressBookPath();
    return 0;
}

const AddressBookHit* AddressBookIndex::Find(const std::string& address) const {
    auto at = Entries.find(AddressKey(address));
    return at == Entries.end() ? nullptr : &at->second;
}

void AddToAddressBookIndex(AddressBookIndex& index, const std::string& fileName, const std::string& bytes) {
    size_t count = AddressRecordCount(bytes.size());
    for (size_t n = 1; n <= count; ++n) {
        const char* field = bytes.data() + (n - 1) * AddressRecordSize;
        std::string key = AddressKey(AddressFieldText(field, sizeof(AddressRecord::ToAddress)));
        if (key.empty()) continue;
        index.Entries.try_emplace(std::move(key), AddressBookHit{fileName, static_cast<int>(n)});
    }
}

bool LoadAddressBookIndex(AddressBookIndex& index) {
    std::vector<std::string> names = AddressBookFiles();
    index.Entries.reserve(index.Entries.size() + 1024);
    for (const std::string& name : names) {
        std::string bytes;
        if (!ReadWholeFile(ProgramFolder + name, bytes)) return false;
        AddToAddressBookIndex(index, name, bytes);
    }
    return true;
}

ComposeAddressFields ReadComposeAddressFields(HWND compose) {
    auto text = [compose](int id) {
        HWND control = GetDlgItem(compose, id);
        int length = control ? GetWindowTextLengthA(control) : 0;
        if (length <= 0) return std::string();
        std::string value(static_cast<size_t>(length) + 1, '\0');
        value.resize(static_cast<size_t>(GetWindowTextA(control, value.data(), length + 1)));
        return value;
    };
    ComposeAddressFields fields;
    fields.ToAddress = text(4935);
    fields.ToName = text(4933);
    fields.ToNickName = text(4934);
    fields.SenderName = text(4930);
    fields.SenderSignature = text(4931);
    fields.SenderAddress = text(4932);
    fields.HelloLine = text(4940);
    fields.ReLine = text(4941);
    fields.ByeLine = text(4942);
    fields.SubjectTag = text(4943);
    fields.SendServer = text(4939);
    return fields;
}

std::string BracketSubjectTag(const std::string& tag) {
    std::string trimmed = ansi::Trim(tag);
    if (trimmed.empty()) return tag;
    if (trimmed.find('[') == std::string::npos) trimmed = "[" + trimmed;
    if (trimmed.find(']') == std::string::npos) trimmed += "]";
    return trimmed;
}

AddressRecord ComposeAddressRecord(const ComposeAddressFields& fields) {
    AddressRecord record = NewAddressRecord();  // never the photo of the last record read
    SetAddressField(record.ToAddress, ansi::Lower(fields.ToAddress));
    SetAddressField(record.ToName, fields.ToName);
    SetAddressField(record.ToNickName, fields.ToNickName);
    SetAddressField(record.SenderName, fields.SenderName);
    SetAddressField(record.SenderSignature, fields.SenderSignature);
    SetAddressField(record.SenderAddress, fields.SenderAddress);
    SetAddressField(record.HelloLine, fields.HelloLine);
    SetAddressField(record.ReLine, fields.ReLine);
    SetAddressField(record.ByeLine, fields.ByeLine);
    SetAddressField(record.SubjectTag, BracketSubjectTag(fields.SubjectTag));
    SetAddressField(record.SendServer, fields.SendServer);
    return record;
}

bool AddressBlackListed(const std::string& address) {
    return StoreBlackListCheck && StoreBlackListCheck(address) == 0;
}

BlackListCheck SetStoreBlackListCheck(BlackListCheck check) {
    const BlackListCheck replaced = StoreBlackListCheck;
    StoreBlackListCheck = check;
    return replaced;
}

int StoreComposeAddress(const std::string& address, const ComposeAddressFields& fields) {
    if (IsGroupFilePath(address)) return 1;
    if (StoreBlackListCheck && StoreBlackListCheck(address) == 0) return 0;
    AddressRecord record = ComposeAddressRecord(fields);
    const std::string path = AppPaths.AddressBookPath;
    auto fail = [&path]() {
        ShowAddressBookError(" " + std::to_string(GetLastError()) + " - Error in Address Book: " + path);
        return 0;
    };
    std::string bytes;
    if (!ReadAddressBookBytes(path, bytes)) return fail();
    std::string key = AddressKey(address);
    size_t count = AddressRecordCount(bytes.size());
    for (size_t n = 1; n <= count; ++n) {
        if (!AddressMatches(bytes.data() + (n - 1) * AddressRecordSize, key)) continue;
        CurrentAddressRecord = AddressRecordFromBytes(bytes.data() + (n - 1) * AddressRecordSize);
        std::memcpy(record.PhotoFile, CurrentAddressRecord.PhotoFile, sizeof record.PhotoFile);
        // Updated in place: the order of the file is left as it is.
        return WriteAddressRecord(path, n, record) ? 1 : fail();
    }
    if (!WriteAddressRecord(path, count + 1, record)) return fail();
    SortAddressBook();
    return 1;
}

bool AlignAddressRecord(AddressRecord& record, const std::vector<std::string>& titles,
                        const std::vector<std::string>& smtpServers) {
    if (titles.empty()) return false;
    bool changed = false;
    if (AddressFieldText(record.PhotoFile).empty()) {
        FillField(record.PhotoFile, sizeof record.PhotoFile, "No Photo");
        changed = true;
    }
    const std::string account = AddressFieldText(record.SendServer);
    const std::string lower = ansi::Lower(account);
    const std::string* title = &titles[0];
    for (size_t k = 0; k < titles.size(); ++k) {
        if (account == titles[k]) return changed;
        if (k < smtpServers.size() && lower == smtpServers[k]) {
            title = &titles[k];
            break;
        }
    }
    FillField(record.SendServer, sizeof record.SendServer, *title);
    return true;
}

bool AlignAddressBook(const std::string& path, const std::vector<std::string>& titles,
                      const std::vector<std::string>& smtpServers) {
    if (titles.empty() || !FileExists(path)) return true;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    bool changed = false;
    const size_t count = AddressRecordCount(bytes.size());
    for (size_t n = 0; n < count; ++n) {
        AddressRecord record = AddressRecordFromBytes(bytes.data() + n * AddressRecordSize);
        if (!AlignAddressRecord(record, titles, smtpServers)) continue;
        bytes.replace(n * AddressRecordSize, AddressRecordSize, AddressRecordBytes(record));
        changed = true;
    }
    return !changed || WriteFileReplacing(path, bytes);
}

std::vector<std::string> ReplyToHistory(const std::string& path, const std::string& senderName) {
    std::vector<std::string> entries, keys;
    std::string bytes;
    if (path.empty() || !ReadWholeFile(path, bytes)) return entries;
    const std::string name = ansi::Trim(senderName);
    const size_t count = AddressRecordCount(bytes.size());
    for (size_t n = 0; n < count; ++n) {
        const AddressRecord record = AddressRecordFromBytes(bytes.data() + n * AddressRecordSize);
        const std::string address = AddressFieldText(record.SenderAddress);
        if (address.empty()) continue;
        std::string entry = "\"" + name + "\" <" + ansi::Lower(address) + ">";
        std::string key = ansi::Lower(entry);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(std::move(key));
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string SortAddressRecords(const std::string& bytes) {
    size_t count = AddressRecordCount(bytes.size());
    std::vector<std::string> records;
    records.reserve(count);
    for (size_t n = 0; n < count; ++n) {
        std::string record = bytes.substr(n * AddressRecordSize, AddressRecordSize);
        CleanRecordBytes(record.data());
        if (static_cast<unsigned char>(record[NameOffset]) < '!') record[NameOffset] = '!';
        records.push_back(std::move(record));
    }
    std::stable_sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
        return CompareFoldingAscii(a.data() + NameOffset, NameWidth, b.data() + NameOffset, NameWidth) < 0;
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
