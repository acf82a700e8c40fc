#pragma once
// The address book window's logic that needs no window: the grid's row texts, the search jump,
// the blind-copy list, the removal of records, the form's checks, the clean-up of a header's
// sender and the signature helpers. Records travel as their 768 bytes.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A "To" text whose second character (after the leading blanks) is ":" names a group file.
bool IsGroupFilePath(const std::string& to);
// The addresses of a group file's text: each line that, trimmed, is not empty and does not
// start with ";" gives its text up to the first blank.
std::vector<std::string> GroupFileAddresses(const std::string& text);

// Where a field lies in a record.
struct AddressFieldPlace {
    size_t offset, width;
};
namespace AddressFieldAt {
constexpr AddressFieldPlace ToAddress{0, 64}, ToName{64, 64}, ToNickName{128, 64}, SenderName{192, 64},
    SenderSignature{256, 64}, SenderAddress{320, 64}, HelloLine{384, 64}, ReLine{448, 64}, ByeLine{512, 64},
    PhotoFile{576, 64}, SubjectTag{640, 64}, SendServer{704, 60};
}
constexpr size_t AddressBookRecordBytes = 768;

// A field of one record's bytes, blanks off both ends; "" past the end of the bytes.
std::string RecordFieldText(std::string_view record, AddressFieldPlace field);
// The address key of a record: ToAddress trimmed and lower-cased.
std::string RecordKey(std::string_view record);

// The grid cells of record `number` from column 1: check mark and its flag as blanks, the fields
// trimmed, the record number last (14 cells).
std::vector<std::string> AddressBookRowCells(std::string_view record, int number);
// The grid row of record `number`: the 14 cells from column 1, each followed by the character 255
// (check mark and its flag as blanks, the fields trimmed, the record number last).
std::string AddressBookRowText(std::string_view record, int number);

// The search box's jump: the first row (from 1) whose name, lower-cased and cut to the length of
// the search text, is at or above the search text in byte order; 0 when none is or when the search
// text (trimmed, lower-cased here) is empty. `names` are the rows' names in screen order.
int SearchJumpRow(const std::vector<std::string>& names, const std::string& searchText);

// The blind-copy list of the checked rows' "To" texts: an address followed by ";", a group file's
// addresses each followed by ";" (readFile gives its text, nothing when it cannot be read).
std::string CollectBlindCopies(const std::vector<std::string>& checkedTo,
                               const std::function<std::optional<std::string>(const std::string& path)>& readFile);
// The blind-copy box's text with the collected list after it: the box's prompt counts as empty,
// a box text not ending in ";" gets one.
std::string MergeBlindCopyBox(const std::string& boxText, const std::string& collected);
constexpr const char* BlindCopyPrompt = "Checkmark one or more addresses, then click SELECT...";

// The file's bytes without the records whose address key (trimmed, lower-cased) is one of `keys`
// (keys given trimmed and lower-cased); the order is kept, a partial record at the end too.
std::string RemoveAddressRecords(std::string_view bytes, const std::set<std::string>& keys);

// The distinct own addresses of the file's records for "Your E-mail": trimmed, empty ones left out,
// letter case ignored (the spelling met first kept), sorted with a-z equal to A-Z.
std::vector<std::string> DistinctSenderAddresses(std::string_view bytes);

// The record form's fields by their controls.
namespace FormField {
enum : int {
    ToName = 3118, ToAddress = 3119, ToNickName = 3120, SubjectTag = 3121, PhotoFile = 3122,
    SenderName = 3124, SenderAddress = 3125, SenderSignature = 3126, SendServer = 3127,
    HelloLine = 3129, ReLine = 3130, ByeLine = 3131,
};
}
struct AddressForm {
    std::string ToAddress, ToName, ToNickName, SubjectTag, PhotoFile;
    std::string SenderName, SenderAddress, SenderSignature, SendServer;
    std::string HelloLine, ReLine, ByeLine;
};

// Save's checks in their order. Blank greetings become "Dear", "You wrote" and
// "Kind regards,;Best wishes," in `form`. `blackListed` is asked about the address (trimmed,
// lower-cased) and shows its own warning, so its failure carries no message.
struct FormCheckFailure {
    int field = 0;        // the control to put the focus in
    std::string message;  // "" for the black list
};
std::optional<FormCheckFailure> CheckAddressForm(AddressForm& form,
                                                 const std::function<bool(const std::string& key)>& blackListed);
// The name of the last required field that is blank ("" when none), as the SELECT message names it.
std::string MissingFormFieldName(const AddressForm& form);

// A sender from a header row as Add puts it into the form.
struct HeaderContact {
    std::string name, nick, address;
};
// The name trimmed with every pair of blanks made one (once), each word capitalised; the nick its
// first word (capitalised the same way); the address trimmed and lower-cased.
HeaderContact CleanHeaderContact(const std::string& name, const std::string& address);

// The signature after choosing `chosen` (a file name, "" for none): a blank signature becomes the
// name; otherwise blanks and ";" come off its ends and "; " and the name are added unless the
// signature holds it already (letter case ignored).
std::string MergeSignature(const std::string& signature, const std::string& chosen);
// The first word of the name, keeping only characters a file name may hold ("" when none is left;
// "." alone and ".." never pass).
std::string SignatureFileWord(const std::string& name);
// The one line of a new signature file for the word, HTML-escaped, with CR LF.
std::string SignatureFileLine(const std::string& word);
