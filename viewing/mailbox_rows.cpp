/*
 * Turns folder paths, index records and message file names into the texts the mailbox window
 * shows, and maps its numbers back to commands and flags; nothing is kept between calls. A folder
 * path decides its kind, and the kind picks the command list, while an index record becomes one
 * separated grid row. A message's marks are characters at fixed places of its file name, counted
 * from 1, so PathWithBothMarks has to run before a mark is written by position, or a letter of the
 * name is overwritten. CountFolderUse parses the viewed-folders text, counts one use and writes it
 * out again.
 */
#include "viewing/mailbox_rows.h"

#include <algorithm>
#include <cstdio>

#include "text/text_util.h"

// Both names are matched with a backslash on each side, so a folder path has to end in one:
// "c:\om\sent" gives Other, "c:\om\sent\" gives Sent. A path below such a folder, a message file
// included, gets the same kind.
MailboxKind MailboxKindOf(std::string_view folder) {
    const std::string lower = ansi::Lower(folder);
    if (lower.find("\\outbox\\") != std::string::npos) return MailboxKind::Outbox;
    if (lower.find("\\sent\\") != std::string::npos) return MailboxKind::Sent;
    return MailboxKind::Other;
}

bool IsSpecialMailboxFolder(std::string_view path) { return MailboxKindOf(path) != MailboxKind::Other; }

// An empty folder becomes a single backslash.
std::string WithTrailingBackslash(std::string_view folder) {
    std::string f(folder);
    if (f.empty() || f.back() != '\\') f += '\\';
    return f;
}

std::string MailboxFolderLabel(std::string_view folder) {
    std::string f(folder);
    while (!f.empty() && f.back() == '\\') f.pop_back();
    // With the trailing backslashes gone, the last one left stands before the folder's own name:
    // "C:\Mail\Inbox\" gives "\inbox". A text without one is taken whole.
    const size_t slash = f.rfind('\\');
    return "\\" + ansi::Lower(slash == std::string::npos ? f : f.substr(slash + 1));
}

const char* MailboxMarkText(int column) {
    switch (column) {
    case MailboxColumn::Del: return "Del";
    case MailboxColumn::Copy: return "Copy";
    case MailboxColumn::Move: return "Move";
    case MailboxColumn::Extract: return "Extr";
    default: return "";
    }
}

std::string ShownDateText(std::string_view dateText) {
    std::string date(dateText);
    // More than one colon means that seconds are present, so the last three characters go:
    // "10:20:30" becomes "10:20", while "10:20" stays. The size test keeps the subtraction from
    // wrapping below zero.
    if (std::count(date.begin(), date.end(), ':') > 1) date.resize(date.size() >= 3 ? date.size() - 3 : 0);
    return date;
}

std::string SizeSortKey(std::string_view sizeText) {
    // Equal width makes text order agree with number order: "950" becomes "000000000950" and sorts
    // before "000000012000". The twelve zeros guarantee that the cut finds 12 characters, even for
    // an empty size.
    const std::string padded = "000000000000" + ansi::Trim(sizeText);
    return padded.substr(padded.size() - 12);
}

std::string MailboxRowText(const MailboxIndexRecord& record) {
    const char sep = '\xFF';
    std::string row;
    // Marks and pictures come into columns 1 to 7 later; one blank cell fewer would shift the
    // texts behind them out of their MailboxColumn.
    for (int i = 0; i < 7; ++i) row += std::string(" ") + sep;
    for (const std::string& cell :
         {ansi::Trim(record.Correspondent), ansi::Trim(record.Subject), ansi::Trim(record.SizeText),
          ansi::Trim(ShownDateText(ansi::Trim(record.DateText))), ansi::Trim(record.SortKey), ansi::Trim(record.Path)})
        row += cell + sep;
    row += SizeSortKey(record.SizeText);
    return row;
}

namespace {
// Equals the path's length when the path ends in a backslash, which leaves an empty name.
size_t NameStart(std::string_view path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? 0 : slash + 1;
}
bool IsMark(char c) { return c == '-' || c == '_'; }
}  // namespace

std::string PathWithBothMarks(std::string_view path) {
    const size_t start = NameStart(path);
    const std::string_view name = path.substr(start);
    // The two places are tested separately and each failure adds one dash: "-abc.eml" becomes
    // "--abc.eml", and so does "abc.eml".
    int missing = 0;
    for (size_t i = 0; i < 2; ++i)
        if (i >= name.size() || !IsMark(name[i])) ++missing;
    std::string result(path.substr(0, start));
    result.append(static_cast<size_t>(missing), '-');
    result.append(name);
    return result;
}

