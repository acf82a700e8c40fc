#pragma once
// The MIME structure of a received message: header blocks, multipart boundaries (nested to any
// sensible depth), attached messages, the transfer encoding, names and content ids of each part.
// One pass over the text finds every part; bodies are decoded by their Content-Transfer-Encoding.
// Pure functions over byte strings; CR LF and bare LF both end lines.
#include <string>
#include <string_view>
#include <vector>

// One "name=value" of a structured field, with RFC 2231 continuations gathered under their
// base name ("filename*0*", "filename*1" -> "filename").
struct MimeParam {
    std::string name;      // lower case, without the "*" and section number
    bool extended = false; // RFC 2231 charset'language'%XX form (the first section's form)
    std::string charset;   // of the extended form, as written
    struct Section {
        std::string text;  // as written: quotes and escapes undone, %XX still encoded when `encoded`
        bool encoded = false;
    };
    std::vector<Section> sections;  // in section order
};

struct MimeField {
    std::string name;   // lower case
    std::string value;  // unfolded: the line breaks of folded lines removed, ends trimmed
    size_t valueBegin = 0;  // where the value starts in the message text (first line)
};

struct MimePart {
    size_t begin = 0;        // the first byte of the part's header
    size_t headerEnd = 0;    // just past the last header line (its line break included)
    bool hasBody = false;    // a blank line (or a line that is no header field) ended the header
    size_t bodyBegin = 0;    // the body, without the line break that belongs to the next delimiter
    size_t bodyEnd = 0;
    int parent = -1;
    int depth = 0;
    std::vector<int> children;
    std::vector<MimeField> fields;

    std::string mediaType;   // "type/subtype" in lower case; empty without a Content-Type
    std::vector<MimeParam> typeParams;
    std::string encoding;    // Content-Transfer-Encoding in lower case; empty when none
    size_t encodingPos = std::string::npos;  // where that value stands in the text
    std::string disposition; // "inline", "attachment"... in lower case; empty when none
    std::vector<MimeParam> dispositionParams;
    std::string boundary;    // of a multipart part
    bool isContainer = false;     // multipart with a boundary: its parts are its children
    bool isMessage = false;       // message/rfc822 whose text is parsed as its only child
    bool closed = false;          // container: its closing delimiter was seen
};

struct MimeTree {
    std::vector<MimePart> parts;  // in the order their headers stand in the text; [0] is the message
    bool truncated = false;       // more parts than MimeMaxParts: the rest is body text
};

// Deeper nesting than this is kept as plain parts, and parts past the count limit are body text
// of the last part, so a hostile message cannot exhaust memory or stack.
constexpr int MimeMaxDepth = 40;
constexpr size_t MimeMaxParts = 10000;

MimeTree ParseMime(std::string_view text);

// The first field `name` (lower case, no colon) of the part, or null.
const MimeField* FindField(const MimePart& part, std::string_view name);
// The parameter `name` (lower case) of a list, or null.
const MimeParam* FindParam(const std::vector<MimeParam>& params, std::string_view name);
// "type/subtype" (lower case) and its parameters from a Content-Type or Content-Disposition value.
void ParseStructuredValue(std::string_view value, std::string& token, std::vector<MimeParam>& params);
// A parameter's value as Windows-1252 text: sections joined, %XX decoded in encoded sections and
// the extended form's charset converted. With `dropBlanks`, blanks written in the header are
// removed before anything is decoded (blanks that come from %20 stay).
std::string ParamText(const MimeParam& param, bool dropBlanks = false);

// The part's body decoded by its Content-Transfer-Encoding: base64, quoted-printable and
// x-uuencode are decoded, 7bit, 8bit, binary and anything unknown are taken as they stand.
std::string DecodePartBody(std::string_view text, const MimePart& part);
// The same into `out`, replacing what it held and reusing its memory (one buffer serves every
// part of a large message).
void DecodePartBody(std::string_view text, const MimePart& part, std::string& out);
// The same text read where it stands when there is nothing to decode, else decoded into `buffer`
// (replacing what it held): no copy of a body without a transfer encoding.
std::string_view PartBodyText(std::string_view text, const MimePart& part, std::string& buffer);
