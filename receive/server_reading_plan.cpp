/*
 * Turns counts, size texts and row positions into the wording, percentages and row moves that
 * server reading uses. The functions keep no state; SizeValue is the shared reader of size texts,
 * so the size line and the percentage rest on the same number.
 */
#include "receive/server_reading_plan.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCrLf = "\r\n";

// Non-negative numbers get a leading blank, so the box shows two blanks before them.
std::string NumberText(long long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// The value of a size cell: its leading digits after blanks, commas skipped.
long long SizeValue(const std::string& text) {
    long long value = 0;
    size_t i = text.find_first_not_of(' ');
    for (; i != std::string::npos && i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') continue;
        if (c < '0' || c > '9') break;
        // Digits are dropped once the value reaches 10^12, which prevents overflow. "1,500 KB"
        // gives 1500.
        if (value < 1000000000000LL) value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string LessMessagesText(int expected, int now) {
    return std::string("There are less messages at the server now...") + kCrLf + "There were " +
           NumberText(expected) + " messages waiting." + kCrLf + "Now " + NumberText(now) +
           " messages are left..." + kCrLf + "Retrieve the headers again, please.";
}

std::string ReadingSizeText(const std::string& sizeK) {
    const long long value = SizeValue(sizeK);
    std::string digits = value > 0 ? std::to_string(value) : std::string(), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For "1500" the comma comes before index 1, where three digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text + " KB";
}

int ReadingPercentage(size_t bytes, const std::string& sizeK) {
    // 750 K of 1,500 K: 750 / 15 = 50 %. A 50 K message has step 1 and ends at 50 %.
    const double step = std::max(static_cast<double>(SizeValue(sizeK)) / 100.0, 1.0);
    const double percentage = std::round(static_cast<double>(bytes) / 1024.0 / step);
    return percentage > 100.0 ? 100 : static_cast<int>(percentage);
}

int NextViewedRow(bool up, bool down, int row, int rows) {
    // Up wins when both are set.
    if (up) return row > 1 ? row - 1 : 0;
    if (down) return row >= 1 && row < rows ? row + 1 : 0;
    return 0;
}
