/*
 * Unpacks a cabinet into a folder of its own through the system's FDI functions, which are looked
 * up at run time. UnpackLetterPackage probes the file, turns down a cabinet that belongs to a set,
 * makes the folder and starts the copy. The library then calls back into CabNotify for each member
 * and into the other Cab functions for memory and file access. One CopyRun travels through the
 * copy call and carries the folder, the open member and the failure flags between the callbacks
 * and the caller. A failure after the folder was made empties and removes it again.
 */
#include "viewing/letter_package.h"

#include <windows.h>
#include <fcntl.h>
#include <fdi.h>

#include <cstdlib>

#include "base/files.h"
#include "text/text_util.h"
#include "toolkit/path_parts.h"
#include "viewing/attachment_kinds.h"

namespace {

using FdiCreateFn = HFDI(DIAMONDAPI*)(PFNALLOC, PFNFREE, PFNOPEN, PFNREAD, PFNWRITE, PFNCLOSE, PFNSEEK, int, PERF);
using FdiIsCabinetFn = BOOL(DIAMONDAPI*)(HFDI, INT_PTR, PFDICABINETINFO);
using FdiCopyFn = BOOL(DIAMONDAPI*)(HFDI, char*, char*, int, PFNFDINOTIFY, PFNFDIDECRYPT, void*);
using FdiDestroyFn = BOOL(DIAMONDAPI*)(HFDI);

struct CabinetLibrary {
    FdiCreateFn create = nullptr;
    FdiIsCabinetFn isCabinet = nullptr;
    FdiCopyFn copy = nullptr;
    FdiDestroyFn destroy = nullptr;
    bool Loaded() const { return create && isCabinet && copy && destroy; }
};

// The static's initializer runs once, on the first call. The library is not freed, because the
// stored pointers must stay valid for the rest of the run; a missing DLL or export leaves a null
// pointer that Loaded() reports.
const CabinetLibrary& Cabinet() {
    static CabinetLibrary library = [] {
        CabinetLibrary l;
        if (HMODULE dll = LoadLibraryA("cabinet.dll")) {
            l.create = reinterpret_cast<FdiCreateFn>(GetProcAddress(dll, "FDICreate"));
            l.isCabinet = reinterpret_cast<FdiIsCabinetFn>(GetProcAddress(dll, "FDIIsCabinet"));
            l.copy = reinterpret_cast<FdiCopyFn>(GetProcAddress(dll, "FDICopy"));
            l.destroy = reinterpret_cast<FdiDestroyFn>(GetProcAddress(dll, "FDIDestroy"));
        }
        return l;
    }();
    return library;
}

// The FN macros of fdi.h declare the whole signature, so names such as cb, pv and hf in these
// bodies come from there.
FNALLOC(CabAlloc) { return std::malloc(cb); }
FNFREE(CabFree) { std::free(pv); }

// The library opens only the cabinet itself through this, and only for reading.
FNOPEN(CabOpen) {
    HANDLE file = CreateFileA(pszFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<INT_PTR>(file);
}
FNREAD(CabRead) {
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with nothing read, so 0 goes back; -1 is kept for a
    // real error.
    return ReadFile(reinterpret_cast<HANDLE>(hf), pv, cb, &got, nullptr) ? got : static_cast<UINT>(-1);
}
FNWRITE(CabWrite) {
    DWORD put = 0;
    // A short write, as on a full disk, counts as a failure too.
    return WriteFile(reinterpret_cast<HANDLE>(hf), pv, cb, &put, nullptr) && put == cb ? put : static_cast<UINT>(-1);
}
FNCLOSE(CabClose) { return CloseHandle(reinterpret_cast<HANDLE>(hf)) ? 0 : -1; }
FNSEEK(CabSeek) {
    const DWORD how = seektype == SEEK_CUR ? FILE_CURRENT : seektype == SEEK_END ? FILE_END : FILE_BEGIN;
    const DWORD at = SetFilePointer(reinterpret_cast<HANDLE>(hf), dist, nullptr, how);
    return at == INVALID_SET_FILE_POINTER ? -1 : static_cast<__LONG32>(at);
}

// One per copy call, handed back by the library as pfdin->pv; `out` is borrowed and must outlive
// the copy.
struct CopyRun {
    std::string folder;
    LetterPackageContents* out = nullptr;
    HANDLE open = INVALID_HANDLE_VALUE;  // the member being written
    // Kept until the member's closing notice, so only a member written to its end is listed.
    std::string openName;
    bool writeFailed = false;
    bool spanned = false;
};

// A member name stored as UTF-8, in the program's code page; a character it lacks becomes "_".
std::string AnsiOfUtf8(const std::string& utf8) {
    // The first call measures, the second converts. The length is passed explicitly, so no
    // terminator is counted, and an empty name gives 0 and returns "".
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (wide <= 0) return "";
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), wide);
    const int narrow = WideCharToMultiByte(CP_ACP, 0, w.data(), wide, nullptr, 0, "_", nullptr);
    std::string out(static_cast<size_t>(narrow > 0 ? narrow : 0), '\0');
    if (narrow > 0) WideCharToMultiByte(CP_ACP, 0, w.data(), wide, out.data(), narrow, "_", nullptr);
    return out;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The result means something different for each notice: for a member to copy, 0 skips it, -1 stops
// the whole copy, and another value is the handle to write to.
FNFDINOTIFY(CabNotify) {
    auto* run = static_cast<CopyRun*>(pfdin->pv);
    switch (fdint) {
    case fdintCOPY_FILE: {
        std::string member = pfdin->psz1 ? pfdin->psz1 : "";
        if (pfdin->attribs & _A_NAME_IS_UTF) member = AnsiOfUtf8(member);
        const std::string safe = SafeMemberName(member);
        if (safe.empty()) {
            // A refused member does not fail the package, so ok can be true while `files` lacks
            // some members.
            run->out->refused.push_back(member);
            return 0;  // skipped
        }
        // Two members may share a base name: the later one gets a number, nothing is overwritten.
        const std::string name = FreeCopyName(safe, [&](const std::string& n) { return Exists(run->folder + n); });
        if (name.empty()) {
            run->out->refused.push_back(member);
            return 0;
        }
        // CREATE_NEW keeps the promise of not overwriting even if the name was taken after the
        // check above.
        HANDLE file = CreateFileA((run->folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            run->writeFailed = true;
            return -1;
        }
        run->open = file;
        run->openName = name;
        return reinterpret_cast<INT_PTR>(file);
    }
    case fdintCLOSE_FILE_INFO:
        CloseHandle(reinterpret_cast<HANDLE>(pfdin->hf));
        // Without this reset UnpackLetterPackage would close the same handle a second time.
        run->open = INVALID_HANDLE_VALUE;
        run->out->files.push_back(run->openName);
        return TRUE;
    case fdintNEXT_CABINET:
        run->spanned = true;
        return -1;
    default:
        return 0;
    }
}

// `folder` ends with "\\".
void RemoveFolderFiles(const std::string& folder) {
    // RemoveDirectoryA takes only an empty folder, so the files have to go first.
    EmptyFolder(folder.substr(0, folder.size() - 1));
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

std::string CreateFreshFolder(const std::string& parent, const std::string& stem) {
    std::string base = parent;
    if (!base.empty() && base.back() != '\\') base += '\\';
    for (int n = 1; n < 10000; ++n) {
        const std::string path = base + stem + (n == 1 ? "" : "[" + std::to_string(n) + "]");
        // Creating is itself the test for a free name: with "~om_package" taken, "~om_package[2]"
        // is tried next, up to "[9999]". Another error, such as a missing parent, would repeat for
        // each number, so it ends the search.
        if (CreateDirectoryA(path.c_str(), nullptr)) return path + "\\";
        if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
    }
    return "";
}

LetterPackageContents UnpackLetterPackage(const std::string& packagePath, const std::string& parent) {
    LetterPackageContents out;
    const std::string name = FileNameFromPath(packagePath);
    // Knows nothing of the FDI context, so each caller destroys that first.
    auto fail = [&](const std::string& why) {
        if (!out.folder.empty()) RemoveFolderFiles(out.folder);
        out.folder.clear();
        out.files.clear();
        out.ok = false;
        out.error = why;
        return out;
    };
    const CabinetLibrary& cab = Cabinet();
    if (!cab.Loaded()) return fail("The letter package " + name + " can not be opened: the system's cabinet library (cabinet.dll) is missing.");

    ERF erf{};
    HFDI fdi = cab.create(CabAlloc, CabFree, CabOpen, CabRead, CabWrite, CabClose, CabSeek, cpuUNKNOWN, &erf);
    if (!fdi) return fail("The letter package " + name + " can not be opened: the cabinet library could not start.");

    FDICABINETINFO info{};
    // FDIIsCabinet wants an open handle that CabRead can use. It is closed at once because the
    // copy opens the package again by name.
    const INT_PTR probe = CabOpen(const_cast<char*>(packagePath.c_str()), _O_RDONLY | _O_BINARY, 0);
    const bool isCabinet = probe != -1 && cab.isCabinet(fdi, probe, &info);
    if (probe != -1) CabClose(probe);
    if (!isCabinet) {
        cab.destroy(fdi);
        return fail("The letter package " + name + " is damaged or is not a letter package; nothing was unpacked.");
    }
    if (info.hasnext || info.hasprev) {
        cab.destroy(fdi);
        return fail("The letter package " + name + " is one part of several; it can not be unpacked alone.");
    }

    out.folder = CreateFreshFolder(parent, "~om_package");
    if (out.folder.empty()) {
        cab.destroy(fdi);
        return fail("No folder could be made for the letter package " + name + ".");
    }
    CopyRun run;
    run.folder = out.folder;
    run.out = &out;
    // FDICopy joins directory and name itself, so "C:\in\a.cab" is split into "C:\in\" with its
    // slash and "a.cab". Both are own strings because it takes non-const pointers.
    const size_t slash = packagePath.find_last_of("\\/");
    std::string cabName = slash == std::string::npos ? packagePath : packagePath.substr(slash + 1);
    std::string cabPath = slash == std::string::npos ? "" : packagePath.substr(0, slash + 1);
    const BOOL copied = cab.copy(fdi, cabName.data(), cabPath.data(), 0, CabNotify, nullptr, &run);
    // A copy that stops inside a member sends no closing notice. The handle must be closed before
    // fail() runs, as a file opened without sharing can not be deleted.
    if (run.open != INVALID_HANDLE_VALUE) CloseHandle(run.open);
    cab.destroy(fdi);
    if (!copied || run.spanned || run.writeFailed) {
        if (run.writeFailed) return fail("The files of the letter package " + name + " could not be written in " + parent + ".");
        return fail("The letter package " + name + " is damaged; nothing was unpacked.");
    }
    out.ok = true;
    return out;
}