std::string PathWithNameChar(std::string_view path, size_t position, char c) {
    std::string result(path);
    // Position 0 can wrap this sum around, so the next line tests position before it relies on the
    // index. A place past the end of a short name leaves the path as it was.
    const size_t at = NameStart(path) + position - 1;
    if (position >= 1 && at < result.size()) result[at] = c;
    return result;
}

char NameCharOfPath(std::string_view path, size_t position) {
    const size_t at = NameStart(path) + position - 1;
    return position >= 1 && at < path.size() ? path[at] : '\0';
}

char FlagLetterForChoice(int chosenFlag) {
    if (chosenFlag == 1) return FlagNone;
    // The choices map onto consecutive letters: 4 gives 'A' + 4 - 2, which is C.
    if (chosenFlag >= 2 && chosenFlag <= 7) return static_cast<char>('A' + chosenFlag - 2);
    return '\0';
}

const char* FlagPictureName(char flagLetter) {
    switch (flagLetter) {
    case '1': return "PRI-HI1_BMP";
    case '2': return "PRI-HI2_BMP";
    case '4': return "PRI-LO4_BMP";
    case '5': return "PRI-LO5_BMP";
    case 'A': return "FLAGRED_BMP";
    case 'B': return "FLAGGREEN_BMP";
    case 'C': return "FLAGBLUE_BMP";
    case 'D': return "FLAGYELLOW_BMP";
    case 'E': return "FLAGPINK_BMP";
    case 'F': return "FLAGBLACK_BMP";
    default: return "";
    }
}

std::string FlagSortText(char flagLetter, int row) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", row);
    // Z puts rows without a picture behind the lettered flags in ascending order, and the padded
    // row number keeps rows of one flag in list order: row 12 without a flag gives "Z00012".
    return std::string(1, *FlagPictureName(flagLetter) ? flagLetter : 'Z') + digits;
}

