/*
 * Keeps a folder's text index in step with its files, and builds and reads the names of message
 * files. An update parses the old index text, merges it with a folder listing, reads the heads of
 * new or resized files through the caller's function, then sorts the records and, if something
 * changed, turns them back into text. The result tells the caller what to write and what to
 * delete. Records are addressed by position, so the steps that drop records must finish before the
 * order is computed. No state is kept between calls.
 */
#include "mailbox/index_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "decode/header_fields.h"
#include "text/text_util.h"

namespace {

// A to Z only, unlike ansi::Lower, which folds the accented capitals too.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    // Bytes above 0x7F stay as they are, so names that differ in the case of an accented letter
    // remain different keys in the merge.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// Characters `count` from position `start` (counted from 1), as far as the text reaches.
std::string Mid(std::string_view text, size_t start, size_t count) {
    // substr throws when its start lies past the end, so a short or empty date is caught here and
    // gives an empty string.
    if (start == 0 || start > text.size()) return std::string();
    return std::string(text.substr(start - 1, count));
}

std::string TwoDigits(int value) {
    char buf[16];
    // 2009 gives "09" and 5 gives "05"; a negative value gives "00". The result is two characters
    // long, which the fixed positions in a message file name depend on.
    std::snprintf(buf, sizeof buf, "%02d", value < 0 ? 0 : value % 100);
    return buf;
}

void CutTo(std::string& value, size_t width) {
    if (value.size() > width) value.resize(width);
}

// Control bytes always become blanks; character 255 too where the grid shows the value, since
// it separates the cells of a grid row.
void BlankOut(std::string& value, bool cellSeparator) {
    for (char& c : value) {
        // Where char is signed, bytes above 0x7F are negative and would pass the test below 0x20,
        // so accented letters would turn into blanks without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || (cellSeparator && u == 0xFF)) c = ' ';
    }
}

// The form of an item as written: cleaned, trimmed, without double quotes.
std::string WrittenItem(std::string value, size_t width, bool cellSeparator) {
    // The cut comes before the trim, so a written item can be shorter than its width but not
    // longer. Double quotes are replaced because ParseIndexLine takes the next one as the end of
    // the item.
    CutTo(value, width);
    BlankOut(value, cellSeparator);
    std::replace(value.begin(), value.end(), '"', '\'');
    return ansi::Trim(value);
}

std::string WithBackslash(std::string_view folder) {
    std::string out(folder);
    if (out.empty() || out.back() != '\\') out += '\\';
    return out;
}

// The order matters: the first three endings count in every folder, the last one just in outbox
// folders, and MergeMailboxListing uses the position as its group number.
const char* const MessageEndings[] = {".eml", ".nws", ".mht", ".htm"};

bool IsReservedDeviceName(std::string_view name) {
    // The base name ends at the first dot, so "con.tar.eml" is tested as "CON" and refused. Blanks
    // before the dot are dropped below, so "nul .eml" is refused as well.
    std::string base = ansi::Upper(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : devices)
        if (base == d) return true;
    if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
        base[3] >= '0' && base[3] <= '9')
        return true;
    return false;
}

// Parses one line of omail.idx: six quoted items separated by ",", blanks allowed around them.
bool ParseIndexLine(std::string_view line, std::string (&items)[6]) {
    size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < line.size() && line[pos] == ' ') ++pos;
    };
    for (int i = 0; i < 6; ++i) {
        skipBlanks();
        if (pos >= line.size() || line[pos] != '"') return false;
        // Items have no escape for a quote, so the next one closes the item.
        size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos) return false;
        items[i] = std::string(line.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        skipBlanks();
        if (i < 5) {
            if (pos >= line.size() || line[pos] != ',') return false;
            ++pos;
        }
    }
    // Anything after the sixth item, such as a seventh one, makes the line invalid. The items may
    // already be filled when the result is false, so the caller must check it first.
    return pos == line.size();
}

}  // namespace

