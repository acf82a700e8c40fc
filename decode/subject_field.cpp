#include "decode/subject_field.h"

#include "text/text_util.h"

namespace {

constexpr size_t npos = std::string::npos;

// The start of the header line whose field name is `name` (with its ":"), or npos.
size_t FindField(std::string_view message, size_t headerEnd, std::string_view name) {
    for (size_t line = 0; line < headerEnd;) {
        if (ansi::StartsWithNoCase(message.substr(line), name)) return line;
        const size_t next = message.find("\r\n", line);
        if (next == npos || next >= headerEnd) return npos;
        line = next + 2;
    }
    return npos;
}

}  // namespace

std::string ReplaceSubjectField(std::string_view message, std::string_view subject) {
    std::string line = "Subject: ";
    for (char c : subject) line += (c == '\r' || c == '\n') ? ' ' : c;

    size_t headerEnd = message.find("\r\n\r\n");
    headerEnd = headerEnd == npos ? message.size() : headerEnd + 2;

    std::string out(message);
    const size_t field = FindField(message, headerEnd, "Subject:");
    if (field != npos) {
        // The field runs on over the lines that begin with a blank or a tab.
        size_t end = message.find("\r\n", field);
        while (end != npos && end + 2 < headerEnd && (message[end + 2] == ' ' || message[end + 2] == '\t'))
            end = message.find("\r\n", end + 2);
        if (end == npos) end = message.size();
        return out.replace(field, end - field, line);
    }
    size_t before = FindField(message, headerEnd, "To:");
    if (before == npos) before = FindField(message, headerEnd, "From:");
    if (before == npos) return out;
    return out.insert(before, line + "\r\n");
}
