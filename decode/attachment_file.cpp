/*
 * Turns the name an attachment carries into a usable file name and saves its bytes under that name
 * without replacing an existing file. MaxNameLengthIn gives the length a folder allows,
 * MakeAttachmentFileName cleans and shortens the name, and SaveWithoutReplacing tries numbered
 * variants until one is free. The actual creation goes through the FileCreator interface, so the
 * numbering does not depend on the disk.
 */
#include "decode/attachment_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "text/text_util.h"

const char* const FixedAttachmentName = "unknown.dat";

namespace {

#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

// Takes the part before the first dot, because Windows reserves a device name with an extension
// too. "com1" is reserved; "com10" has five characters and is not.
bool IsReservedDeviceName(std::string_view base) {
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
    std::string upper = ansi::Upper(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
        upper == "CONOUT$")
        return true;
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT"))) {
        // Unsigned, because a plain char may be negative and would never equal 0xB9.
        unsigned char d = static_cast<unsigned char>(upper[3]);
        // Windows also takes the superscript digits 1, 2 and 3 of the code page as port numbers.
        return (d >= '0' && d <= '9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
    }
    return false;
}

// Windows drops trailing dots and blanks when it creates a file, so the saved name would differ
// from the one reported.
void StripTrailingDotsAndBlanks(std::string& s) {
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
}

// Which error of a failed exclusive create means "the name is taken".
bool NameTaken(int error) { return error == EEXIST; }

class DiskCreator : public FileCreator {
public:
    // Creating exclusively makes the test for an existing file and the creation one step, so no
    // other program can take the name in between. Empty bytes give an empty file.
    CreateResult CreateNew(const std::string& path, std::string_view bytes) override {
#ifdef _WIN32
        int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
#endif
        if (fd < 0) {
            if (NameTaken(errno)) return CreateResult::Exists;
#ifdef _WIN32
            // A folder of that name, or a file being deleted, is refused as access denied.
            struct _stat st;
            if (errno == EACCES && _stat(path.c_str(), &st) == 0) return CreateResult::Exists;
#endif
            return CreateResult::Failed;
        }
        bool ok = true;
        size_t done = 0;
        while (ok && done < bytes.size()) {
            size_t chunk = bytes.size() - done;
            // A write may take fewer bytes than asked, hence the loop. The cap keeps the count
            // within the int that _write returns.
            if (chunk > (1u << 30)) chunk = 1u << 30;
#ifdef _WIN32
            int n = _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
#else
            ssize_t n = write(fd, bytes.data() + done, chunk);
#endif
            // Zero counts as a failure too; otherwise the loop would never end.
            if (n <= 0) ok = false;
            else done += static_cast<size_t>(n);
        }
#ifdef _WIN32
        if (_close(fd) != 0) ok = false;
#else
        if (close(fd) != 0) ok = false;
#endif
        // A failed close counts as well, since it can report a delayed write error. The partial
        // file may be removed because this call created it.
        if (!ok) {
            std::remove(path.c_str());
            return CreateResult::Failed;
        }
        return CreateResult::Created;
    }
};

}  // namespace

std::string MakeAttachmentFileName(std::string_view name, size_t maxLength) {
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // Unsigned, so that bytes above 0x7F are kept and not taken for control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        if (c == ':' || c == '<' || c == '>' || c == '|' || c == '?' || c == '*' || c == '"') c = '_';
        out += c;
    }
    out = ansi::Trim(out);
    StripTrailingDotsAndBlanks(out);
    if (maxLength < 8) maxLength = 8;
    if (out.size() > maxLength) {
        size_t dot = out.rfind('.');
        // Shortening keeps an extension of up to 16 characters including its dot. With maxLength
        // 20, "quarterly-report-final.pdf" keeps ".pdf" and 16 characters before it:
        // "quarterly-report.pdf".
        std::string ext = (dot != std::string::npos && dot > 0 && out.size() - dot <= 16) ? out.substr(dot) : "";
        std::string base = out.substr(0, maxLength - ext.size());
        StripTrailingDotsAndBlanks(base);
        out = base.empty() ? std::string() : base + ext;
    }
    if (out.empty()) return FixedAttachmentName;
    if (IsReservedDeviceName(std::string_view(out).substr(0, out.find('.')))) {
        out.insert(out.begin(), '_');
        if (out.size() > maxLength) out.pop_back();  // a last character that mattered less
        StripTrailingDotsAndBlanks(out);
    }
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    char last = folder.back();
    if (last == PathSeparator || last == '/' || last == '\\') return folder + name;
    return folder + PathSeparator + name;
}

// Leaves room for a separator and a number. A folder of 100 characters gives 120, one of 200 gives
// 50, and from 243 on the result is 0. Callers must test for 0, because MakeAttachmentFileName
// raises small lengths to 8.
size_t MaxNameLengthIn(const std::string& folder) {
    const size_t limit = 259, suffixRoom = 8;
    size_t used = folder.size() + 1 + suffixRoom;
    if (used + 8 > limit) return 0;
    size_t room = limit - used;
    return room < 120 ? room : 120;
}

FileCreator& DiskFileCreator() {
    static DiskCreator creator;
    return creator;
}

// The number goes before the last dot: "report.pdf", then "report1.pdf", "report2.pdf". Only a
// taken name leads to another try; other failures return at once. savedName stays empty unless a
// file was created.
CreateResult SaveWithoutReplacing(FileCreator& creator, const std::string& folder, const std::string& name,
                                  std::string_view bytes, std::string& savedName) {
    savedName.clear();
    if (folder.empty() || name.empty()) return CreateResult::Failed;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) dot = name.size();
    for (int n = 0; n < 10000; ++n) {
        std::string candidate = n == 0 ? name : name.substr(0, dot) + std::to_string(n) + name.substr(dot);
        CreateResult r = creator.CreateNew(JoinPath(folder, candidate), bytes);
        if (r == CreateResult::Exists) continue;
        if (r == CreateResult::Created) savedName = candidate;
        return r;
    }
    return CreateResult::Failed;
}