// The text looked for ends in a backslash, so a folder path without its trailing one does not
// match; callers add it with WithBackslash or pass a full file path.
bool IsOutboxIndexFolder(std::string_view folder) {
    return ansi::FindNoCase(folder, "\\MAILBOX\\OUTBOX\\") != ansi::npos;
}

bool IsSentFolder(std::string_view folder) {
    return ansi::FindNoCase(folder, "\\SENT\\") != ansi::npos;
}

bool CorrespondentIsAddressee(std::string_view path) {
    const size_t slash = path.rfind('\\');
    // The slash stays on the folder, or a path such as "C:\SENT\a.eml" would not match "\SENT\". A
    // path without a backslash gives an empty folder and so the answer false.
    const std::string_view folder = path.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
    if (ansi::EndsWithNoCase(path, ".htm")) return IsOutboxIndexFolder(folder);
    return IsSentFolder(folder);
}

bool IsMailboxMessageFile(std::string_view folder, std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (ansi::EndsWithNoCase(name, MessageEndings[i])) return true;
    return ansi::EndsWithNoCase(name, ".htm") && IsOutboxIndexFolder(WithBackslash(folder));
}

bool IsPlainMessageFileName(std::string_view folder, std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // Refusing separators and the colon keeps an index line from naming a file in another
        // folder, on a drive or in a stream. This matters because UpdateMailboxIndex can put a
        // path from the index on its deletion list.
        if (u < 0x20 || u == 0x7F || std::strchr("\\/:*?\"<>|", c)) return false;
    }
    if (name.back() == ' ' || name.back() == '.' || name.front() == ' ') return false;
    if (IsReservedDeviceName(name)) return false;
    return IsMailboxMessageFile(folder, name);
}

std::string MessageSizeText(uint64_t octets) {
    uint64_t k = octets / 1024;
    const uint64_t rest = octets % 1024;
    // An exact half goes to the even neighbour: 1536 octets are 1 K and 512 left over, which gives
    // "2 K", and 2560 octets are 2 K and 512, which also gives "2 K".
    if (rest > 512 || (rest == 512 && k % 2 == 1)) ++k;
    if (k < 1) k = 1;
    return ansi::GroupThousands(static_cast<long long>(k)) + " K";
}

std::string MessageHeadOf(std::string_view firstBytes) {
    std::string_view head = firstBytes.substr(0, MessageHeadLimit);
    size_t blank = head.find("\r\n\r\n");
    // The match starts at the CR that ends the last header line, and that CR is kept: "A: b"
    // followed by a blank line becomes "A: b" plus one CR. Without a blank line the head is
    // everything up to the limit.
    if (blank != std::string_view::npos) head = head.substr(0, blank + 1);
    return std::string(head);
}

// Each replaced byte becomes one blank, so lengths change through the cuts alone. Quotes and outer
// blanks stay until WrittenItem handles them. The path keeps character 255, since it must still
// match the file's name.
void CleanIndexRecord(MailboxIndexRecord& record) {
    CutTo(record.Path, IndexPathWidth);
    CutTo(record.SizeText, IndexSizeWidth);
    CutTo(record.Correspondent, IndexCorrespondentWidth);
    CutTo(record.Subject, IndexSubjectWidth);
    CutTo(record.DateText, IndexDateWidth);
    CutTo(record.SortKey, IndexSortKeyWidth);
    BlankOut(record.Path, false);
    BlankOut(record.SizeText, true);
    BlankOut(record.Correspondent, true);
    BlankOut(record.Subject, true);
    BlankOut(record.DateText, true);
    BlankOut(record.SortKey, true);
}

