/*
 * Reads the envelope lines of an outbox file into an OutboxHeader and finds where the document
 * itself begins. ParseOutboxHeader goes line by line, looks each marked line up in Keys and stores
 * the value through Slot; the found flags decide the first-wins rule and completeness.
 */
#include "mailbox/outbox_header.h"

#include "text/text_util.h"

namespace {

// InReplyTo must stay last before FieldCount: the completeness loop checks the fields below it.
enum Field { ToName, ToAddress, FromName, FromAddress, Subject, Smtp, Attached, InReplyTo, FieldCount };

struct Key {
    std::string_view text;
    Field field;
};
constexpr Key Keys[] = {
    {"TO-NAME:", ToName},   {"TO-ADDRESS:", ToAddress}, {"FROM-NAME:", FromName}, {"FROM-ADDRESS:", FromAddress},
    {"SUBJECT:", Subject},  {"SMTP:", Smtp},            {"ATTACHED:", Attached},  {"IN-REPLY-TO:", InReplyTo},
};

std::string& Slot(OutboxHeader& h, Field f) {
    switch (f) {
    case ToName: return h.toName;
    case ToAddress: return h.toAddress;
    case FromName: return h.fromName;
    case FromAddress: return h.fromAddress;
    case Subject: return h.subject;
    case Smtp: return h.smtp;
    case Attached: return h.attachments;
    default: return h.inReplyTo;
    }
}

}  // namespace

OutboxHeader ParseOutboxHeader(std::string_view text) {
    OutboxHeader h;
    bool found[FieldCount] = {};
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = 0;
        const size_t end = ansi::LineEnd(text, pos, &next);
        const std::string_view line = text.substr(pos, end - pos);
        if (ansi::FindNoCase(line, "<html") != ansi::npos) break;
        // Guarantees progress, so the loop ends even if no next line start is given.
        pos = next > pos ? next : text.size();
        if (line.substr(0, 3) != "<! ") continue;
        const std::string_view rest = line.substr(3);
        for (const Key& key : Keys) {
            if (!ansi::StartsWithNoCase(rest, key.text)) continue;
            if (!found[key.field]) {
                found[key.field] = true;
                // "<! SUBJECT: Hi>" leaves " Hi>" after the key, stored as "Hi".
                std::string value = ansi::Strip(rest.substr(key.text.size()), " >");
                if (key.field == ToAddress || key.field == FromAddress) value = ansi::ReplaceAll(value, "\xA7", "@");
                Slot(h, key.field) = value;
            }
            break;
        }
    }
    // Tells a line with an empty value from a missing line.
    h.hasInReplyTo = found[InReplyTo];
    h.complete = true;
    for (int f = 0; f < InReplyTo; ++f) h.complete = h.complete && found[f];
    return h;
}

size_t OutboxDocumentStart(std::string_view text) {
    const size_t at = ansi::FindNoCase(text, "<html");
    // A result of 0 also covers text without "<html", which is then all document.
    return at == ansi::npos ? 0 : at;
}
