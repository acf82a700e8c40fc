/*
 * Turns the book's raw bytes into keys, row texts and lists, and checks and tidies what the form
 * holds, with no window and no state kept between calls. Functions that take a whole file step
 * through it 768 bytes at a time and cut fields out by offset. Record keys are trimmed and
 * lower-cased, so keys handed in for comparison must have that shape too. The black list and the
 * group files are reached through callbacks from the caller.
 */
#include "contacts/address_book_form.h"

#include "base/text_search.h"
#include "text/text_util.h"

#include <algorithm>

namespace {

// a-z equal to A-Z, every other byte by its value.
std::string FoldAscii(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

bool Blank(const std::string& text) { return ansi::Trim(text).empty(); }

}  // namespace

bool IsGroupFilePath(const std::string& to) {
    const std::string trimmed = ansi::Trim(to);
    // "c:\list.txt" has ":" at index 1 and passes; "ann@host" has "n" there and does not. The size
    // test keeps the index inside the text.
    return trimmed.size() >= 2 && trimmed[1] == ':';
}

std::vector<std::string> GroupFileAddresses(const std::string& text) {
    std::vector<std::string> addresses;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then becomes size + 1
        // and the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string line = ansi::Trim(ansi::RemoveChars(std::string_view(text).substr(start, end - start), "\r"));
        // The line is trimmed, so it cannot start with a blank: "bob@host Bob" gives "bob@host".
        // Without a blank, find returns npos and substr takes the whole line.
        if (!line.empty() && line[0] != ';') addresses.push_back(line.substr(0, line.find(' ')));
        start = end + 1;
    }
    return addresses;
}

std::string RecordFieldText(std::string_view record, AddressFieldPlace field) {
    // substr throws when it starts past the end, so a field beyond a short record is answered
    // here; a field cut off by the end gives the part that is there.
    if (field.offset >= record.size()) return "";
    return ansi::Trim(record.substr(field.offset, field.width));
}

std::string RecordKey(std::string_view record) { return ansi::Lower(RecordFieldText(record, AddressFieldAt::ToAddress)); }

std::vector<std::string> AddressBookRowCells(std::string_view record, int number) {
    using namespace AddressFieldAt;
    // The window relies on these positions: with the two blanks first, ToName is column 3,
    // ToAddress column 4, and the number, after 2 + 11 cells, column 14.
    std::vector<std::string> cells{" ", " "};
    for (AddressFieldPlace f : {ToName, ToAddress, SenderAddress, SubjectTag, SendServer, ToNickName, SenderSignature,
                                HelloLine, ReLine, ByeLine, PhotoFile})
        cells.push_back(RecordFieldText(record, f));
    cells.push_back(std::to_string(number));
    return cells;
}

std::string AddressBookRowText(std::string_view record, int number) {
    std::string row;
    for (const std::string& cell : AddressBookRowCells(record, number)) row += cell + '\xFF';
    return row;
}

int SearchJumpRow(const std::vector<std::string>& names, const std::string& searchText) {
    const std::string search = ansi::Lower(ansi::Trim(searchText));
    if (search.empty()) return 0;
    // The first match from the top is taken, which suits names in ascending order: for "bo" in
    // Adams, Baker, Clark, "ad" and "ba" lie below and "cl" above, so the result is row 3.
    for (size_t i = 0; i < names.size(); ++i)
        if (ansi::Lower(names[i]).substr(0, search.size()) >= search) return static_cast<int>(i) + 1;
    return 0;
}

std::string CollectBlindCopies(const std::vector<std::string>& checkedTo,
                               const std::function<std::optional<std::string>(const std::string& path)>& readFile) {
    std::string list;
    for (const std::string& to : checkedTo) {
        const std::string trimmed = ansi::Trim(to);
        if (trimmed.empty()) continue;
        if (!IsGroupFilePath(trimmed)) {
            list += trimmed + ";";
            continue;
        }
        if (const std::optional<std::string> text = readFile(trimmed))
            for (const std::string& address : GroupFileAddresses(*text)) list += address + ";";
    }
    return list;
}

std::string MergeBlindCopyBox(const std::string& boxText, const std::string& collected) {
    // Ten characters are enough to know the prompt; a shorter box text is compared as far as it
    // goes.
    std::string box = boxText.compare(0, 10, "Checkmark ") == 0 ? "" : boxText;
    // Blank is asked first, so back() is not called on an empty text. "a@x" and "b@y;" join to
    // "a@x;b@y;".
    if (!Blank(box) && box.back() != ';') box += ";";
    return box + collected;
}

std::string RemoveAddressRecords(std::string_view bytes, const std::set<std::string>& keys) {
    std::string kept;
    size_t at = 0;
    // In 1600 bytes the loop takes the records at 0 and 768 and stops at 1536, leaving a tail of
    // 64 bytes.
    for (; at + AddressBookRecordBytes <= bytes.size(); at += AddressBookRecordBytes) {
        const std::string_view record = bytes.substr(at, AddressBookRecordBytes);
        if (!keys.count(RecordKey(record))) kept.append(record);
    }
    kept.append(bytes.substr(at));
    return kept;
}