std::string ViewedFolderOf(std::string_view path) {
    const size_t slash = path.rfind('\\');
    std::string folder = ansi::Lower(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
    // A message in a drive root, such as "C:\a.eml", leaves just "c:" here, which Windows reads as
    // the current folder of that drive; the backslash makes it the root again.
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

namespace {
// The next double-quoted item of a line from `pos` on; false when there is none.
bool NextQuoted(std::string_view line, size_t& pos, std::string& item) {
    const size_t open = line.find('"', pos);
    if (open == std::string_view::npos) return false;
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return false;
    item = std::string(line.substr(open + 1, close - open - 1));
    // The position moves on only after a complete item, so two calls in a row read the folder and
    // then its count.
    pos = close + 1;
    return true;
}
}  // namespace

std::vector<FolderUse> ParseFolderUses(std::string_view text) {
    std::vector<FolderUse> uses;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = 0;
        const size_t end = ansi::LineEnd(text, pos, &next);
        const std::string_view line = text.substr(pos, end - pos);
        size_t at = 0;
        FolderUse use;
        if (NextQuoted(line, at, use.Folder) && NextQuoted(line, at, use.Count)) {
            // Gives a root stored as "c:" the form ViewedFolderOf makes, so that CountFolderUse
            // finds it by plain comparison.
            if (use.Folder.size() == 2 && use.Folder[1] == ':') use.Folder += '\\';
            uses.push_back(use);
        }
        // Ends the loop when the line search makes no headway, which would otherwise repeat the
        // same line forever.
        if (next <= pos) break;
        pos = next;
    }
    return uses;
}

// An entry whose count is the text "0" is left out; CountFolderUse relies on this to drop a
// folder.
std::string FolderUsesText(const std::vector<FolderUse>& uses) {
    std::string text;
    for (const FolderUse& use : uses)
        if (use.Count != "0") text += "\"" + use.Folder + "\",\"" + use.Count + "\"\r\n";
    return text;
}

std::string CountFolderUse(std::string_view text, const std::string& folder) {
    std::vector<FolderUse> uses = ParseFolderUses(text);
    bool found = false;
    for (FolderUse& use : uses) {
        // The comparison is exact, so the folder has to come in the lower-case form ViewedFolderOf
        // returns.
        if (use.Folder != folder) continue;
        use.Count = std::to_string(std::atol(use.Count.c_str()) + 1);
        found = true;
        break;
    }
    if (!found) uses.push_back({folder, "1"});
    if (uses.size() > 10) {
        size_t least = 0;
        // The search stops before index 10, where a newcomer sits with its count of 1; otherwise a
        // new folder could be dropped as soon as it joined. If the counts start 5, 2, 9, 2 and the
        // rest are higher, the strict comparison picks index 1.
        for (size_t i = 1; i < 10; ++i)
            if (std::atol(uses[i].Count.c_str()) < std::atol(uses[least].Count.c_str())) least = i;
        uses[least].Count = "0";
    }
    return FolderUsesText(uses);
}

namespace {
struct CommandEntry {
    const char* label;
    const char* key;
    MailboxCommand command;
};
// In the order shown; the number in front of a label is the number its command has.
std::vector<std::pair<int, CommandEntry>> CommandEntries(MailboxKind kind) {
    using C = MailboxCommand;
    // These four keep their numbers in each kind of folder. From 5 on the meaning depends on the
    // kind: 5 is Jump in the outbox but Extract in other folders.
    std::vector<std::pair<int, CommandEntry>> entries = {
        {1, {"Copy", "", C::Copy}}, {2, {"Delete", "", C::Delete}}, {3, {"Done", "Esc", C::Done}},
        {4, {"Explore", "", C::Explore}}};
    switch (kind) {
    case MailboxKind::Outbox:
        entries.insert(entries.end(), {{5, {"Jump to folder", "", C::Jump}}, {6, {"Move", "", C::Move}},
                                       {7, {"Notes", "", C::Notes}}, {8, {"Rules", "", C::Rules}},
                                       {9, {"Send", "", C::Send}}, {10, {"Screen shot", "F10", C::ScreenShot}},
                                       {11, {"View", "F2", C::View}}});
        break;
    case MailboxKind::Sent:
        // Refresh keeps number 8 although the list shows it below Rules.
        entries.insert(entries.end(), {{5, {"Jump to folder", "", C::Jump}}, {6, {"Move", "", C::Move}},
                                       {7, {"Notes", "", C::Notes}}, {9, {"Rules", "", C::Rules}},
                                       {8, {"Refresh", "", C::Refresh}}, {10, {"Screen shot", "F10", C::ScreenShot}},
                                       {11, {"View", "F2", C::View}}});
        break;
    case MailboxKind::Other:
        entries.insert(entries.end(), {{5, {"Extract", "", C::Extract}}, {6, {"Jump to folder", "", C::Jump}},
                                       {7, {"Move", "", C::Move}}, {8, {"Notes", "", C::Notes}},
                                       {9, {"Refresh", "", C::Refresh}}, {10, {"Rules", "", C::Rules}},
                                       {11, {"Screen shot", "F10", C::ScreenShot}}, {12, {"View", "F2", C::View}}});
        break;
    }
    return entries;
}
}  // namespace

MailboxCommandList MailboxCommandsFor(MailboxKind kind) {
    MailboxCommandList list;
    for (const auto& [number, entry] : CommandEntries(kind)) {
        char name[64];
        // The number becomes part of the name, and ShowCommandList reads it back from there. The
        // eighth name of the sent list is "09 - Rules", so a place in the list can't stand for the
        // number.
        std::snprintf(name, sizeof name, "%02d - %s", number, entry.label);
        list.Names.push_back(name);
        list.Keys.push_back(entry.key);
    }
    return list;
}

// A number the kind doesn't have gives None: 12 is View in other folders but nothing in the
// outbox.
MailboxCommand MailboxCommandForNumber(MailboxKind kind, int number) {
    for (const auto& [n, entry] : CommandEntries(kind))
        if (n == number) return entry.command;
    return MailboxCommand::None;
}

std::string QuitAnywayQuestion(int marked) {
    return "You have marked " + std::to_string(marked) + " message" + (marked > 1 ? "s" : "") +
           ".\r\n\r\nQuit anyway?";
}

std::string DeleteQuestion(int count) {
    const std::string s = count > 1 ? "s" : "";
    return "You have selected " + std::to_string(count) + " message" + s + " for deletion.\r\n\r\n" +
           (count > 1 ? "These" : "This") + " message" + s + " will be moved to the RECYCLE BIN.\r\n\r\nAre you sure..?";
}

std::string MissingFileMessage(std::string_view path) { return "Can't find file:\r\n\r\n" + std::string(path); }

std::string CopyDestination(std::string_view folder, std::string_view source) {
    const size_t slash = source.rfind('\\');
    std::string destination = ansi::Trim(folder);
    // The part taken from the source brings its own backslash, so "D:\" and "C:\m\a.eml" join to
    // "D:\a.eml" with a single one.
    if (!destination.empty() && destination.back() == '\\') destination.pop_back();  // a drive root
    return destination + std::string(slash == std::string_view::npos ? source : source.substr(slash));
}
