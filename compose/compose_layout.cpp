/*
 * Computes where the compose window's controls go and picks its list contents out of raw file
 * bytes, without touching a window. The layout works down the window in rows, sharing the width
 * left over by fixed labels and buttons among the fields. The address book and account readers
 * walk fixed-size records and take trimmed fields at set offsets. The account list then feeds the
 * two choosers, one by preference or last use and one by a message's recipients.
 */
#include "compose/compose_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "decode/header_fields.h"

namespace {
constexpr int kRowHeight = 24;
}

std::vector<ComposeBox> ComposeControlBoxes(const ComposeLayoutInput& in) {
    const int W = in.width, H = in.height;
    std::vector<ComposeBox> b;
    auto add = [&b](int id, int x, int y, int w, int h = kRowHeight) { b.push_back({id, x, y, w, h}); };

    // Both photo controls get the same box, as do the editor and the script view, and the Enlarge
    // and NormalSize buttons further down; a change to one of a pair must be made to the other.
    add(4946, 5, 2, 90, 90);
    add(5002, 5, 2, 90, 90);

    // The photo, labels and Done button take 309 pixels and the right margin at least 10; three
    // fields share the rest. At W = 800 q is 160 and the button ends at 789.
    const int q = (W - 319) / 3;
    add(4903, 95, 4, 54);
    add(4930, 149, 4, q);
    add(4904, 149 + q, 4, 44);
    add(4931, 193 + q, 4, q);
    add(4905, 193 + 2 * q, 4, 56);
    add(4932, 249 + 2 * q, 4, q - 1);
    add(4950, 249 + 3 * q, 4, 60);

    add(4906, 95, 34, 54);
    add(4933, 149, 34, q);
    add(4907, 149 + q, 34, 44);
    add(4934, 193 + q, 34, q);
    add(4908, 193 + 2 * q, 34, 56);
    add(4935, 249 + 2 * q, 34, q - 1);
    // At 54 high, the button spans this row and the next, from 34 to 88, where the Server row
    // ends.
    add(4947, 249 + 3 * q, 34, 60, 54);

    add(4909, 95, 64, 54);
    add(4936, 149, 64, 2 * q + 44);
    add(4910, 193 + 2 * q, 64, 56);
    add(4939, 249 + 2 * q, 64, q + 2);

    // The same sharing for the next two rows, with 381 fixed pixels and a margin of at least 9: at
    // W = 800 r is 136 and the Log button ends at 789.
    const int r = (W - 390) / 3;
    add(4911, 5, 94, 48);
    add(4943, 53, 94, 96);
    add(4912, 149, 94, 48);
    add(4940, 197, 94, r);
    add(4913, 197 + r, 94, 44);
    add(4941, 241 + r, 94, r);
    add(4914, 241 + 2 * r, 94, 56);
    add(4942, 297 + 2 * r, 94, r);
    add(4918, 297 + 3 * r, 94, 24, 24);
    add(4959, 321 + 3 * r, 94, 60);

    add(4915, 5, 122, 48);
    add(4937, 53, 122, r + 122);
    add(4957, 175 + r, 122, 22);
    add(4916, 197 + r, 122, 44);
    add(4938, 241 + r, 122, 2 * r + 79);
    add(4958, 321 + 3 * r, 122, 60);

    // Five fields share this row, each followed by a 22-pixel button. At W = 800 s is 77, so the
    // pairs step by 99 and the Theme button starts at 548.
    const int s = (W - 408) / 5 - 1;
    add(4917, 5, 150, 48);
    // Each pair is a field and its button. The WAV pair comes before the MailMe pair, so the field
    // ids do not run in numerical order.
    const int pairs[5][2] = {{4919, 4961}, {4920, 4962}, {4921, 4963}, {4923, 4964}, {4922, 4965}};
    for (int k = 0; k < 5; ++k) {
        const int x = 53 + k * (22 + s);
        add(pairs[k][0], x, 150, s);
        add(pairs[k][1], x + s, 150, 22);
    }
    add(4960, 163 + 5 * s, 150, 60);
    add(4966, 223 + 5 * s, 150, 60);
    add(4967, 283 + 5 * s, 150, 60);
    // The last button takes up what the division left over, so the row ends at W - 10 for any
    // width.
    add(4968, 343 + 5 * s, 150, W - 353 - 5 * s);

    const int formatting[] = {4976, 4977, 4978, 4979, 4980, 4981, 4982, 4983, 4984, 4988};
    for (int k = 0; k < 10; ++k) add(formatting[k], 5 + 24 * k, 182, 24, 22);

    if (in.calendarPresent) {
        add(4929, W - 114, 179, 80, 22);
        add(4990, W - 34, 179, 24, 22);
    } else {
        add(4929, W - 112, 182, 100, 21);
    }

    add(4998, 706, 10, 24, 22);
    add(4999, 730, 10, 24, 22);
    add(5000, 754, 10, 24, 22);

    // The bottom edge lies at H - 70, which leaves 5 pixels above the row at H - 65.
    add(4900, 5, 208, W - 14, H - 278);
    add(4901, 5, 208, W - 14, H - 278);

    const int lower = H - 65;
    add(4992, 5, lower, 60);
    add(4993, 65, lower, 60);
    add(4991, 125, lower, 60);
    add(4974, 185, lower, 60);
    add(4926, 271, lower, W - 397);
    add(4948, W - 125, lower, 60);
    add(4949, W - 65, lower, 60);

    const int bottom = H - 36;
    add(4972, 5, bottom, 60);
    add(4975, 65, bottom, 60);
    add(4973, 125, bottom, 60);
    add(4997, 185, bottom, 60);
    add(4995, 245, bottom, 24);
    add(4996, 245, bottom, 24);

    // The send group gives up width, step by step, on a narrow window.
    int widths[6] = {140, 29, 92, 92, 60, 60};
    // This is the sum of the six widths, and each step below takes 2 + 5 * 1 = 7 from it; the two
    // must stay in step.
    int groupWidth = 473;
    // Narrowing starts below W = 798. At W = 780 three steps bring the group to 452 and the widths
    // to 134, 26, 89, 89, 57 and 57, so it starts at x = 323.
    while (W - groupWidth <= 324 && widths[0] > 1) {
        widths[0] -= 2;
        for (int k = 1; k < 6; ++k) widths[k] -= 1;
        groupWidth -= 7;
    }
    int x = W - groupWidth - 5;
    // Without the last two buttons the group moves right by their widths, so the remaining four
    // still end at W - 5.
    if (in.mailboxWindowOpen) x += widths[4] + widths[5];
    const int group[6] = {4970, 4971, 4951, 4952, 4955, 4956};
    const int count = in.mailboxWindowOpen ? 4 : 6;
    for (int k = 0; k < count; ++k) {
        add(group[k], x, bottom, widths[k]);
        x += widths[k];
    }
    return b;
}

