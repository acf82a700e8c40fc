// MIME unpacking, the attachment listers, the structure parser and the file-name filter on
// arbitrary messages. Files go to memory, never to disk; every name that would be saved must be
// a plain file name.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "decode/attachment_file.h"
#include "decode/mime.h"
#include "decode/mime_parts.h"

namespace {

bool PlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 130) return false;  // 120 and a "[n]" or number
    if (name.back() == '.' || name.back() == ' ') return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("\\/:<>|?*\"").find(c) != std::string_view::npos) return false;
    }
    return true;
}

struct MemoryFiles : FileCreator {
    std::set<std::string> names;
    CreateResult CreateNew(const std::string& path, std::string_view) override {
        // Every path is the folder, its separator and a plain name.
        std::string name = path.substr(path.find_last_of("\\/") + 1);
        if (path.size() != std::string("out").size() + 1 + name.size() || !PlainName(name)) __builtin_trap();
        if (!names.insert(name).second) return CreateResult::Exists;
        return names.size() % 7 == 0 ? CreateResult::Failed : CreateResult::Created;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    MimeTree tree = ParseMime(text);
    for (const MimePart& p : tree.parts) {
        if (p.bodyBegin > p.bodyEnd || p.bodyEnd > text.size() || p.headerEnd > text.size()) __builtin_trap();
        DecodePartBody(text, p);
    }

    MemoryFiles files;
    AttachmentListing.SkipUnpack = 0;
    UnpackOptions unpack;
    unpack.UnpackTargetFolder = "out";
    unpack.files = &files;
    std::string copy = text;
    UnpackResult r = UnpackMessage(copy, unpack);
    // The list names only files that were made.
    const std::vector<std::string>& listed = AttachmentListing.AttachmentList;
    for (size_t i = 1; i < listed.size(); ++i)
        if (!files.names.count(listed[i])) __builtin_trap();
    if (r.saved + r.failed < static_cast<int>(listed.size()) - 1) __builtin_trap();

    ListOptions list;
    list.AttachedFolder = "out";
    list.files = &files;
    std::string names, working = text;
    ListAttachments(names, working, list);
    working = text;
    ListAttachedMessageParts(names, working, list);

    if (!PlainName(MakeAttachmentFileName(text))) __builtin_trap();
    return 0;
}
