#pragma once
#include "contacts/address_book_form.h"  // IsGroupFilePath, GroupFileAddresses
#include "contacts/sender_lists.h"  // AddressKey
#include <windows.h>
#include <string>
#include <unordered_map>
#include <vector>

// Address book records are 768 bytes: blank-padded fields, a NUL, "|" and CR LF at the end, so
// the file reads as text too, one line per record.
constexpr size_t AddressRecordSize = 768;

struct AddressRecord {
    char ToAddress[64];  // the addressee's address or the full path of a group file; the key
    char ToName[64];     // the sort key of the file
    char ToNickName[64];
    char SenderName[64];
    char SenderSignature[64];
    char SenderAddress[64];
    char HelloLine[64];
    char ReLine[64];
    char ByeLine[64];
    char PhotoFile[64];  // a name in the photo folder, or "No Photo"
    char SubjectTag[64];
    char SendServer[60];  // an account title
    char Reserved;        // NUL
    char EndMark;         // "|"
    char LineEnd[2];      // CR LF
};
static_assert(sizeof(AddressRecord) == AddressRecordSize, "address records are 768 bytes");

// The record every address book read lands in.
extern AddressRecord CurrentAddressRecord;

// A field's text with blanks taken off both ends.
std::string AddressFieldText(const char* field, size_t width);
template <size_t N>
std::string AddressFieldText(const char (&field)[N]) {
    return AddressFieldText(field, N);
}
// Puts text into a field: control characters removed (a field never holds a line break or a
// NUL), cut at the width, padded with blanks.
void SetAddressField(char* field, size_t width, const std::string& text);
template <size_t N>
void SetAddressField(char (&field)[N], const std::string& text) {
    SetAddressField(field, N, text);
}

// A record of blanks with "No Photo" and the end marks set.
AddressRecord NewAddressRecord();
AddressRecord AddressRecordFromBytes(const char* bytes);
std::string AddressRecordBytes(const AddressRecord& record);


// Whole records only: a partial record at the end of a file is never counted or read.
size_t AddressRecordCount(size_t fileSize);
// Reads record `number` (from 1) of the file into `record`. False when the file cannot be read or
// holds no such whole record; GetLastError then tells why (ERROR_HANDLE_EOF for a missing record).
bool ReadAddressRecord(const std::string& path, size_t number, AddressRecord& record);
// Writes record `number` (from 1); count + 1 appends (over a partial record at the end). The file
// is created when missing and replaced in one step. False on a file error or a number past the end.
bool WriteAddressRecord(const std::string& path, size_t number, const AddressRecord& record);

// The names of the "om-abook*.dat" files in the program folder in the order they are searched:
// descending, a-z equal to A-Z, so om-abook2.dat comes before om-abook.dat.
std::vector<std::string> AddressBookFiles();

// Looks an address up in every address book file in order. Returns the record number (from 1) in
// the file that AppPaths.AddressBookPath then names, with CurrentAddressRecord holding it; 0 when no
// file holds it (AddressBookPath then names om-abook.dat again).
int FindAddressBookRecord(const std::string& address);

// Where an address was found: a file of the program folder and the record number in it.
struct AddressBookHit {
    std::string FileName;
    int RecordNumber = 0;
};
// Every address of every address book file, read once, for operations that look up many
// addresses (the senders of a whole header download). The first hit in search order wins.
struct AddressBookIndex {
    std::unordered_map<std::string, AddressBookHit> Entries;  // by AddressKey
    // The hit for an address, or nullptr.
    const AddressBookHit* Find(const std::string& address) const;
};
// Adds the records of one file's bytes; keys already present stay as they are.
void AddToAddressBookIndex(AddressBookIndex& index, const std::string& fileName, const std::string& bytes);
// Reads every address book file once. False (with what was read so far) when one cannot be read.
bool LoadAddressBookIndex(AddressBookIndex& index);

// The compose window's values that StoreComposeAddress keeps for its addressee.
struct ComposeAddressFields {
    std::string ToAddress, ToName, ToNickName;
    std::string SenderName, SenderSignature, SenderAddress;
    std::string HelloLine, ReLine, ByeLine;
    std::string SubjectTag, SendServer;
};
// The fields from the compose window's controls.
ComposeAddressFields ReadComposeAddressFields(HWND compose);
// The black-list check StoreComposeAddress asks (with its warning on): 0 when the address or its
// domain is black-listed. CheckBlackList until another is set (tests set their own); null lets
// every address through. Returns the check it replaces.
using BlackListCheck = int (*)(const std::string& address);
BlackListCheck SetStoreBlackListCheck(BlackListCheck check);
// True when that check refuses the address (it has shown its warning then).
bool AddressBlackListed(const std::string& address);
// A "[", "]"-enclosed subject tag: brackets added where missing, trimmed; blank stays blank.
std::string BracketSubjectTag(const std::string& tag);
// The record StoreComposeAddress writes for the fields (lower-case address, bracketed tag,
// "No Photo").
AddressRecord ComposeAddressRecord(const ComposeAddressFields& fields);
// Keeps the compose window's addressee in the file at AppPaths.AddressBookPath: an existing record
// of `address` is overwritten in place keeping its photo; else the record is appended and the file
// sorted. 1 when stored or when `address` is a group file path; 0 when black-listed or on a file
// error (shown in a message box).
int StoreComposeAddress(const std::string& address, const ComposeAddressFields& fields);

// Start-up alignment of a record with the accounts: an empty photo field becomes "No Photo"; the
// sending account must be an account's title: an SMTP server of an earlier version becomes that
// account's title, anything else the first account's title. smtpServers are lower-cased and
// follow titles. True when the record changed; nothing changes without titles.
bool AlignAddressRecord(AddressRecord& record, const std::vector<std::string>& titles,
                        const std::vector<std::string>& smtpServers);
// The same for every whole record of the address book at `path`; when one changed, the file is
// replaced in one step, a partial record at its end kept as it was. A missing file is left
// missing. False when the file could not be read or written.
bool AlignAddressBook(const std::string& path, const std::vector<std::string>& titles,
                      const std::vector<std::string>& smtpServers);

// The reply-to entries the send-options box offers from the address book at `path`:
// "sender name" <address> for every whole record with a sender address, the name trimmed and the
// address lower-cased; once each (letter case ignored), sorted. None when the file cannot be read.
std::vector<std::string> ReplyToHistory(const std::string& path, const std::string& senderName);

// Sorts the records of the address book at AppPaths.AddressBookPath by name (a-z equal to A-Z).
// A record whose name starts below "!" (blank or control) gets "!" there, so nameless records come
// first. CR, LF and NUL are taken out of every field and the end marks set; equal names keep their
// order; a partial record at the end stays at the end. The file is replaced in one step.
void SortAddressBook();
// The same on the bytes of a whole file.
std::string SortAddressRecords(const std::string& bytes);