ComposeBox ComposeBoxOf(const std::vector<ComposeBox>& boxes, int id) {
    for (const ComposeBox& box : boxes)
        if (box.id == id) return box;
    return {0, 0, 0, 0, 0};
}

// Entry number n sits at index n - 1, which IsInactiveSearchEntry relies on, so inserting or
// dropping an entry shifts the number of each one after it. The list is built on the first call
// and then shared by reference.
const std::vector<ComposeSearchEntry>& ComposeSearchEntries() {
    static const std::vector<ComposeSearchEntry> entries = {
        {"01 - Address Book", ""},
        {"02 - Agenda / Calendar", ""},
        {"03 - Align", ""},
        {"04 - Annotate", "n/a"},
        {"05 - Attach", ""},
        {"06 - BCC", ""},
        {"07 - Bold", "Ctrl + B"},
        {"08 - br - Line Break", ""},
        {"09 - CAPS -> lower", "F8"},
        {"10 - Color Chart", "n/a"},
        {"11 - Color Header", "n/a"},
        {"12 - Color Section", "n/a"},
        {"13 - Conversion", ""},
        {"14 - Delete rest", "n/a"},
        {"15 - Done", "Esc"},
        {"16 - Export", "n/a"},
        {"17 - File Name", "n/a"},
        {"18 - Find", "F5 or Ctrl + F"},
        {"19 - Font Main", ""},
        {"20 - Font Section", "n/a"},
        {"21 - Font +/-", "n/a"},
        {"22 - Full Screen", "n/a"},
        {"23 - Gradient Box", "n/a"},
        {"24 - hr - Hor Ruler", ""},
        {"25 - Hyper Link", "n/a"},
        {"26 - Import", ""},
        {"27 - Indent", ""},
        {"28 - Inbox", ""},
        {"29 - Info", "F1"},
        {"30 - Italic", "Ctrl + I"},
        {"31 - History", "n/a"},
        {"32 - List - ordered/unordered", ""},
        {"33 - Log", ""},
        {"34 - lower -> CAPS", "F8"},
        {"35 - MailMe", ""},
        {"36 - Marquee", "n/a"},
        {"37 - Microphone", ""},
        {"38 - MIDI", ""},
        {"39 - nb - NoBreak", ""},
        {"40 - Notes", ""},
        {"41 - Outbox", ""},
        {"42 - Picture", ""},
        {"43 - ReDo - Duh!", "n/a"},
        {"44 - Reformat text", "F7"},
        {"45 - Replace", "F6 or Ctrl + R"},
        {"46 - Reset", "n/a"},
        {"47 - RUN", ""},
        {"48 - Script", ""},
        {"49 - Screen shot", "F10"},
        {"50 - Send Now", "F4"},
        {"51 - Send Later", ""},
        {"52 - Shadow", "n/a"},
        {"53 - Size Full", ""},
        {"54 - Size Normal", ""},
        {"55 - Smiley", ""},
        {"56 - Speak out loud", "F12"},
        {"57 - Spelling", ""},
        {"58 - Stationery", ""},
        {"59 - Table", "n/a"},
        {"60 - Tag Line", ""},
        {"61 - Theme Create", ""},
        {"62 - Theme Select", ""},
        {"63 - Underline", "Ctrl + U"},
        {"64 - View in Browser", "F2"},
        {"65 - View in Mailer", ""},
        {"66 - WAV", ""},
        {"67 - WYSIWYG Editor", "F3"},
        {"68 - Your Text Here", "F9"},
    };
    return entries;
}

