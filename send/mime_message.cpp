/*
 * Turns one mail into the lines of a MIME message and passes them to a line sink, together with
 * log and progress events. WriteMimeMessage first chooses the files, encodes both text versions
 * and settles the boundaries, and only then sends the first line. It goes on with the header, the
 * plain and HTML parts, the embedded files, the attachments and the business card. Writer
 * remembers the first refused line and sends nothing after it, so most steps need not check their
 * result. Files are encoded while they are read and never held whole.
 */
#include "send/mime_message.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "decode/body_cleanup.h"
#include "decode/codecs.h"
#include "decode/local_files.h"
#include "send/header_words.h"
#include "text/text_util.h"

// These are made of characters that quoted-printable leaves as they are, so a body can hold one;
// WriteMimeMessage looks for that before using them.
const char* const TextBoundary = "----0001_TEXT";
const char* const EmbeddedBoundary = "----0002_EMBEDDED_FILE";
const char* const AttachedBoundary = "----0003_ATTACHED_FILE";
const char* const MailerVersion = "9.03";
const char* const BusinessCardListDomain = "yahoogroups.com";
const char* const BusinessCardAddress = "no-ads@no-ads.invalid";

// A lone "." would end the message in SMTP, and the receiver takes one leading dot off, so ".x"
// goes out as "..x".
bool SmtpSendLine(SmtpLineSink& sink, const std::string& line) {
    if (!line.empty() && line[0] == '.') return sink.Line("." + line);
    return sink.Line(line);
}

// The second sink gets the line even when the first has refused it, and a missing sink counts as
// success.
bool TeeLineSink::Line(const std::string& line) {
    bool ok = first ? first->Line(line) : true;
    if (second) ok = second->Line(line) && ok;
    return ok;
}

// Quotes inside the name are removed because they would close the quoted string early: Ann "A" Lee
// becomes "Ann A Lee".
std::string MakeAddressLine(std::string_view name, std::string_view address) {
    std::string cleanName = ansi::RemoveChars(ansi::ControlsToBlanks(name), "\"");
    return "\"" + ansi::Trim(cleanName) + "\" <" + ansi::Trim(ansi::ControlsToBlanks(address)) + ">";
}

// An address in the list domain gets the card whatever the other two arguments say; only for other
// addresses do sendMode and themeChoice decide.
bool BusinessCardChosen(int themeChoice, int sendMode, std::string_view toAddress) {
    if (ansi::FindNoCase(toAddress, std::string("@") + BusinessCardListDomain) != ansi::npos) return true;
    return sendMode != 6 && themeChoice != 0;
}

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

std::string Hex(unsigned char c) { return {'=', HexDigits[c >> 4], HexDigits[c & 15]}; }

// One line's quoted-printable tokens: a character or an "=XX".
std::vector<std::string> EncodeTokens(std::string_view line) {
    std::vector<std::string> tokens;
    tokens.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        bool last = i + 1 == line.size();
        // A blank or tab at the end of a line is encoded, since mail systems may strip it: "a "
        // becomes "a=20".
        bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
        tokens.push_back(plain ? std::string(1, static_cast<char>(c)) : Hex(c));
    }
    return tokens;
}

// A line piece must not start with "." (it could end the data or be read as one).
std::string GuardDot(std::string piece) {
    // The piece grows by two characters after it was measured: 70 become 72, and 73 with the soft
    // break, still under the 76 of quoted-printable.
    if (!piece.empty() && piece[0] == '.') piece.replace(0, 1, "=2E");
    return piece;
}

