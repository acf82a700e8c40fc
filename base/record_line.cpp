/*
 * Turns a record line into fields and back, guided by a string with one kind letter per position,
 * and splits file bytes into such lines. Reading and writing share RecordNumber, so a number takes
 * the same form both ways. A kind letter other than 'T' is handled as a number.
 */
#include "base/record_line.h"

long RecordNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // Digits past the limit are still consumed but no longer added, which keeps the value far from
    // overflow: "2147483648" gives 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < 0x7FFFFFFF) value = value * 10 + (text[i] - '0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    return static_cast<long>(negative ? -value : value);
}

bool ReadRecordLine(std::string_view line, std::string_view kinds, std::vector<std::string>& fields) {
    fields.clear();
    size_t pos = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const bool last = k + 1 == kinds.size();
        if (kinds[k] == 'T') {
            if (pos >= line.size() || line[pos] != '"') return false;
            // The closing quote is looked for before any comma, so "a,b" in quotes stays one
            // field.
            size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) return false;
            fields.emplace_back(line.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else {
            size_t comma = line.find(',', pos);
            // pos is at most the line's length here, so "5," read as "NN" gives an empty second
            // text, stored as "0".
            std::string_view text = line.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
            for (char c : text)
                if (c != ' ' && c != '-' && c != '+' && (c < '0' || c > '9')) return false;
            fields.push_back(std::to_string(RecordNumber(text)));
            pos = comma == std::string_view::npos ? line.size() : comma;
        }
        // The last field must end the line; surplus fields make it fail.
        if (last) return pos == line.size();
        if (pos >= line.size() || line[pos] != ',') return false;
        ++pos;
    }
    return true;
}

std::string WriteRecordLine(const std::vector<std::string>& fields, std::string_view kinds) {
    std::string line;
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (k) line += ',';
        // A field missing from the list is written as "" or 0, so the line still has all its
        // positions.
        const std::string value = k < fields.size() ? fields[k] : "";
        if (kinds[k] == 'T') {
            line += '"';
            for (char c : value)
                if (c != '"' && c != '\r' && c != '\n') line += c;
            line += '"';
        } else {
            line += std::to_string(RecordNumber(value));
        }
    }
    return line;
}

std::vector<std::string> RecordLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t lf = bytes.find('\n', start);
        size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        size_t cut = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.emplace_back(bytes.substr(start, cut - start));
        start = lf == std::string_view::npos ? bytes.size() : lf + 1;
    }
    return lines;
}
