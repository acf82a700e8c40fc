#pragma once
// Reading back the envelope lines at the top of an outbox message file. Pure text work; builds
// natively.
#include <string>
#include <string_view>

struct OutboxHeader {
    std::string toName, toAddress, fromName, fromAddress, subject, smtp, attachments, inReplyTo;
    bool hasInReplyTo = false;
    // All seven fields but the answered Message-Id were present.
    bool complete = false;
};

// Reads the lines that begin with "<! " and a known key (any letter case), up to the first line
// that holds "<html" (any case); the first line of each key wins, every other line is ignored.
// A value is the rest of the line with blanks and ">" taken off both ends; the byte A7 in the
// two addresses becomes "@".
OutboxHeader ParseOutboxHeader(std::string_view text);

// Where the document of an outbox file starts: its first "<html" (any case), else 0.
size_t OutboxDocumentStart(std::string_view text);
