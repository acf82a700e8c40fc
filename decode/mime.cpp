#include "decode/mime.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "decode/codecs.h"
#include "decode/header_fields.h"
#include "decode/mime_parts.h"
#include "text/text_util.h"
#include "decode/unpack_page.h"

AttachmentListState AttachmentListing;

namespace {

using ansi::npos;

enum class Walker { Unpack, Preview, AttachedMessage };

// One replacement in the message text; replacements never overlap and are applied together.
struct Edit {
    size_t begin, end;
    std::string with;
};

void ApplyEdits(std::string& text, std::vector<Edit>& edits) {
    if (edits.empty()) return;
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    size_t grow = 0;
    for (const Edit& e : edits) grow += e.with.size();
    out.reserve(text.size() + grow);
    size_t copied = 0;
    for (const Edit& e : edits) {
        if (e.begin < copied) continue;
        out.append(text, copied, e.begin - copied);
        out += e.with;
        copied = e.end;
    }
    out.append(text, copied, npos);
    text.swap(out);
}

// The next "=" CR LF at or after `from`, else npos.
size_t FindSoftBreak(std::string_view text, size_t from) {
    for (size_t i = ansi::FindByte(text, '=', from); i != npos; i = ansi::FindByte(text, '=', i + 1))
        if (text.compare(i + 1, 2, "\r\n") == 0) return i;
    return npos;
}

// "</HTML" broken by a soft line break ("</HT=" CR LF "ML") made whole again, both letter cases.
void MendClosingTags(std::string& text) {
    static const std::string_view words[] = {"</HTML", "</html"};
    std::string out;
    size_t copied = 0;
    bool changed = false;
    for (size_t i = FindSoftBreak(text, 0); i != npos; i = FindSoftBreak(text, i + 1)) {
        for (std::string_view word : words) {
            bool hit = false;
            for (size_t k = 6; k >= 1 && !hit; --k) {
                size_t from = i >= k ? i - k : npos;
                if (from == npos || from < copied) continue;
                if (text.compare(from, k, word, 0, k) != 0) continue;
                if (text.compare(i + 3, 6 - k, word, k, 6 - k) != 0) continue;
                out.append(text, copied, from - copied);
                out += word;
                copied = i + 3 + (6 - k);
                hit = changed = true;
            }
            if (hit) break;
        }
    }
    if (!changed) return;
    out.append(text, copied, npos);
    text.swap(out);
}

// A text with "</html" but no "<html" gets "<html>" between the two line breaks of its first
// blank line. One walk over the "<"s of the text looks for both tags.
void InsertMissingHtmlTag(std::string& text) {
    bool closing = false;
    for (size_t a = ansi::FindByte(text, '<'); a != npos; a = ansi::FindByte(text, '<', a + 1)) {
        std::string_view rest = std::string_view(text).substr(a + 1);
        if (ansi::StartsWithNoCase(rest, "html")) return;
        if (!closing && ansi::StartsWithNoCase(rest, "/html")) closing = true;
    }
    if (!closing) return;
    size_t p = text.find("\r\n\r\n");
    if (p != npos) text.insert(p + 2, "<html>");
}

bool IsBlankBody(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n' || c == ' '; });
}

// Whether the decoded body would be blank, without decoding more of a large base64 body than it
// takes to meet its first other byte: growing prefixes decode to prefixes of the whole.
bool DecodedBodyIsBlank(std::string_view text, const MimePart& p, std::string* decoded) {
    if (p.encoding == "base64" && p.hasBody && !decoded) {
        std::string_view body = text.substr(p.bodyBegin, p.bodyEnd - p.bodyBegin);
        std::string prefix;
        for (size_t n = 1024;; n *= 4) {
            Base64Decode(body.substr(0, n), prefix);
            if (!IsBlankBody(prefix)) return false;
            if (n >= body.size()) return true;
        }
    }
    std::string bytes = DecodePartBody(text, p);
    bool blank = IsBlankBody(bytes);
    if (decoded) decoded->swap(bytes);
    return blank;
}

// The file name that the part's header gives: Content-Disposition's filename, else
// Content-Type's name; blanks written in the header dropped, encoded words decoded.
bool HeaderFileName(const MimePart& p, std::string& name) {
    const MimeParam* param = FindParam(p.dispositionParams, "filename");
    if (!param) param = FindParam(p.typeParams, "name");
    if (!param) return false;
    name = ParamText(*param, true);
    if (!param->extended) name = DecodeEncodedWords(name);
    return true;
}

// The Content-ID value without "<" and ">" (trimmed), or false.
bool ContentIdValue(const MimePart& p, std::string& id) {
    const MimeField* f = FindField(p, "content-id");
    if (!f) return false;
    id = ansi::Trim(ansi::RemoveChars(f->value, "<>"));
    return true;
}

std::string SafeSubjectPart(std::string text) { return MakeSafeSubjectName(text); }

// A picture named by its content id: the text before an "@" (or the whole id) made safe, with
// the picture's extension.
std::string PictureNameFromId(const std::string& id, const std::string& ext) {
    size_t at = id.find('@');
    if (at != npos && at >= 1) return SafeSubjectPart(id.substr(0, at)) + ext;
    if (id.find(ext) != npos) return id;
    return SafeSubjectPart(id) + ext;
}

struct PlannedPart {
    int part = 0;
    bool base64 = false;
    bool textInPlace = false;  // a base64 text part decoded into the message text
    bool html = false;
    bool file = false;         // saved (or listed) under `name`
    std::string name;          // a plain file name
    std::string cidKey;
};

bool AcceptsUnencoded(const std::string& type, Walker w) {
    if (type == "text/plain" || type == "text/html" || type == "message/rfc822") return true;
    if (w == Walker::AttachedMessage) return type == "application/octet-stream";
    return type.rfind("application/", 0) == 0;
}

PlannedPart PlanPart(const MimeTree& tree, int index, Walker w, size_t maxName) {
    const MimePart& p = tree.parts[index];
    PlannedPart plan;
    plan.part = index;
    plan.base64 = p.encoding == "base64";
    const std::string& type = p.mediaType;
    std::string name, id;
    bool named = HeaderFileName(p, name);
    bool hasId = ContentIdValue(p, id);
    if (plan.base64 && (type == "text/html" || type == "text/plain")) {
        plan.textInPlace = true;
        plan.html = type == "text/html";
        plan.file = named;  // a text file sent as an attachment is saved as well
    } else if (plan.base64) {
        plan.file = true;
        if (!named) {
            if (hasId) {
                std::string decoded = DecodeEncodedWords(id);
                if (type == "image/jpeg") name = PictureNameFromId(decoded, ".jpg");
                else if (type == "image/gif") name = PictureNameFromId(decoded, ".gif");
                else name = decoded;
            } else {
                name = FixedAttachmentName;
            }
        }
    } else if (named) {
        // A named part is an attachment whatever its type (text/csv, image/png in 8bit...).
        plan.file = true;
    } else if (AcceptsUnencoded(type, w)) {
        if (hasId) {
            plan.file = true;
            name = id;
        } else if (const MimeField* d = FindField(p, "content-disposition")) {
            size_t at = ansi::FindNoCase(d->value, "inline");
            if (at != npos) {
                name = ansi::RemoveChars(d->value.substr(at, 20), "<>");
                name = name.substr(0, name.find_first_of("\r\n"));
                if (name.find('.') == npos) name += ".eml";
                plan.file = true;
            }
        }
    }
    if (plan.file) plan.name = MakeAttachmentFileName(name, maxName);
    if (hasId) plan.cidKey = ContentIdKey(FindField(p, "content-id")->value);
    return plan;
}

// The parts to handle in walking order: the multiparts from the last found to the first, and
// the parts of each in text order (so nested parts come before those of the enclosing message).
std::vector<PlannedPart> PlanParts(const MimeTree& tree, Walker w, size_t maxName) {
    std::vector<PlannedPart> plans;
    for (int c = static_cast<int>(tree.parts.size()) - 1; c >= 0; --c) {
        if (!tree.parts[c].isContainer) continue;
        for (int child : tree.parts[c].children)
            if (!tree.parts[child].isContainer) plans.push_back(PlanPart(tree, child, w, maxName));
    }
    return plans;
}

bool HasContainer(const MimeTree& tree) {
    return std::any_of(tree.parts.begin(), tree.parts.end(), [](const MimePart& p) { return p.isContainer; });
}

// "base64" of a decoded part's header becomes "quoted-printable".
void MarkDecoded(const MimePart& p, std::vector<Edit>& edits) {
    if (p.encodingPos != npos) edits.push_back({p.encodingPos, p.encodingPos + 6, "quoted-printable"});
}

std::string EscapeEquals(std::string_view text) { return ansi::ReplaceAll(text, "=", "=3D"); }

// Entries made unique the way the lists show them: "[2]", "[3]"... before the first "." of a
// name already taken (compared without regard to case, as Windows compares file names).
class EntryNames {
public:
    std::string Add(const std::string& name) {
        size_t dot = name.find('.');
        if (dot == npos) dot = name.size();
        std::string candidate = name, key = ansi::Lower(name);
        if (taken_.count(key)) {
            // Numbering goes on where it stopped last time for this name.
            int& n = next_.try_emplace(key, 2).first->second;
            do candidate = name.substr(0, dot) + "[" + std::to_string(n++) + "]" + name.substr(dot);
            while (taken_.count(ansi::Lower(candidate)));
        }
        taken_.insert(ansi::Lower(candidate));
        return candidate;
    }

private:
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, int> next_;
};

// The part whose decoded body becomes the page: the first HTML part in text order that is not an
// attachment and holds "<html" or "</html" (a message without any MIME header counts when its
// text holds them).
bool FindHtmlDocument(std::string_view text, const MimeTree& tree, std::string& html) {
    for (size_t i = 0; i < tree.parts.size(); ++i) {
        const MimePart& p = tree.parts[i];
        if (p.isContainer || p.isMessage || !p.hasBody) continue;
        bool htmlType = p.mediaType == "text/html" || (i == 0 && p.mediaType.empty());
        if (!htmlType || p.disposition == "attachment") continue;
        std::string unused;
        if (HeaderFileName(p, unused)) continue;
        // Empty exactly when the body holds neither tag.
        html = TakeHtmlDocument(DecodePartBody(text, p));
        if (!html.empty()) return true;
    }
    return false;
}

// Whether some line starts with "begin " (any case); most messages have none, and then the
// search for a uuencoded block is skipped. Only the blanks are visited: base64 bodies have none.
bool MayHoldUuBlock(std::string_view text) {
    for (size_t s = ansi::FindByte(text, ' ', 5); s != npos; s = ansi::FindByte(text, ' ', s + 1)) {
        const size_t line = s - 5;
        if ((line == 0 || text[line - 1] == '\n') && ansi::StartsWithNoCase(text.substr(line), "begin")) return true;
    }
    return false;
}

void Warn(const std::string& name, const AttachmentUi& ui) { WarnRiskyAttachment(name, ui.risk); }

// A message holds at most this many uuencoded blocks that are looked for.
constexpr size_t kMaxUuBlocks = 1000;

// Every complete uuencoded block of `text`, in order: its name and bytes. `text` gets each block
// replaced by its name, as UuDecode does.
struct UuFile {
    std::string name, bytes;
};
bool IsUuEncoding(const std::string& e) { return e == "x-uuencode" || e == "uuencode" || e == "x-uue"; }

std::vector<UuFile> TakeUuBlocks(std::string& text) {
    std::vector<UuFile> found;
    if (!MayHoldUuBlock(text)) return found;
    // The body of a part sent as x-uuencode is the MIME road's: its block is left alone there.
    std::vector<std::pair<size_t, size_t>> mimeBodies;
    const MimeTree tree = ParseMime(text);
    for (const MimePart& p : tree.parts)
        if (p.hasBody && !p.isContainer && IsUuEncoding(p.encoding)) mimeBodies.push_back({p.bodyBegin, p.bodyEnd});
    std::sort(mimeBodies.begin(), mimeBodies.end());
    std::string out;
    auto take = [&](std::string segment) {
        while (found.size() < kMaxUuBlocks) {
            std::string encoded = segment, replaced = segment, name;
            std::string bytes = UuDecode(encoded, name, replaced);
            if (bytes.empty()) break;
            segment.swap(replaced);
            found.push_back({std::move(name), std::move(bytes)});
        }
        out += segment;
    };
    size_t at = 0;
    for (const auto& [begin, end] : mimeBodies) {
        if (begin < at) continue;
        take(text.substr(at, begin - at));
        out.append(text, begin, end - begin);
        at = end;
    }
    take(text.substr(at));
    if (!found.empty()) text.swap(out);
    return found;
}

// Saves one file: numbered when the name is taken (the notice says so). False when it failed.
bool SaveEntry(FileCreator& files, const std::string& folder, const std::string& entry, std::string_view bytes,
               const AttachmentUi& ui, UnpackResult& result, std::string& saved, bool tell) {
    if (SaveWithoutReplacing(files, folder, entry, bytes, saved) != CreateResult::Created) {
        ++result.failed;
        result.failedNames.push_back(entry);
        return false;
    }
    ++result.saved;
    if (tell && saved != entry && ui.notice)
        ui.notice("File " + entry + " exists\r\n\r\nSaved as: " + saved);
    return true;
}

}  // namespace

