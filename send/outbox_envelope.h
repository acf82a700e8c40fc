#pragma once
// The envelope lines at the top of an outbox message file: what the sender needs besides the
// page. Pure text work; builds natively.
#include <string>
#include <vector>

struct OutboxEnvelope {
    std::string replyTo, toName, toNick, toAddress, yourName, inReplyTo, yourAddress, subject, smtp, attachments;
};

// The lines in their order, each "<! KEY: " value " >". "@" in addresses is stored as the
// byte A7, "<" and ">" of the reply-to value as braces; "[[fullname]]" and "[[nickname]]" in
// the subject (any letter case) are filled in. Control characters leave every value, so no
// value can add a line.
std::vector<std::string> OutboxEnvelopeLines(const OutboxEnvelope& e);