// Cuts between tokens, so an "=XX" is never split. maxLength must be at least 3: if such a token
// did not fit, the cut would not move forward and the loop would not end.
void AppendLinePieces(std::vector<std::string>& out, std::string_view line, size_t maxLength, bool html) {
    std::vector<std::string> tokens = EncodeTokens(line);
    size_t total = 0;
    for (const std::string& t : tokens) total += t.size();
    size_t first = 0;  // first token not yet sent
    while (total > maxLength) {
        // The most tokens that fit in maxLength characters.
        size_t length = 0, end = first;
        while (end < tokens.size() && length + tokens[end].size() <= maxLength) length += tokens[end++].size();
        size_t cut = end;
        // With a limit of 10, "<b>abcdefghij" would fit up to its tenth character but is cut after
        // "<b>", so the tag stays in one piece. A ">" that is the first token left is not
        // considered.
        if (html) {
            // Prefer a break after ">": after the last one within the limit, else none.
            for (size_t k = end; k > first + 1; --k)
                if (tokens[k - 1] == ">") {
                    cut = k;
                    break;
                }
        }
        std::string piece;
        size_t pieceLength = 0;
        for (size_t k = first; k < cut; ++k) {
            piece += tokens[k];
            pieceLength += tokens[k].size();
        }
        // The closing "=" is a soft break: the reader joins the next piece on without a line end.
        out.push_back(GuardDot(piece) + "=");
        total -= pieceLength;
        first = cut;
    }
    // An empty line still yields one empty entry, so blank lines survive. After a soft break the
    // rest is never empty, because more than maxLength characters were left before the cut.
    std::string rest;
    for (size_t k = first; k < tokens.size(); ++k) rest += tokens[k];
    out.push_back(GuardDot(rest));
}

// The text's CR LF lines; a last CR LF ends the last line and opens none.
std::vector<std::string_view> CrLfLines(std::string_view text) {
    // The views point into text, which must outlive them. An empty text gives no lines, and a lone
    // CR or LF stays inside its line.
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t at = text.find("\r\n", pos);
        if (at == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, at - pos));
        pos = at + 2;
    }
    return lines;
}

// A CR LF inside a subject or name would otherwise start a header line of its own.
std::string CleanHeaderValue(std::string_view value) { return ansi::ControlsToBlanks(value); }

// Gives false when the file does not open, when block refuses, or on a read error. An empty file
// gives true without a call to block.
bool ReadInBlocks(const std::string& path, const std::function<bool(std::string_view)>& block) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<char> buffer(MimeFileBlockSize);
    bool ok = true;
    size_t n;
    while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) ok = block(std::string_view(buffer.data(), n));
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A forward slash counts only when there is no backslash: "C:\pics\a.gif" gives "a.gif", but
// "C:\pics/a.gif" gives "pics/a.gif". A path that ends in the slash gives an empty name.
std::string AfterLastSlash(std::string_view path) {
    size_t at = path.rfind('\\');
    if (at == std::string_view::npos) at = path.rfind('/');
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// A file name as a quoted header parameter: no quotes, no control characters.
std::string ParameterName(std::string_view name) { return ansi::RemoveChars(CleanHeaderValue(name), "\""); }

// The HTML references and the Content-ID lines both take their ids from here, so they agree as
// long as both pass the same number.
std::string ContentId(size_t n) { return "OM_" + std::to_string(n) + "_@OM"; }

// The writer's state for one message.
class Writer {
public:
    Writer(SmtpLineSink& sink, MimeWriteEvents& events) : sink_(sink), events_(events) {}
    // Once a line has been refused, later calls return false without touching the sink, so a
    // broken connection gets no further lines.
    bool Send(const std::string& line) {
        if (failed_) return false;
        if (!SmtpSendLine(sink_, line)) failed_ = true;
        return !failed_;
    }
    // The 2 is the CR LF. The line is counted before it is sent, without the dot that SmtpSendLine
    // may add.
    bool SendCounted(const std::string& line) {
        events_.Count(line.size() + 2);
        return Send(line);
    }
    bool SendAll(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) Send(line);
        return !failed_;
    }
    bool Failed() const { return failed_; }

private:
    SmtpLineSink& sink_;
    MimeWriteEvents& events_;
    bool failed_ = false;
};