std::string AttachmentSummaryLine(size_t count) {
    if (count == 0) return " No files attached...";
    if (count == 1) return " 1 file attached";
    return " " + std::to_string(count) + " files attached";
}

UnpackResult UnpackMessage(std::string& text, const UnpackOptions& options) {
    UnpackResult result;
    if (AttachmentListing.SkipUnpack) {
        result.skipped = true;
        return result;
    }
    RiskWarningShown = 0;
    FileCreator& files = options.files ? *options.files : DiskFileCreator();
    const std::string& folder = options.UnpackTargetFolder;
    const size_t maxName = MaxNameLengthIn(folder);  // 0: the folder path is too long for any file
    const size_t nameCap = maxName ? maxName : 120;
    std::string subject = GetMessageSubject(text);
    std::string subjectName = MakeSafeSubjectName(subject);

    MendClosingTags(text);
    InsertMissingHtmlTag(text);
    std::vector<std::string>& list = options.keepAttachmentList ? result.listed : AttachmentListing.AttachmentList;
    list.assign(1, AttachmentListHeading);

    MimeTree tree = ParseMime(text);
    std::vector<Edit> edits;
    std::unordered_map<std::string, std::string> cidPaths;
    // The names the parts ask for, made unique the way the listers make them.
    EntryNames requested;
    // Saves one part; `listed` parts get their list entry, warning and picture key.
    auto saveFile = [&](const PlannedPart& plan, std::string_view bytes, bool listed) {
        std::string entry = listed ? requested.Add(plan.name) : plan.name, saved;
        if (!maxName) {
            ++result.failed;
            result.failedNames.push_back(entry);
            return;
        }
        if (!SaveEntry(files, folder, entry, bytes, options.ui, result, saved, listed) || !listed) return;
        list.push_back(saved);
        Warn(saved, options.ui);
        if (!plan.cidKey.empty()) cidPaths[plan.cidKey] = JoinPath(folder, saved);
    };

    {
        // Files uuencoded in the text, listed first as the preview lists them. They are saved
        // here even when the listing saved them too: the callers empty the folder first or
        // unpack elsewhere, and the list names only files this call wrote. The copy that the
        // search rewrites is made only when a line may open a block.
        std::string rest = MayHoldUuBlock(text) ? text : std::string();
        for (const UuFile& uu : TakeUuBlocks(rest)) {
            PlannedPart plan;
            plan.name = MakeAttachmentFileName(uu.name, nameCap);
            saveFile(plan, uu.bytes, true);
        }
    }

    if (HasContainer(tree)) {
        std::string bytes;  // one buffer for the parts, however many and large
        for (const PlannedPart& plan : PlanParts(tree, Walker::Unpack, nameCap)) {
            const MimePart& p = tree.parts[plan.part];
            if (!plan.textInPlace && !plan.file) continue;
            DecodePartBody(text, p, bytes);
            if (plan.textInPlace && p.hasBody) {
                edits.push_back({p.bodyBegin, p.bodyEnd,
                                 "\r\n\r\n" + (plan.html ? EscapeEquals(bytes) : bytes) + "\r\n\r\n"});
                MarkDecoded(p, edits);
            }
            if (plan.file && !IsBlankBody(bytes)) saveFile(plan, bytes, true);
        }
    } else if (const MimePart& top = tree.parts[0]; top.encoding == "base64" && top.hasBody) {
        // One part: its decoded bytes stand in the text and go to a file of their own.
        std::string bytes = DecodePartBody(text, top);
        edits.push_back({top.bodyBegin, top.bodyEnd, bytes});
        MarkDecoded(top, edits);
        PlannedPart plan;
        std::string name;
        bool named = HeaderFileName(top, name);
        if (named && name.find('.') == npos) name += ".doc";
        plan.name = named ? MakeAttachmentFileName(name, nameCap) : FixedAttachmentName;
        if (!IsBlankBody(bytes)) saveFile(plan, bytes, named);
    }

    // The page, from the text as it was before the in-place decoding.
    std::string html;
    if (FindHtmlDocument(text, tree, html)) {
        html = RemoveAdvertBlocks(RepairHtmlText(html));
        html = ShortenLineBreakRuns(PointCidReferences(html, cidPaths));
    }
    ApplyEdits(text, edits);
    if (!html.empty()) {
        std::string pageName = MakeAttachmentFileName(subjectName + ".htm", nameCap), saved;
        if (!maxName) {
            ++result.failed;
            result.failedNames.push_back(pageName);
        } else if (SaveEntry(files, folder, pageName, html, options.ui, result, saved, false)) {
            result.pagePath = JoinPath(folder, saved);
        }
    }
    return result;
}