// The ending of the path decides how the fields are filled. With an ending that neither branch
// accepts, the fields keep their values and are just cleaned.
void FillIndexRecord(MailboxIndexRecord& record, std::string_view folder, const std::string& head,
                     int utcOffsetMinutes) {
    std::string path = ansi::Trim(record.Path);
    std::string ending = ansi::Upper(path.size() >= 4 ? std::string_view(path).substr(path.size() - 4)
                                                       : std::string_view(path));
    if (ending == ".EML" || ending == ".NWS" || ending == ".MHT") {
        bool sent = IsSentFolder(WithBackslash(folder));
        record.Correspondent = CorrespondentIsAddressee(path) ? GetAddresseeName(head) : GetReplyAddress(head).text;
        record.Subject = GetMessageSubject(head);
        std::string day = "00", month = "00", year = "0000", time = "00:00:00", monthName = "---";
        MessageDate messageDate = GetMessageDate(head);
        std::string& date = messageDate.text;
        if (sent) {
            // The positions fit a date such as "05 Jan 2009 14:22:33": day at 1, month name at 4,
            // year at 8 and time at 13.
            day = Mid(date, 1, 2);
            monthName = ansi::Lower(Mid(date, 4, 3));
            year = Mid(date, 8, 4);
            time = Mid(date, 13, 8);
            static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                "jul", "aug", "sep", "oct", "nov", "dec"};
            // A month name that is not in the table leaves 0, so the key holds "00" and sorts as
            // older than January of the same year.
            int number = 0;
            for (int i = 0; i < 12; ++i)
                if (monthName == names[i]) number = i + 1;
            month = TwoDigits(number);
        } else {
            SplitDateForSorting(date, messageDate.MessageTimeZone, day, month, year, time, utcOffsetMinutes);
            monthName = ansi::Lower(Mid(date, 4, 3));
        }
        // The largest unit comes first, so comparing keys as text compares times:
        // "2009010514:22:33" is greater than "2008123123:59:59".
        record.SortKey = year + month + day + time;
        // A date too short to hold a month gives an empty name, which has no first letter to
        // change.
        if (!monthName.empty()) monthName[0] = ansi::ToUpper(monthName[0]);
        record.DateText = monthName + " " + day + ", " + year + ". " + time;
    } else if (ending == ".HTM" && IsOutboxIndexFolder(path)) {
        record.Correspondent = GetAddresseeName(head);
        record.Subject = GetMessageSubject(head);
        record.DateText = "Unsent.";
        // The empty key places unsent pages after the dated messages in MailboxIndexOrder.
        record.SortKey.clear();
    }
    CleanIndexRecord(record);
}

std::string MailboxIndexLine(const MailboxIndexRecord& record) {
    std::string line;
    line += '"' + WrittenItem(record.Path, IndexPathWidth, false) + "\",";
    line += '"' + WrittenItem(record.SizeText, IndexSizeWidth, true) + "\",";
    line += '"' + WrittenItem(record.Correspondent, IndexCorrespondentWidth, true) + "\",";
    line += '"' + WrittenItem(record.Subject, IndexSubjectWidth, true) + "\",";
    line += '"' + WrittenItem(record.DateText, IndexDateWidth, true) + "\",";
    line += '"' + WrittenItem(record.SortKey, IndexSortKeyWidth, true) + "\"\r\n";
    return line;
}

std::string SerializeMailboxIndex(const std::vector<MailboxIndexRecord>& records,
                                  const std::vector<size_t>& order) {
    std::string text;
    // A position past the end of the records is passed over, not read.
    for (size_t i : order)
        if (i < records.size()) text += MailboxIndexLine(records[i]);
    return text;
}

std::vector<MailboxIndexRecord> ParseMailboxIndex(std::string_view text, std::string_view folder,
                                                  size_t* skipped) {
    std::vector<MailboxIndexRecord> records;
    std::string base = WithBackslash(folder);
    size_t bad = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // A line may end in CR, LF or CR LF; the two steps below consume either form once.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
        // Blank lines are not counted as bad, because a count above zero makes UpdateMailboxIndex
        // write the index again.
        if (line.find_first_not_of(' ') == std::string_view::npos) continue;

        std::string items[6];
        if (!ParseIndexLine(line, items)) {
            ++bad;
            continue;
        }
        MailboxIndexRecord record{ansi::Trim(items[0]), items[1], items[2],
                                  items[3],             items[4], items[5]};
        std::string_view path = record.Path;
        // The order of the tests matters: the prefix test proves that the path is at least as long
        // as the base, which the substr call after it needs.
        if (path.size() > IndexPathWidth || !ansi::StartsWithNoCase(path, base) ||
            !IsPlainMessageFileName(base, path.substr(base.size()))) {
            ++bad;
            continue;
        }
        CleanIndexRecord(record);
        records.push_back(std::move(record));
    }
    if (skipped) *skipped = bad;
    return records;
}

