/*
 * Builds the envelope lines of an outbox message from one record: every value loses its control
 * characters first, then the addresses and the subject get their substitutions, and only then is
 * the line joined.
 */
#include "send/outbox_envelope.h"

#include "text/text_util.h"

namespace {

std::string Clean(const std::string& value) {
    std::string out;
    // The cast keeps bytes from 0x80 up, which a signed char would make negative and so drop.
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

std::string AtSign(const std::string& value) { return ansi::ReplaceAll(value, "@", "\xA7"); }

}  // namespace

std::vector<std::string> OutboxEnvelopeLines(const OutboxEnvelope& e) {
    std::vector<std::string> lines;
    const std::string replyTo = Clean(e.replyTo);
    if (!replyTo.empty())
        lines.push_back("<! REPLY-TO: " + ansi::ReplaceAll(ansi::ReplaceAll(AtSign(replyTo), "<", "{"), ">", "}") + " >");
    lines.push_back("<! TO-NAME: " + Clean(e.toName) + " >");
    lines.push_back("<! TO-ADDRESS: " + AtSign(Clean(e.toAddress)) + " >");
    lines.push_back("<! FROM-NAME: " + Clean(e.yourName) + " >");
    const std::string inReplyTo = Clean(e.inReplyTo);
    lines.push_back(inReplyTo.empty() ? "<! IN-REPLY-TO: >" : "<! IN-REPLY-TO: " + inReplyTo + " >");
    lines.push_back("<! FROM-ADDRESS: " + AtSign(Clean(e.yourAddress)) + " >");
    // The name goes in before the nickname, both already cleaned.
    std::string subject = ansi::ReplaceAllNoCase(Clean(e.subject), "[[fullname]]", Clean(e.toName));
    subject = ansi::ReplaceAllNoCase(subject, "[[nickname]]", Clean(e.toNick));
    lines.push_back("<! SUBJECT: " + subject + " >");
    lines.push_back("<! SMTP: " + Clean(e.smtp) + " >");
    lines.push_back("<! ATTACHED: " + Clean(e.attachments) + " >");
    return lines;
}