// Base64 lines of a byte stream that comes in blocks of any size: every 57 bytes make one line of
// 76 characters, the last line takes the rest, so the lines are those of the whole file encoded.
class Base64LineStream {
public:
    using LineOut = std::function<bool(const std::string& line)>;
    explicit Base64LineStream(LineOut out) : out_(std::move(out)) {}
    // Between calls pending_ holds fewer than 57 bytes. Blocks of 100 and 20 bytes: the first
    // emits 57 and keeps 43, the second fills these up with 14, emits them and keeps 6. Finish
    // then emits what is left, and for an empty stream it succeeds without a line.
    bool Add(std::string_view bytes) {
        if (!pending_.empty()) {
            size_t take = std::min(BytesPerLine - pending_.size(), bytes.size());
            pending_.append(bytes.data(), take);
            bytes.remove_prefix(take);
            if (pending_.size() < BytesPerLine) return true;
            if (!Emit(pending_)) return false;
            pending_.clear();
        }
        size_t whole = bytes.size() / BytesPerLine * BytesPerLine;
        if (whole && !Emit(bytes.substr(0, whole))) return false;
        pending_.assign(bytes.substr(whole));
        return true;
    }
    // The last, shorter line.
    bool Finish() { return pending_.empty() || Emit(pending_); }

private:
    // 57 bytes are 19 groups of three, hence 76 characters. Add emits only multiples of 57, so
    // padding can appear only in the line from Finish.
    static constexpr size_t BytesPerLine = 57;
    bool Emit(std::string_view bytes) {
        const std::string encoded = Base64Encode(bytes);
        for (size_t pos = 0; pos < encoded.size(); pos += 76) {
            line_.assign(encoded, pos, 76);
            if (!out_(line_)) return false;
        }
        return true;
    }
    LineOut out_;
    std::string pending_, line_;
};

}  // namespace

std::vector<std::string> QuotedPrintableLines(std::string_view text, size_t maxLength, bool html) {
    std::vector<std::string> out;
    for (std::string_view line : CrLfLines(text)) AppendLinePieces(out, line, maxLength, html);
    return out;
}

// The added CR LF completes the last line, so that the search for the rule below can also match at
// the very end of the body.
std::string PlainTextOfBody(const std::string& body) {
    std::string text = ansi::ReplaceAll(body + "\r\n", "<! *** START Ostra Mail QUOTE ***>", "[QUOTE]");
    text = ansi::ReplaceAll(text, "<! *** END Ostra Mail QUOTE ***>", "[UNQUOTE]");
    text = CleanMessageBody(text, BodyOnly).text;
    size_t note = text.find("*** OM Note:");
    if (note != std::string::npos) {
        size_t rule = text.find("____\r\n", note);
        // Cuts from the note's first character through the rule's line end; 6 is the length of the
        // searched text, four underscores and CR LF. Without a rule the note stays, as its end is
        // unknown.
        if (rule != std::string::npos) text.erase(note, rule + 6 - note);
    }
    return text;
}

std::vector<std::string> WrapLogText(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : CrLfLines(text)) {
        std::string rest(line);
        // Done before wrapping, so a NUL also serves as a place to break.
        std::replace(rest.begin(), rest.end(), '\0', ' ');
        while (rest.size() > 70) {
            // The last blank at or before index 70 keeps the piece within 70 characters; the blank
            // itself is dropped. With blanks at 65 and 72, an 80-character line gives pieces of 65
            // and 14. A longer word runs on to the next blank, or stays whole when there is none.
            size_t cut = rest.rfind(' ', 70);
            if (cut == std::string::npos) cut = rest.find(' ', 70);
            if (cut == std::string::npos) break;
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, cut + 1);
        }
        lines.push_back(rest);
    }
    return lines;
}

std::string HtmlWithContentIds(const std::string& body, const std::vector<std::string>& localFiles) {
    // Longer paths first, so a path that holds another is replaced whole.
    std::vector<size_t> order;
    for (size_t i = 0; i < localFiles.size(); ++i)
        if (!ansi::Trim(localFiles[i]).empty()) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return localFiles[a].size() > localFiles[b].size(); });
    std::string html = body;
    for (size_t i : order) {
        std::string path = ansi::RemoveChars(localFiles[i], "\"");
        if (path.empty()) continue;
        html = ansi::ReplaceAllNoCase(html, path, "cid:" + ContentId(i + 1));
    }
    return html;
}

