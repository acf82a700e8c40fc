#pragma once
// Header field functions: from the raw text of a message (header, or header and body) to one
// value. Fields are read only from the message's own header block (up to its first empty line),
// with folded lines joined, so a body or an attached message can never supply them.
// Pure functions, no window code; GetMessageSubject leaves NoSubjectFound for its callers.
#include <string>
#include <string_view>

// Set by GetMessageSubject: 1 when it returned "No subject...", else 0.
extern int NoSubjectFound;

// The message without the server's "+OK" status line that message files of earlier versions
// (and "TOP" replies) begin with; any other text as it is.
std::string_view WithoutStatusLine(std::string_view message);
// The message's header block: the text up to and including the line break that ends its last
// header line (the whole text when it has no empty line). CR LF and bare LF both end lines, and
// so does a lone CR as the text's last byte (a head read up to the CR of its last line). A
// leading status line is no part of it: the header starts on the line after it.
std::string_view MessageHeaderBlock(std::string_view message);
// The value of the first header field `name` (without its colon, any case) in the header block
// of `message`, its folded lines joined (the line breaks removed), not trimmed, not decoded.
// `found` tells a missing field from an empty one.
std::string FindHeaderField(std::string_view message, std::string_view name, bool* found = nullptr);

// The addressee's display name from To (encoded words decoded), else from the stored
// "<! TO-NAME: " line; "Unknown...".
std::string GetAddresseeName(const std::string& message);
struct ReplyAddress {
    // The correspondent to show: a display name where there is one, else an address. Empty when
    // the message has no Reply-To, From, Sender or Return-Path.
    std::string text;
    int NoAddressFound = 0;  // 1: none of those fields was there
};
ReplyAddress GetReplyAddress(const std::string& message);
// The address to answer: the list's posting address, else Reply-To, else From; "?" when the
// From value holds no address, empty without a From field.
std::string GetListPostAddress(const std::string& message);
// The Message-Id without its angle brackets; empty when there is none.
std::string GetMessageId(const std::string& message);
// The bare address from Reply-To, else From, else Return-Path; "?" when none.
std::string GetSenderAddress(const std::string& message);
// The bare From address, decoded; empty when there is none.
std::string GetFromField(const std::string& message);

// The cleaned subject with its spam tags put in one place; "No subject..." (and NoSubjectFound)
// when there is none.
std::string GetMessageSubject(const std::string& message);
struct MessageDate {
    // "05 Mar 2007 09:14:37" from the last Received field, "05 Mar 2007 09:14" from the Date
    // field, 17 blanks when there is neither.
    std::string text;
    // The zone of that date: a sign and four digits, "-0000" when none was found.
    std::string MessageTimeZone = "-0000";
};
MessageDate GetMessageDate(const std::string& message);
// Splits a date text of GetMessageDate into day "05", month "03", year "2007" and time "09:14",
// converted from `zone` (its MessageTimeZone) to local time (utcOffsetMinutes: local time minus
// UTC), and rewrites `date` in place with the converted values. The sort key is year + month +
// day + time.
void SplitDateForSorting(std::string& date, std::string_view zone, std::string& day, std::string& month,
                         std::string& year, std::string& time, int utcOffsetMinutes);
// "1", "2", "4", "5" or "Z" (normal or unknown) from X-Priority, X-MSMail-Priority, Priority or
// Importance.
std::string GetMessagePriority(const std::string& message);
// What a viewer's header line says ahead of "From: " for a priority code or flag letter:
// "PRIORITY:HIGH - " for "1" and "2", "PRIORITY:LOW - " for "4" and "5", nothing for the rest
// (normal, unknown, a flag).
std::string PriorityLabel(std::string_view priority);

// "=XX" (upper-case hex), "=&XX" and "&#NNN;" (128..255) escapes turned into their bytes; the
// argument is left holding the result too.
std::string DecodeHexEscapes(std::string& text);
// The same, in place only.
void DecodeHexEscapesIn(std::string& text);
// A subject made fit for a file name: spam tags, control bytes and * / ? \ ! # $ % & ' : ; . , |
// < > " removed, blanks collapsed, cut to 40 characters and trimmed. The argument keeps the
// cleaned, cut text before the trim.
std::string MakeSafeSubjectName(std::string& text);
// A text made fit for a file name: control bytes and * / : ? \ $ % & ' ; . | < > " removed,
// cut to 40 characters and trimmed. The argument keeps the cleaned, cut text before the trim.
std::string MakeSafeFileName(std::string& text);