namespace {

// Returns whether a base64 part was met.
int ListParts(std::string& names, std::string& workingCopy, const ListOptions& options, Walker w,
              std::vector<std::string>& list) {
    int base64 = 0;
    list.assign(1, AttachmentListHeading);
    MimeTree tree = ParseMime(workingCopy);
    std::vector<Edit> edits;
    const size_t maxName = MaxNameLengthIn(options.AttachedFolder);
    const size_t nameCap = maxName ? maxName : 120;
    std::string listed;
    EntryNames entries;
    auto add = [&](const std::string& name) {
        std::string entry = entries.Add(name);
        list.push_back(entry);
        listed += entry + " - ";
        Warn(w == Walker::Preview ? ansi::Lower(entry) : entry, options.ui);
    };
    if (HasContainer(tree)) {
        for (const PlannedPart& plan : PlanParts(tree, w, nameCap)) {
            const MimePart& p = tree.parts[plan.part];
            if (plan.base64) base64 = 1;
            if (!plan.textInPlace && !plan.file) continue;
            std::string bytes;
            bool blank = DecodedBodyIsBlank(workingCopy, p, plan.textInPlace ? &bytes : nullptr);
            if (plan.textInPlace && p.hasBody) {
                edits.push_back({p.bodyBegin, p.bodyEnd,
                                 "\r\n\r\n" + (plan.html ? EscapeEquals(bytes) : bytes) + "\r\n\r\n"});
                MarkDecoded(p, edits);
            }
            if (plan.file && !blank) add(plan.name);
        }
    } else if (const MimePart& top = tree.parts[0]; top.encoding == "base64" && top.hasBody) {
        base64 = 1;
        std::string bytes = DecodePartBody(workingCopy, top);
        if (w == Walker::AttachedMessage) {
            edits.push_back({top.bodyBegin, top.bodyEnd, EscapeEquals(bytes)});
        } else {
            edits.push_back({top.bodyBegin, top.bodyEnd, "\r\n\r\n" + bytes + "\r\n\r\n"});
            std::string name;
            if (HeaderFileName(top, name) && !IsBlankBody(bytes)) {
                if (name.find('.') == npos) name += ".doc";
                add(MakeAttachmentFileName(name, nameCap));
            }
        }
        MarkDecoded(top, edits);
    }
    ApplyEdits(workingCopy, edits);
    list[0] = AttachmentSummaryLine(list.size() - 1);
    if (list.size() > 1) {
        listed.resize(listed.size() - 3);
        names += listed;
    }
    return base64;
}

}  // namespace