std::vector<std::string> DistinctSenderAddresses(std::string_view bytes) {
    std::vector<std::pair<std::string, std::string>> found;  // folded, as met first
    std::set<std::string> seen;
    for (size_t at = 0; at + AddressBookRecordBytes <= bytes.size(); at += AddressBookRecordBytes) {
        std::string address = RecordFieldText(bytes.substr(at, AddressBookRecordBytes), AddressFieldAt::SenderAddress);
        if (address.empty()) continue;
        std::string folded = FoldAscii(address);
        // The set receives a copy, so folded can still be moved into the list afterwards. The
        // folded texts are distinct, so the sort below never has to compare the original
        // spellings.
        if (seen.insert(folded).second) found.emplace_back(std::move(folded), std::move(address));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> addresses;
    for (auto& f : found) addresses.push_back(std::move(f.second));
    return addresses;
}

std::optional<FormCheckFailure> CheckAddressForm(AddressForm& form,
                                                 const std::function<bool(const std::string& key)>& blackListed) {
    using F = FormCheckFailure;
    if (Blank(form.ToName)) return F{FormField::ToName, "Complete Name of addressee, please."};
    if (Blank(form.ToAddress)) return F{FormField::ToAddress, "Complete the E-mail address, please."};
    // A longer address or group file path would be cut in the record and no longer find itself.
    if (ansi::Trim(form.ToAddress).size() > 64)
        return F{FormField::ToAddress, "The address or file name is too long (max 64 characters)"};
    // The callback may put up a warning, so it is asked once, after the address is known to be
    // filled in and short enough. An empty callback skips the check.
    if (blackListed && blackListed(ansi::Lower(ansi::Trim(form.ToAddress)))) return F{FormField::ToAddress, ""};
    if (Blank(form.ToNickName)) return F{FormField::ToNickName, "Complete Nick Name of addressee, please."};
    // text is a reference into form, so a default assigned in the loop below lands in the caller's
    // form, even when a later check fails.
    const struct {
        std::string& text;
        const char* empty;
        int field;
        const char* tooLong;
    } greetings[] = {
        {form.HelloLine, "Dear", FormField::HelloLine, "Hello line is too long (max 64 characters)"},
        {form.ReLine, "You wrote", FormField::ReLine, "You wrote line is too long (max 64 characters)"},
        {form.ByeLine, "Kind regards,;Best wishes,", FormField::ByeLine, "Bye line is too long (max 64 characters)"},
    };
    for (const auto& g : greetings) {
        if (Blank(g.text)) g.text = g.empty;
        else if (ansi::Trim(g.text).size() > 64) return F{g.field, g.tooLong};
    }
    if (Blank(form.SenderName)) return F{FormField::SenderName, "Complete your name, please."};
    if (Blank(form.SenderAddress)) return F{FormField::SenderAddress, "Select or type your E-mail address, please."};
    if (Blank(form.SenderSignature)) return F{FormField::SenderSignature, "Complete your Signature, please."};
    if (Blank(form.SendServer)) return F{FormField::SendServer, "Select SMTP Server name, please."};
    return std::nullopt;
}

std::string MissingFormFieldName(const AddressForm& form) {
    const std::pair<const std::string*, const char*> required[] = {
        {&form.ToAddress, "To Adress"},        {&form.ToName, "To Name"},           {&form.ToNickName, "To Nick name"},
        {&form.HelloLine, "Hello"},            {&form.ReLine, "You wrote"},         {&form.ByeLine, "Bye"},
        {&form.SenderAddress, "Your Address"}, {&form.SenderName, "Your Name"},     {&form.SenderSignature, "Your Signature"},
        {&form.SendServer, "Your SMTP Server"},
    };
    std::string missing;
    // There is no break, so a later blank field replaces an earlier one: with name and server both
    // blank the result is "Your SMTP Server".
    for (const auto& [text, name] : required)
        if (Blank(*text)) missing = name;
    return missing;
}

HeaderContact CleanHeaderContact(const std::string& name, const std::string& address) {
    HeaderContact contact;
    contact.name = ansi::ReplaceAll(ansi::Trim(name), "  ", " ");
    CapitalizeWords(contact.name);
    // Cut after the capitalising, so the nick is spelled as in the name; a name without a blank
    // becomes the nick as a whole.
    contact.nick = contact.name.substr(0, contact.name.find(' '));
    contact.address = ansi::Lower(ansi::Trim(address));
    return contact;
}

std::string MergeSignature(const std::string& signature, const std::string& chosen) {
    if (Blank(signature)) return chosen;
    // With the ends stripped, "Ann;" and "pic.gif" give "Ann; pic.gif" and not a doubled
    // separator.
    std::string merged = ansi::Strip(signature, " ;");
    if (!chosen.empty() && ansi::FindNoCase(merged, chosen) == std::string::npos) merged += "; " + chosen;
    return merged;
}

std::string SignatureFileWord(const std::string& name) {
    const std::string trimmed = ansi::Trim(name);
    std::string word;
    // The cast matters where char is signed: letters above 127 would be negative there, count as
    // control characters and be dropped.
    for (char c : trimmed.substr(0, trimmed.find(' ')))
        if (static_cast<unsigned char>(c) >= 32 && std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos)
            word += c;
    // This holds for an empty word as well as for one of dots alone, since find_first_not_of finds
    // nothing in either.
    if (word.find_first_not_of('.') == std::string::npos) return "";
    return word;
}

std::string SignatureFileLine(const std::string& word) {
    return "<span style=\"font-family:Script; font-size:28pt; color:#2222B2; FONT-weight:bold; TEXT-align:Normal; "
           "WIDTH:100%\">&nbsp;&nbsp;" +
           ansi::EscapeHtml(word) + "</span>\r\n";
}