std::vector<size_t> MailboxIndexOrder(const std::vector<MailboxIndexRecord>& records) {
    std::vector<std::string> keys;
    keys.reserve(records.size());
    // Keys are trimmed once here rather than in every comparison of the sort.
    for (const MailboxIndexRecord& r : records) keys.push_back(ansi::Trim(r.SortKey));
    std::vector<size_t> order(records.size());
    // Positions are sorted and the records stay where they are, so other indices into them remain
    // valid.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Byte-wise compare (char_traits compares as unsigned char); a key that starts another is
    // the smaller one, and the empty key the smallest of all.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].compare(keys[b]) > 0; });
    return order;
}

std::string ReplaceIndexPath(std::string_view indexText, std::string_view oldPath,
                             std::string_view newPath) {
    // An empty old path would become a search for two adjacent quotes and match every empty item,
    // such as the sort key of an unsent page.
    if (oldPath.empty()) return std::string(indexText);
    // The quotes on both sides limit the match to a whole item, so a longer path that merely
    // begins with the old one is left alone.
    std::string from = '"' + std::string(oldPath) + '"';
    std::string to = '"' + WrittenItem(std::string(newPath), IndexPathWidth, false) + '"';
    return ansi::ReplaceAll(indexText, from, to);
}

MailboxIndexMerge MergeMailboxListing(std::string_view folder,
                                      std::vector<MailboxIndexRecord> indexed, bool indexFound,
                                      const std::vector<MailboxFolderEntry>& listing) {
    MailboxIndexMerge merge;
    merge.Changed = !indexFound;
    std::string base = WithBackslash(folder);

    // Every plain file of the folder by its name in ASCII lower case.
    std::unordered_map<std::string, const MailboxFolderEntry*> files;
    files.reserve(listing.size());
    // The map points into the listing, which must stay unchanged during the merge. If two names
    // fold to the same key, the first one is kept.
    for (const MailboxFolderEntry& e : listing)
        if (!(e.Attributes & FolderEntryDirectory)) files.emplace(AsciiLower(e.Name), &e);

    std::unordered_set<std::string> known;
    known.reserve(indexed.size() + listing.size());
    merge.Records.reserve(indexed.size() + listing.size());
    for (MailboxIndexRecord& record : indexed) {
        std::string name = AsciiLower(ansi::Trim(FileNameOfPath(ansi::Trim(record.Path))));
        auto file = files.find(name);
        // The lookup comes first, so a name enters the known set just when its file exists. For an
        // index that lists a file twice, the first record wins.
        if (file == files.end() || !known.insert(name).second) {
            merge.Changed = true;  // gone from the folder, or listed twice
            continue;
        }
        // The rounded texts are compared, not the byte counts: a file that grows from 2000 to 2100
        // octets stays at "2 K" and is not read again.
        if (MessageSizeText(file->second->Size) != ansi::Trim(record.SizeText))
            merge.ToRead.push_back(merge.Records.size());
        merge.Records.push_back(std::move(record));
    }
    // This must be taken before new files are appended, because UpdateMailboxIndex treats each
    // record from this position on as new.
    merge.KnownCount = merge.Records.size();

    bool outbox = IsOutboxIndexFolder(base);
    // One pass over the listing per ending gives the order by kind; the fourth pass, for .htm,
    // runs in outbox folders alone.
    for (int group = 0; group < (outbox ? 4 : 3); ++group) {
        for (const MailboxFolderEntry& e : listing) {
            if ((e.Attributes & FolderEntryDirectory) ||
                !ansi::EndsWithNoCase(e.Name, MessageEndings[group]) ||
                !IsPlainMessageFileName(base, e.Name))
                continue;
            // This skips files that the index already covers and names that differ only in ASCII
            // case from one already added.
            if (!known.insert(AsciiLower(e.Name)).second) continue;
            MailboxIndexRecord record;
            record.Path = base + e.Name;
            record.SizeText = MessageSizeText(e.Size);
            CleanIndexRecord(record);
            // The position is noted before the push, while the size still equals the index that
            // the new record will get.
            merge.ToRead.push_back(merge.Records.size());
            merge.Records.push_back(std::move(record));
        }
    }
    return merge;
}

