/*
 * Holds the record of the message being sent and the helpers around it. A group address file is
 * read whole, then parsed line by line into entries, so the text parser also works without a file.
 * The placeholder, list and colour helpers are independent of that record and work only on their
 * arguments.
 */
#include "send/outgoing_message.h"

#include <richedit.h>

#include <chrono>
#include <random>

#include "base/paths.h"
#include "text/text_util.h"
#include "base/files.h"
#include "base/safe_write.h"

OutgoingMessageRecord OutgoingMessage;

// The size test comes first, so an empty or one-character address is never indexed past its end.
bool IsGroupAddressPath(std::string_view toAddress) { return toAddress.size() >= 2 && toAddress[1] == ':'; }

namespace {

// Blanks, tabs and angle brackets off both ends.
std::string StripEntry(std::string_view text) { return ansi::Strip(text, " \t<>"); }

}  // namespace

std::vector<GroupAddressEntry> ParseGroupAddressText(std::string_view text) {
    std::vector<GroupAddressEntry> entries;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = 0;
        size_t end = ansi::LineEnd(text, pos, &next);
        std::string line = StripEntry(text.substr(pos, end - pos));
        // If the line end gives no progress, the position jumps to the end of the text, so the
        // loop cannot hang.
        pos = next > pos ? next : text.size();
        if (line.empty() || line[0] == ';') continue;
        std::string address = ansi::Lower(line);
        address = address.substr(0, address.find(' '));
        address = address.substr(0, address.find('\t'));
        address = StripEntry(address);
        GroupAddressEntry entry;
        entry.line = line;
        // A line without a valid address still becomes an entry, so the caller can see its text.
        if (IsValidMailAddress(address)) entry.address = address;
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool ReadGroupAddressFile(const std::string& path, std::vector<GroupAddressEntry>& entries) {
    std::string bytes;
    // Cleared before the read, so a failure leaves no old entries behind.
    entries.clear();
    if (!FileExists(path) || !ReadWholeFile(path, bytes)) return false;
    entries = ParseGroupAddressText(bytes);
    return true;
}

std::string& NormalizePlaceholders(std::string& text) {
    static const char* const placeholders[] = {"[[fullname]]", "[[nickname]]"};
    for (const char* placeholder : placeholders) {
        std::string_view wanted(placeholder);
        size_t at = ansi::FindNoCase(text, wanted);
        while (at != ansi::npos) {
            text.replace(at, wanted.size(), wanted);
            // The search resumes behind the replaced text; from the same place it would find it
            // again forever.
            at = ansi::FindNoCase(text, wanted, at + wanted.size());
        }
    }
    return text;
}

std::string PickRandomAlternative(const std::string& list) {
    std::string trimmed = ansi::Trim(list);
    if (trimmed.find(';') == std::string::npos) return trimmed;
    while (!trimmed.empty() && trimmed.back() == ';') trimmed = ansi::Trim(trimmed.substr(0, trimmed.size() - 1));
    // At least one piece results, even from ";" alone, so the upper bound of the pick cannot wrap
    // below zero. An empty piece between two semicolons counts as an alternative.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t semicolon = trimmed.find(';', start);
        pieces.push_back(trimmed.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    // Seeded once: reseeding from the clock before each pick would repeat picks within a second.
    static std::mt19937 generator(static_cast<unsigned>(std::random_device{}()) ^
                                  static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    return ansi::Trim(pieces[pick(generator)]);
}

LRESULT SetRichEditTextColor(HWND richEdit, COLORREF color) {
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    // With CFM_COLOR in the mask, a zero effect turns the automatic colour off; otherwise the
    // control would ignore crTextColor.
    format.dwEffects = 0;
    format.crTextColor = color;
    return SendMessageA(richEdit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}