bool IsInactiveSearchEntry(int number) {
    const auto& entries = ComposeSearchEntries();
    // The range test comes first, so 0 or 69 gives false without reading the list. The key is made
    // a string because comparing two char pointers would compare addresses, not text.
    return number >= 1 && number <= static_cast<int>(entries.size()) && std::string(entries[number - 1].key) == "n/a";
}

std::string ClockText24(int hour, int minute) {
    char text[8];
    // The remainders keep each number to two digits so that the text fits the 8-byte buffer; they
    // do not wrap the time. Hour 9 and minute 5 give "9:05", midnight "0:00".
    std::snprintf(text, sizeof text, "%d:%02d", hour % 100, minute % 100);
    return text;
}

namespace {
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A fixed-width field up to its first NUL, blanks trimmed.
std::string FieldText(const std::string& bytes, size_t at, size_t width) {
    std::string field = bytes.substr(at, width);
    const size_t nul = field.find('\0');
    if (nul != std::string::npos) field.resize(nul);
    return Trimmed(field);
}
}  // namespace

std::vector<std::string> SenderAddressList(const std::string& bytes) {
    constexpr size_t kRecord = 768, kSenderAddress = 320, kWidth = 64;
    std::vector<std::string> list, keys;
    // Only whole records are entered, so the field offsets stay inside the bytes; 1600 bytes give
    // two records and the last 64 are ignored.
    for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord) {
        const std::string address = FieldText(bytes, at + kSenderAddress, kWidth);
        if (address.empty()) continue;
        const std::string key = Lower(address);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        list.push_back(address);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return list;
}

std::vector<SendingAccount> SendingAccountList(const std::string& bytes) {
    constexpr size_t kRecord = 266, kTitle = 30, kHidden = 32, kSmtpServer = 98, kServerWidth = 64, kLogIn = 162;
    std::vector<SendingAccount> list;
    int number = 0;
    for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord) {
        // Counted before the record can be skipped, so numbers follow the file and not the list:
        // with record 2 hidden, the accounts are numbered 1 and 3.
        ++number;
        if (bytes[at + kHidden] == '1' || FieldText(bytes, at + kSmtpServer, kServerWidth).empty()) continue;
        list.push_back({number, FieldText(bytes, at, kTitle), FieldText(bytes, at + kLogIn, kServerWidth)});
    }
    return list;
}

std::vector<std::string> AccountTitleList(const std::string& bytes) {
    std::vector<std::string> titles;
    for (const SendingAccount& a : SendingAccountList(bytes)) titles.push_back(a.title);
    return titles;
}

std::string ChosenSendingAccount(const std::vector<SendingAccount>& accounts, const std::vector<int>& preferred,
                                 const std::string& lastUsed) {
    // The outer loop runs over the preferences, so their order beats the file's: {0, 3, 1} gives
    // account 3 when it can send, even though account 1 comes earlier. A 0 matches nothing.
    for (int number : preferred)
        for (const SendingAccount& a : accounts)
            if (number > 0 && a.number == number) return a.title;
    // The titles were trimmed when the list was built, so only lastUsed needs it here. Letter case
    // counts, and the first of several equal titles wins.
    for (const SendingAccount& a : accounts)
        if (!lastUsed.empty() && a.title == Trimmed(lastUsed)) return a.title;
    return accounts.empty() ? "" : accounts.front().title;
}

int AccountOfRecipients(const std::vector<SendingAccount>& accounts, const std::string& message) {
    std::vector<std::string> addresses;
    for (const char* field : {"To", "Cc", "Delivered-To", "X-Original-To"}) {
        const std::string value = Lower(FindHeaderField(message, field));
        // Each address is the text between separators; angle brackets and quotes do not count.
        std::string word;
        // The added comma ends the last word, which would otherwise be lost when no separator
        // follows it. Words without an @, such as display names, are dropped.
        for (char c : value + ",") {
            if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '<' || c == '>' || c == '"') {
                if (word.find('@') != std::string::npos) addresses.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
    }
    // The accounts form the outer loop, so when a message went to several of them the first in
    // file order wins, whatever the order of the header fields.
    for (const SendingAccount& a : accounts) {
        // Each collected address contains an @, so a log-in name without one could not match and
        // is passed over.
        if (a.logInName.find('@') == std::string::npos) continue;
        if (std::find(addresses.begin(), addresses.end(), Lower(a.logInName)) != addresses.end()) return a.number;
    }
    return 0;
}