MailboxIndexUpdate UpdateMailboxIndex(std::string_view folder, const std::string* indexText,
                                      const std::vector<MailboxFolderEntry>& listing,
                                      const MessageHeadReader& readHead, int utcOffsetMinutes) {
    std::string base = WithBackslash(folder);
    size_t skipped = 0;
    std::vector<MailboxIndexRecord> indexed;
    if (indexText) indexed = ParseMailboxIndex(*indexText, base, &skipped);
    MailboxIndexMerge merge = MergeMailboxListing(base, std::move(indexed), indexText != nullptr, listing);
    bool changed = merge.Changed || skipped > 0;

    std::unordered_map<std::string, uint32_t> attributes;
    // Both run parallel to merge.Records: keep says whether a record is listed at all, persist
    // whether it also goes into the written index.
    std::vector<char> keep(merge.Records.size(), 1), persist(merge.Records.size(), 1);
    MailboxIndexUpdate update;
    for (size_t i : merge.ToRead) {
        MailboxIndexRecord& record = merge.Records[i];
        const bool isNew = i >= merge.KnownCount;
        const std::string path = ansi::Trim(record.Path);
        MessageHeadRead head = readHead(path);
        // A known record that fails here still has its old size text, so the next listing sees the
        // difference and tries the file again.
        if (!head.Opened) {
            if (isNew) persist[i] = 0;  // a known record keeps what the index said
            continue;
        }
        if (head.Size == 0) {
            // Empty message files are not listed, and go unless the user protected them.
            if (attributes.empty())
                for (const MailboxFolderEntry& e : listing) attributes.emplace(AsciiLower(e.Name), e.Attributes);
            // Attributes come from the listing. A file not found there is still dropped from the
            // table, but is not put up for deletion.
            auto a = attributes.find(AsciiLower(FileNameOfPath(path)));
            if (a != attributes.end() &&
                !(a->second & (FolderEntryReadOnly | FolderEntryHidden | FolderEntrySystem)))
                update.DeleteFiles.push_back(path);
            keep[i] = 0;
            // A new file was not in the index, so dropping it leaves nothing there to rewrite.
            if (!isNew) changed = true;
            continue;
        }
        // Starting from an empty record keeps values of the old content from surviving. The size
        // is the one seen by the read, which may differ from the listing if the file changed in
        // between.
        MailboxIndexRecord fresh;
        fresh.Path = record.Path;
        fresh.SizeText = MessageSizeText(head.Size);
        FillIndexRecord(fresh, base, head.Head, utcOffsetMinutes);
        record = std::move(fresh);
        changed = true;
    }

    MailboxIndex& table = update.Table;
    // Dropped records shift the later ones, so the persist marks are copied along to match
    // positions in the table.
    std::vector<char> persisted;
    for (size_t i = 0; i < merge.Records.size(); ++i) {
        if (!keep[i]) continue;
        table.Records.push_back(std::move(merge.Records[i]));
        persisted.push_back(persist[i]);
    }
    table.Count = table.Records.size();
    if (table.Count == 0) {
        // Returning here means that DeleteIndex and WriteIndex are never both set.
        update.DeleteIndex = true;
        return update;
    }
    // The order holds positions in the table, so it can be computed only after the dropped records
    // are gone.
    table.Order = MailboxIndexOrder(table.Records);
    if (changed) {
        std::vector<size_t> written;
        // The file is written newest first. Records left out here are still shown through the
        // table.
        for (size_t i : table.Order)
            if (persisted[i]) written.push_back(i);
        update.IndexText = SerializeMailboxIndex(table.Records, written);
        update.WriteIndex = true;
    }
    return update;
}

