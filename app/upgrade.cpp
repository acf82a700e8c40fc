#include "app/upgrade.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "receive/accounts.h"
#include "themes/theme_upgrade.h"
#include "base/files.h"
#include "toolkit/message_box.h"
#include "base/safe_write.h"
#include <windows.h>
#include <algorithm>
#include <vector>

namespace {

// Field positions of the address book record that the photo step touches.
constexpr size_t kNameOffset = 64;
constexpr size_t kPhotoOffset = 576;
constexpr size_t kFieldWidth = 64;

std::string Field(const std::string& record, size_t offset, size_t width) {
    return record.substr(offset, width);
}

// Puts a text into a blank-padded field, cut to the field's width.
void Put(std::string& record, size_t offset, size_t width, const std::string& text) {
    std::string value = text.substr(0, width);
    value.resize(width, ' ');
    record.replace(offset, width, value);
}

std::string ZerosToBlanks(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// The whole records of an older file. A partial last record is not turned into a padded half
// record: its length is handed back so that it can be reported.
std::vector<std::string> OldRecords(const std::string& bytes, size_t length, size_t& partial) {
    std::vector<std::string> records;
    for (size_t at = 0; at + length <= bytes.size(); at += length) records.push_back(bytes.substr(at, length));
    partial = bytes.size() % length;
    return records;
}

// A step that failed tells why through GetLastError.
bool DeleteIfPresent(const std::string& path) { return !FileExists(path) || DeleteFileA(path.c_str()); }

// Moves a file of the Windows folder into the program folder unless the program folder has its own.
bool MoveFromWindowsFolder(const std::string& name) {
    std::string from = WindowsFolder + "\\" + name, to = ProgramFolder + name;
    if (!FileExists(from) || FileExists(to)) return true;
    return CopyFileA(from.c_str(), to.c_str(), TRUE) && DeleteFileA(from.c_str());
}

// Converts every whole record of an older file into a new file, then deletes the old one. An old
// file ending in a partial record is kept, so that nothing of it is lost, and the user is told.
bool ConvertFile(const std::string& from, size_t oldLength, std::string (*convert)(const std::string&),
                 const std::string& to) {
    std::string bytes, converted;
    if (!ReadWholeFile(from, bytes)) return false;
    size_t partial = 0;
    for (const std::string& record : OldRecords(bytes, oldLength, partial)) converted += convert(record);
    if (!WriteFileReplacing(to, converted)) return false;
    if (partial == 0) return DeleteFileA(from.c_str()) != 0;
    ShowMessage("The last record of " + from + " is incomplete (" + std::to_string(partial) + " of " +
                    std::to_string(oldLength) + " bytes) and was not converted." + "\r\n\r\n" +
                    "The whole records were converted; the old file is kept.",
                MB_OK | MB_ICONINFORMATION, ProgramTitle, nullptr);
    return true;
}

std::string TrimmedPhoto(const std::string& book, size_t record) {
    return ansi::Trim(ZerosToBlanks(Field(book, record * AddressRecordSize + kPhotoOffset, kFieldWidth)));
}

// A photo field that the contact's name may fill: empty, or naming a file the photo folder lacks.
bool PhotoMissing(const std::string& photo) {
    return photo.empty() || (photo != "No Photo" && !FileExists(AppPaths.PhotoFolder + photo));
}

// Whether the address book's photo fields are to be filled from the contacts' names: the first
// record whose photo is "No Photo" says no, the first whose photo is empty or missing from the
// photo folder says yes.
bool PhotoNamesNeedRewrite(const std::string& book, size_t count) {
    for (size_t n = 0; n < count; ++n) {
        const std::string photo = TrimmedPhoto(book, n);
        if (photo == "No Photo") return false;
        if (PhotoMissing(photo)) return true;
    }
    return false;
}

// Fills the photo fields that are empty or name a missing file from the contacts' names; a photo
// that is there, and "No Photo", stay as the user chose them.
bool UpgradePhotoNames() {
    std::string book;
    if (!FileExists(AppPaths.AddressBookPath)) return true;
    if (!ReadWholeFile(AppPaths.AddressBookPath, book)) return false;
    size_t count = book.size() / AddressRecordSize;
    if (!PhotoNamesNeedRewrite(book, count)) return true;
    for (size_t n = 0; n < count; ++n) {
        size_t at = n * AddressRecordSize;
        std::string nameField = ZerosToBlanks(Field(book, at + kNameOffset, kFieldWidth));
        book.replace(at + kNameOffset, kFieldWidth, nameField);
        if (!PhotoMissing(TrimmedPhoto(book, n))) continue;
        std::string name = ansi::Trim(nameField), photo = "No Photo";
        if (!name.empty()) {
            for (const char* extension : {".jpg", ".gif", ".bmp"}) {
                if (FileExists(AppPaths.PhotoFolder + name + extension)) {
                    photo = LowerTrimmed(name + extension);
                    break;
                }
            }
        }
        Put(book, at + kPhotoOffset, kFieldWidth, photo);
    }
    return WriteFileReplacing(AppPaths.AddressBookPath, book);
}

bool DeleteOldThemeHistory() {
    for (const char* name : {"om-theme.hst", "om-history.dat"}) {
        if (!FileExists(ProgramFolder + name)) continue;
        if (!DeleteFileA((ProgramFolder + name).c_str()) || !DeleteIfPresent(ProgramFolder + "om-theme.tmp"))
            return false;
    }
    return true;
}

bool UpgradeAccountFiles() {
    if (!WindowsFolder.empty()) {
        if (!MoveFromWindowsFolder("om-srv50.dat") || !MoveFromWindowsFolder("om-data.ini")) return false;
    }
    if (FileExists(AccountFilePath) || WindowsFolder.empty()) return true;
    // Older account files are converted straight into the program folder's account file.
    std::string older = WindowsFolder + "\\om-srv40.dat", oldest = WindowsFolder + "\\om-servr.dat";
    if (FileExists(older)) return ConvertFile(older, 260, ConvertAccountRecord260, AccountFilePath);
    if (FileExists(oldest)) return ConvertFile(oldest, 196, ConvertAccountRecord196, AccountFilePath);
    return true;
}

bool UpgradeOldAddressBook() {
    AppPaths.AddressBookPath = ProgramFolder + "om-abook.dat";
    std::string old = ProgramFolder + "om-book.dat";
    if (FileExists(AppPaths.AddressBookPath) || !FileExists(old)) return true;
    if (!ConvertFile(old, 640, ConvertAddressRecord640, AppPaths.AddressBookPath)) return false;
    SortAddressBook();
    return true;
}

void ShowUpgradeError(DWORD error) {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = text ? ansi::Trim(text) : "Error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    ShowMessage(message, MB_OK | MB_ICONINFORMATION, "ERROR", nullptr);
}

}  // namespace

std::string ConvertAccountRecord260(const std::string& old) {
    std::string record(sizeof(AccountRecord), ' ');
    Put(record, 0, 30, Field(old, 0, 30));      // Title
    Put(record, 30, 1, Field(old, 30, 1));      // Authentication
    Put(record, 31, 1, Field(old, 31, 1));      // Active
    Put(record, 32, 1, Field(old, 223, 1));     // Hidden
    Put(record, 33, 1, "0");                    // Ssl
    Put(record, 34, 64, Field(old, 32, 64));    // Pop3Server
    Put(record, 98, 64, Field(old, 96, 64));    // SmtpServer
    Put(record, 162, 64, Field(old, 160, 63));  // LogInName
    Put(record, 226, 32, Field(old, 224, 32));  // Password, still scrambled
    Put(record, 258, 4, Field(old, 256, 4));    // Pop3Port
    Put(record, 262, 4, "25");                  // SmtpPort
    return record;
}

std::string ConvertAccountRecord196(const std::string& old) {
    std::string record(sizeof(AccountRecord), ' ');
    Put(record, 0, 30, Field(old, 0, 30));      // Title: the first 30 of its 31 characters
    Put(record, 30, 1, "0");                    // Authentication
    Put(record, 31, 1, Field(old, 31, 1));      // Active
    Put(record, 32, 1, "0");                    // Hidden
    Put(record, 33, 1, "0");                    // Ssl
    Put(record, 34, 64, Field(old, 32, 64));    // Pop3Server
    Put(record, 98, 64, "SMTP address here...!");
    Put(record, 162, 64, Field(old, 96, 64));   // LogInName
    Put(record, 226, 32, Field(old, 160, 32));  // Password, still scrambled
    Put(record, 258, 4, Field(old, 192, 4));    // Pop3Port
    Put(record, 262, 4, "25");                  // SmtpPort
    return record;
}

std::string ConvertAddressRecord640(const std::string& old) {
    std::string record(AddressRecordSize, ' ');
    for (size_t offset = 0; offset < 448; offset += 64)  // address, names, signature, greeting
        Put(record, offset, 64, Field(old, offset, 64));
    Put(record, 448, 64, "You wrote");
    Put(record, 512, 64, Field(old, 448, 64));  // closing
    Put(record, 640, 64, Field(old, 512, 64));  // subject group tag
    Put(record, 704, 61, Field(old, 576, 60));  // sending account
    record.replace(765, 3, "|\r\n");
    return record;
}

void UpgradeDataFiles() {
    // Both files live in the program folder; only the steps below bring older ones there.
    AccountFilePath = ProgramFolder + "om-srv50.dat";
    SettingsFilePath = ProgramFolder + "om-data.ini";
    bool ok = DeleteOldThemeHistory() && UpgradePhotoNames() && UpgradeAccountFiles() && UpgradeOldAddressBook();
    if (!ok) ShowUpgradeError(GetLastError());
    UpgradeThemeFile();
}