// Gives SinkFailed when a line was refused and FileUnreadable when a file could not be read.
// failedFile may be null and is set only in the second case.
MimeWriteResult WriteMimeMessage(const MimeMessageInput& in, SmtpLineSink& sink, MimeWriteEvents& events,
                                 std::string* failedFile) {
    Writer w(sink, events);
    // The caller's reader takes the place of the disk when one is given; it must likewise stop and
    // return false once block does.
    auto read = [&](const std::string& path, const std::function<bool(std::string_view)>& block) {
        return in.readFile ? in.readFile(path, block) : ReadInBlocks(path, block);
    };

    // Which files go into the message: media files only; others keep their number, no part.
    std::vector<std::string> embedded(in.localFiles.size());
    bool hasEmbedded = false;
    for (size_t i = 0; i < in.localFiles.size(); ++i) {
        std::string path = ansi::RemoveChars(in.localFiles[i], "\"");
        // The slot of a skipped file stays empty, so HtmlWithContentIds passes over it and its
        // path remains in the HTML as written.
        if (ansi::Trim(path).empty() || MediaContentType(path).empty()) continue;
        embedded[i] = path;
        hasEmbedded = true;
    }
    std::vector<std::string> attachments;
    {
        std::string list = ansi::Trim(in.attachments);
        size_t start = 0;
        while (start < list.size()) {
            size_t semicolon = list.find(';', start);
            std::string item = ansi::Trim(std::string_view(list).substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
            // Empty items are dropped: "a.txt; ;b.txt" gives two attachments.
            if (!item.empty()) attachments.push_back(item);
            if (semicolon == std::string::npos) break;
            start = semicolon + 1;
        }
    }
    // The nesting follows from these two: mixed around related around alternative, with a level
    // left out when it has nothing to hold.
    const bool level3 = !attachments.empty() || in.businessCard;
    const bool level2 = hasEmbedded;

    // The two text parts, encoded first so the boundaries can be checked against them.
    std::string plain = PlainTextOfBody(in.body);
    std::vector<std::string> plainLines = QuotedPrintableLines(plain, 70, false);
    std::string html = HtmlWithContentIds(in.body, embedded);
    if (ansi::Upper(html).find("<!DOCTYPE HTML") == std::string::npos)
        html = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n" + html;
    std::vector<std::string> htmlLines = QuotedPrintableLines(html, 900, true);

    // A fixed boundary that the content happens to hold gets a suffix that quoted-printable
    // text can never contain.
    std::string b1 = TextBoundary, b2 = EmbeddedBoundary, b3 = AttachedBoundary;
    // Looks at the encoded lines because those are what a reader compares with the boundaries. The
    // files need no such check: base64 has no hyphen.
    auto collides = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (line.find(b1) != std::string::npos || line.find(b2) != std::string::npos ||
                line.find(b3) != std::string::npos)
                return true;
        return false;
    };
    if (collides(plainLines) || collides(htmlLines)) {
        b1 += "=_OM";
        b2 += "=_OM";
        b3 += "=_OM";
    }
    auto quoted = [](const std::string& b) { return "\"" + b + "\""; };
    const std::string typeLine = "        type=\"multipart/alternative\";";

    // Header.
    std::string subject = CleanHeaderValue(in.subject);
    std::string replyTo = ansi::Trim(CleanHeaderValue(in.replyTo));
    std::string fromLine = CleanHeaderValue(in.fromLine);
    std::string toLine = CleanHeaderValue(in.toLine);
    // For a group the To line keeps its own name but shows the sender's address: "Club" <x> and
    // "Ann" <y> give "Club" <y>. When the sender line has no "<", only the name remains.
    if (!toLine.empty() && in.groupRecipients) {
        size_t fromAt = fromLine.find('<');
        toLine = toLine.substr(0, toLine.find('<')) + (fromAt == std::string::npos ? "" : fromLine.substr(fromAt));
    }
    std::string inReplyTo = CleanHeaderValue(in.inReplyTo);
    if (!inReplyTo.empty()) w.Send("In-Reply-To: <" + inReplyTo + ">");
    w.Send(CleanHeaderValue(in.messageIdLine));
    w.Send(CleanHeaderValue(in.dateLine));
    if (!replyTo.empty()) {
        w.SendAll(AddressFieldLines("Reply-To", replyTo));
        // The log gets the text before encoding, so it stays readable when the header line
        // consists of encoded words.
        events.Log("Reply to ...... " + replyTo);
    }
    w.SendAll(AddressFieldLines("From", fromLine));
    events.Log("Sender ........ " + fromLine);
    if (!toLine.empty()) {
        w.SendAll(AddressFieldLines("To", toLine));
        events.Log("Recipient ..... " + toLine);
    }
    w.SendAll(UnstructuredFieldLines("Subject", subject));
    events.Log("Subject ....... " + subject);
    w.Send("MIME-Version: 1.0");
    // The header must announce the outermost container, since its boundary is the first one a
    // reader meets. The indented lines continue the field above them.
    if (level3) {
        w.Send("Content-Type: multipart/mixed;");
        w.Send("        boundary=" + quoted(b3));
    } else if (level2) {
        w.Send("Content-Type: multipart/related;");
        w.Send(typeLine);
        w.Send("        boundary=" + quoted(b2));
    } else {
        w.Send("Content-Type: multipart/alternative;");
        w.Send(typeLine);
        w.Send("        boundary=" + quoted(b1));
    }
    w.Send("X-Mailer: " + CleanHeaderValue(in.programTitle) + " - v" + MailerVersion + " ");
    // Every value other than 1 and 5 goes out as Normal with the number 3.
    const char* priorityName = in.priority == 1 ? "High" : in.priority == 5 ? "Low" : "Normal";
    const char* priorityNumber = in.priority == 1 ? "1" : in.priority == 5 ? "5" : "3";
    w.Send(std::string("X-Priority: ") + priorityNumber);
    w.Send(std::string("X-MSMail-Priority: ") + priorityName);
    events.Log(std::string("Priority ...... ") + priorityName);
    events.Log("+" + std::string(50, '-'));
    // The empty line ends the header. The sentence after it stands before the first boundary, so
    // MIME readers skip it.
    w.Send("");
    w.Send("This is a multi-part message in MIME format.");
    w.Send("");

    // Opening of the body.
    if (level3) {
        // Each container opens with its type, an empty line and its own first boundary. With files
        // of both kinds the order is b3, related, b2, alternative, b1, and the text parts follow
        // at the innermost level.
        w.Send("--" + b3);
        if (level2) {
            w.Send("Content-Type: multipart/related;");
            w.Send(typeLine);
            w.Send("        boundary=" + quoted(b2));
            w.Send("");
            w.Send("--" + b2);
        }
        w.Send("Content-Type: multipart/alternative;");
        w.Send("        boundary=" + quoted(b1));
        w.Send("");
        w.Send("--" + b1);
    } else if (level2) {
        w.Send("");
        w.Send("--" + b2);
        w.Send("Content-Type: multipart/alternative;");
        w.Send("        boundary=" + quoted(b1));
        w.Send("");
        w.Send("--" + b1);
    } else {
        w.Send("");
        w.Send("--" + b1);
    }

    // Plain-text part (not counted for the progress).
    w.Send("Content-Type: text/plain;");
    w.Send("        charset=\"ISO-8859-1\"");
    w.Send("Content-Transfer-Encoding: quoted-printable");
    w.Send("");
    for (const std::string& line : WrapLogText(plain)) events.Log(line);
    for (const std::string& line : plainLines) w.Send(line);

    // HTML part.
    w.Send("");
    w.Send("--" + b1);
    w.Send("Content-Type: text/html;");
    w.Send("        charset=\"ISO-8859-1\";");
    w.Send("Content-Transfer-Encoding: quoted-printable");
    w.Send("");
    for (const std::string& line : htmlLines) w.SendCounted(line);
    w.Send("");
    // The alternative container closes before any file, because the files belong to the containers
    // around it.
    w.Send("--" + b1 + "--");
    w.Send("");
    events.Log("");
    events.Log("+" + std::string(50, '-'));
    events.Log("Theme used ....... " + in.themeName);
    // Stops here so that no file is opened for a sink that has already refused a line.
    if (w.Failed()) return MimeWriteResult::SinkFailed;

    // Sends one file's base64 lines as the file is read, each counted and followed by a progress
    // step. A file that cannot be read, from the start or midway, ends the message.
    auto sendFile = [&](const std::string& path) {
        // A refused line travels back as false through Add and the block callback, which stops the
        // reading.
        Base64LineStream lines([&](const std::string& line) {
            if (!w.SendCounted(line)) return false;
            events.ProgressStep();
            return true;
        });
        if (read(path, [&](std::string_view block) { return lines.Add(block); }) && lines.Finish()) return true;
        // Failure without a refused line means that the file itself could not be read, so its path
        // is reported.
        if (!w.Failed() && failedFile) *failedFile = path;
        return false;
    };

    if (level2) {
        // The loop runs over all slots, including the empty ones, so that i + 1 matches the number
        // used in the HTML.
        for (size_t i = 0; i < embedded.size(); ++i) {
            const std::string& path = embedded[i];
            if (path.empty()) continue;
            std::string name = ParameterName(AfterLastSlash(path));
            events.ShowFileName(name);
            w.Send("");
            w.Send("--" + b2);
            w.Send("Content-Type: " + MediaContentType(path) + ";");
            if (IsPlainHeaderText(name)) w.Send("        name=\"" + name + "\"");
            else w.SendAll(FileNameParameterLines("name", name, false));
            w.Send("Content-Transfer-Encoding: base64");
            w.Send("Content-ID: <" + ContentId(i + 1) + ">");
            w.Send("");
            // Returns with the containers still open, so what the sink has received by then is not
            // a complete message.
            if (!sendFile(path)) return w.Failed() ? MimeWriteResult::SinkFailed : MimeWriteResult::FileUnreadable;
            events.Log("Embedded file..... " + path);
            w.Send("");
        }
        w.Send("--" + b2 + "--");
    }

    for (size_t i = 0; i < attachments.size(); ++i) {
        const std::string& item = attachments[i];
        std::string name = ParameterName(AfterLastSlash(item));
        w.Send("");
        w.Send("--" + b3);
        w.Send("Content-Disposition: attachment;");
        // The name goes out twice, here in the extended form and below in the Content-Type as
        // encoded words, for readers that know only one of them.
        w.SendAll(FileNameParameterLines("filename", name, true));
        w.Send("Content-Transfer-Encoding: base64");
        w.Send("Content-Type: application/octet-stream;");
        w.SendAll(FileNameParameterLines("name", name, false));
        w.Send("");
        if (!sendFile(item)) return w.Failed() ? MimeWriteResult::SinkFailed : MimeWriteResult::FileUnreadable;
        events.Log("Attached File..... " + item);
        w.Send("");
        // The mixed container must close exactly once: after the last attachment, or after the
        // card when there is one.
        if (i + 1 == attachments.size() && !in.businessCard) w.Send("--" + b3 + "--");
    }

    if (in.businessCard) {
        static const char* const card[] = {
            "",
            nullptr,  // the boundary
            "Content-Disposition: attachment;",
            " filename=\"no-ads.vcf\"",
            "Content-Transfer-Encoding: 7bit",
            "Content-Type: text/x-vcard;",
            " name=\"no-ads.vcf\"",
            "",
            "BEGIN:VCARD",
            "VERSION:2.1",
            "N:;no-ads",
            "FN:no-ads",
        };
        // The null entry becomes the boundary at run time, since b3 may have received a suffix.
        for (const char* line : card) w.Send(line ? line : "--" + b3);
        w.Send(std::string("EMAIL;PREF;INTERNET:") + BusinessCardAddress);
        w.Send("REV:20060101T100000Z");
        w.Send("END:VCARD");
        w.Send("");
        w.Send("--" + b3 + "--");
        events.Log("Business Card .... no-ads.vcf");
    }
    // Lines sent after the last file were not checked one by one; a refusal among them shows up
    // here.
    return w.Failed() ? MimeWriteResult::SinkFailed : MimeWriteResult::Written;
}