ListResult ListAttachments(std::string& names, std::string& workingCopy, const ListOptions& options) {
    ListResult result;
    std::vector<std::string>& list = AttachmentListing.AttachmentList;
    AttachmentListing.SkipUnpack = 0;
    const std::vector<UuFile> uuFiles = TakeUuBlocks(workingCopy);
    if (uuFiles.empty()) {
        result.Base64PartFlag = ListParts(names, workingCopy, options, Walker::Preview, list);
        return result;
    }
    // Each uuencoded file is saved in the Attached folder now; the MIME parts beside them are
    // listed and left to unpacking.
    FileCreator& files = options.files ? *options.files : DiskFileCreator();
    const size_t maxName = MaxNameLengthIn(options.AttachedFolder);
    std::vector<std::string> saved;
    for (const UuFile& uu : uuFiles) {
        std::string name = MakeAttachmentFileName(uu.name, maxName ? maxName : 120), as;
        if (maxName && SaveWithoutReplacing(files, options.AttachedFolder, name, uu.bytes, as) == CreateResult::Created) {
            ++result.saved;
            saved.push_back(as);
            Warn(as, options.ui);
        } else {
            ++result.failed;
        }
    }
    std::vector<std::string> parts;
    result.Base64PartFlag = ListParts(names, workingCopy, options, Walker::Preview, parts);
    list.assign(1, std::string());
    list.insert(list.end(), saved.begin(), saved.end());
    list.insert(list.end(), parts.begin() + 1, parts.end());
    list[0] = list.size() == 2 && parts.size() == 1 ? " 1 file attached." : AttachmentSummaryLine(list.size() - 1);
    // With nothing but uuencoded files there is nothing left to unpack.
    AttachmentListing.SkipUnpack = parts.size() == 1 ? 1 : 0;
    return result;
}

ListResult ListAttachedMessageParts(std::string& names, std::string& workingCopy, const ListOptions& options) {
    ListResult result;
    result.Base64PartFlag = ListParts(names, workingCopy, options, Walker::AttachedMessage,
                                      AttachmentListing.AttachedMessageAttachmentList);
    return result;
}