std::string SentCopyFileName(std::string_view name, int year, int month, int day, long tenths) {
    // The mark test stops a second renaming, since the new name itself starts with "-".
    if (name.size() < 4 || !ansi::EndsWithNoCase(name, ".EML") || name[0] == '-' || name[0] == '_')
        return std::string();
    char date[32];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
    // "Hello.eml" on 5 January 2009 at 512345 tenths becomes "--Hello 20090105 512345.eml".
    return "--" + std::string(name.substr(0, name.size() - 4)) + " " + date + " " +
           std::to_string(tenths) + ".eml";
}

bool FlagLetterHasPicture(char flagLetter) {
    // strchr also finds the string's closing zero, so a zero letter would count as having a
    // picture without the first test.
    return flagLetter != 0 && std::strchr("1245ABCDEF", flagLetter) != nullptr;
}

// ParseMessageFileName reads this layout by position: marks at 0 and 1, date from 2, time from 11,
// flag at 17, subject from 19. A change of width here must be made there too.
std::string FormatMessageFileName(const MessageFileName& n) {
    std::string out;
    out += n.ReadMark;
    out += n.RepliedMark;
    out += TwoDigits(n.Year) + "-" + TwoDigits(n.Month) + "-" + TwoDigits(n.Day) + " ";
    out += TwoDigits(n.Hour) + TwoDigits(n.Minute) + TwoDigits(n.Second);
    out += n.FlagLetter;
    out += ' ';
    out += n.Subject;
    out += ".eml";
    return out;
}

std::string NewMessageFileName(std::string subject, char flagLetter, int year, int month, int day,
                               int hour, int minute, int second, char repliedMark) {
    // ReadMark is not set below, so a new name carries the default "-" for an unread message.
    MessageFileName n;
    n.RepliedMark = repliedMark;
    n.Year = year;
    n.Month = month;
    n.Day = day;
    n.Hour = hour;
    n.Minute = minute;
    n.Second = second;
    n.FlagLetter = flagLetter;
    n.Subject = MakeSafeSubjectName(subject);
    return FormatMessageFileName(n);
}

bool ParseMessageFileName(std::string_view f, MessageFileName& n) {
    auto digits = [&](size_t at, int& value) {
        if (f[at] < '0' || f[at] > '9' || f[at + 1] < '0' || f[at + 1] > '9') return false;
        value = (f[at] - '0') * 10 + (f[at + 1] - '0');
        return true;
    };
    // The 23 characters are the 19 before the subject plus the ending, so an empty subject is
    // accepted. This test must come first, as the fixed positions below rely on it.
    if (f.size() < 23 || !ansi::EndsWithNoCase(f, ".eml")) return false;
    if ((f[0] != '-' && f[0] != '_') || (f[1] != '-' && f[1] != '_')) return false;
    if (f[4] != '-' || f[7] != '-' || f[10] != ' ' || f[18] != ' ') return false;
    MessageFileName out;
    if (!digits(2, out.Year) || !digits(5, out.Month) || !digits(8, out.Day) ||
        !digits(11, out.Hour) || !digits(13, out.Minute) || !digits(15, out.Second))
        return false;
    // Two digits are stored, so "09" becomes 2009, and a year outside 2000 to 2099 does not
    // survive a round trip.
    out.Year += 2000;
    out.ReadMark = f[0];
    out.RepliedMark = f[1];
    out.FlagLetter = f[17];
    // "--09-01-05 1422333 Subject.eml" has 30 characters, so 30 - 23 = 7 are taken from position
    // 19, which gives "Subject".
    out.Subject = std::string(f.substr(19, f.size() - 23));
    // The caller's value is replaced only here, so a failed parse leaves it untouched.
    n = std::move(out);
    return true;
}

std::string_view FileNameOfPath(std::string_view path) {
    size_t slash = path.rfind('\\');
    // The result is a view into the caller's text and must not outlive it. A path that ends in a
    // backslash gives an empty name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
