/*
 * Unpacks a cabinet into a folder through the Windows FDI library, under limits on member count,
 * member size and total size. The library does all file work through the callbacks here, and each
 * file handle it holds is really a pointer to an OpenFile. Notify decides about each member and
 * opens its file, Write holds it to its declared size, and EndMember closes it as finished or
 * removes it. An Unpacking record carries the state of one run between them, and whatever is still
 * open at the end is deleted.
 */
#include "compose/letter_package.h"

#include <windows.h>
#include <fcntl.h>
#include <fdi.h>

#include <cstdlib>

#include "compose/letter_page.h"

namespace {

// One file the cabinet library reads or writes; `limit` bounds what a member may write, so a
// member that says it is small and is not still stops at its limit.
struct Unpacking;
struct OpenFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Unpacking* owner = nullptr;  // set for a member being written
    std::string path;
    unsigned long long written = 0;
    unsigned long long limit = 0;  // 0: a file only read
};

struct Unpacking {
    std::string folder;  // with its "\"
    PackageLimits limits;
    PackageUnpacking result;
    unsigned long long total = 0;
    // Each member here owns an open handle and a heap object; EndMember takes it out, so the final
    // sweep can't end it twice.
    std::vector<OpenFile*> writing;  // members opened and not yet finished
};

// A member's file ends: finished ones are kept, broken-off ones removed.
void EndMember(OpenFile* file, bool finished) {
    // The handle was opened without sharing, so it must be closed before the file can be deleted.
    CloseHandle(file->handle);
    if (!finished) DeleteFileA(file->path.c_str());
    auto& list = file->owner->writing;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == file) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    delete file;
}

// The parameter names, such as cb and pv, come from the macros in fdi.h.
FNALLOC(Alloc) { return std::malloc(cb); }
FNFREE(Free) { std::free(pv); }

FNOPEN(Open) {
    (void)pmode;
    if ((oflag & (_O_WRONLY | _O_RDWR | _O_CREAT)) != 0) return -1;  // the library only reads the package
    // Read sharing lets the library hold more than one handle on the package at once.
    HANDLE h = CreateFileA(pszFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    auto* file = new OpenFile;
    file->handle = h;
    file->path = pszFile;
    return reinterpret_cast<INT_PTR>(file);
}

FNREAD(Read) {
    DWORD got = 0;
    // The library takes -1 as a read error, while 0 just means the end of the file.
    if (!ReadFile(reinterpret_cast<OpenFile*>(hf)->handle, pv, cb, &got, nullptr)) return static_cast<UINT>(-1);
    return got;
}

FNWRITE(Write) {
    auto* file = reinterpret_cast<OpenFile*>(hf);
    // With a limit of 100 and 80 written, a block of 30 is refused whole, since 110 is over. A
    // limit of 0 marks the package itself, which is never written.
    if (file->limit == 0 || file->written + cb > file->limit) return static_cast<UINT>(-1);
    DWORD put = 0;
    if (!WriteFile(file->handle, pv, cb, &put, nullptr)) return static_cast<UINT>(-1);
    file->written += put;
    return put;
}

FNCLOSE(Close) {
    auto* file = reinterpret_cast<OpenFile*>(hf);
    // A finished member is closed in Notify, so one that arrives here was broken off and its file
    // is removed.
    if (file->owner) {
        EndMember(file, false);
        return 0;
    }
    CloseHandle(file->handle);
    delete file;
    return 0;
}

FNSEEK(Seek) {
    const DWORD method = seektype == SEEK_SET ? FILE_BEGIN : seektype == SEEK_CUR ? FILE_CURRENT : FILE_END;
    // SetFilePointer's failure value becomes -1 as a long, which is the error the library expects.
    return static_cast<long>(SetFilePointer(reinterpret_cast<OpenFile*>(hf)->handle, dist, nullptr, method));
}

FNFDINOTIFY(Notify) {
    auto* u = static_cast<Unpacking*>(pfdin->pv);
    switch (fdint) {
    case fdintCOPY_FILE: {
        const std::string name = pfdin->psz1 ? pfdin->psz1 : "";
        // The declared size is a signed long; going through unsigned long keeps a size of 2 GB or
        // more from turning into a huge 64-bit number.
        const unsigned long long size = static_cast<unsigned long>(pfdin->cb);
        // Returning -1 ends the whole copy, as later members would break the run's limits too; the
        // tests below return 0, which passes over just this member.
        if (u->result.written.size() >= u->limits.maxMembers || u->total + size > u->limits.maxTotalBytes) {
            u->result.skipped.push_back(name);
            u->result.stopped = true;
            return -1;
        }
        // Must come before the path is built, because the name is joined to the folder unchanged.
        if (!IsSafeMemberName(name) || size > u->limits.maxMemberBytes) {
            u->result.skipped.push_back(name);
            return 0;
        }
        const std::string path = u->folder + name;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            u->result.skipped.push_back(name);
            return 0;
        }
        auto* file = new OpenFile;
        file->handle = h;
        file->owner = u;
        file->path = path;
        u->writing.push_back(file);
        // The size the member declares, and never more than the limits allow.
        file->limit = size == 0 ? 1 : size;
        // Counts declared sizes, which Write enforces, so the total also bounds what reaches the
        // disk.
        u->total += size;
        return reinterpret_cast<INT_PTR>(file);
    }
    case fdintCLOSE_FILE_INFO: {
        const std::string name = pfdin->psz1 ? pfdin->psz1 : "";
        // The library leaves closing to this notice. The name is listed as written only now, so a
        // broken-off member never appears there.
        EndMember(reinterpret_cast<OpenFile*>(pfdin->hf), true);
        u->result.written.push_back(name);
        return TRUE;
    }
    case fdintNEXT_CABINET:
        return -1;  // packages are single cabinets
    default:
        return 0;
    }
}

}  // namespace

PackageUnpacking UnpackPackageInto(const std::string& package, const std::string& folder, const PackageLimits& limits) {
    Unpacking u;
    u.folder = folder;
    if (!u.folder.empty() && u.folder.back() != '\\') u.folder += '\\';
    u.limits = limits;

    ERF erf{};
    HFDI fdi = FDICreate(Alloc, Free, Open, Read, Write, Close, Seek, cpuUNKNOWN, &erf);
    if (!fdi) return u.result;
    // FDIIsCabinet reads through the callbacks above, so the probe handle has to come from Open
    // and not from a plain file call.
    const INT_PTR probe = Open(const_cast<char*>(package.c_str()), _O_RDONLY | _O_BINARY, 0);
    if (probe != -1) {
        FDICABINETINFO info{};
        u.result.opened = FDIIsCabinet(fdi, probe, &info) != FALSE;
        Close(probe);
    }
    if (u.result.opened) {
        const size_t slash = package.find_last_of('\\');
        // FDICopy wants the name and the folder apart, the folder with its backslash:
        // "C:\Mail\a.cab" gives "a.cab" and "C:\Mail\".
        std::string name = slash == std::string::npos ? package : package.substr(slash + 1);
        std::string path = slash == std::string::npos ? std::string() : package.substr(0, slash + 1);
        // A member that writes more than it declared ends the copy.
        if (!FDICopy(fdi, name.data(), path.data(), 0, Notify, nullptr, &u)) u.result.stopped = true;
    }
    FDIDestroy(fdi);
    // Nothing half-written stays behind.
    while (!u.writing.empty()) EndMember(u.writing.back(), false);
    return u.result;
}

void EmptyUnpackFolder(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '\\') base += '\\';
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((base + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // Passes over "." and ".." as well as real subfolders, which stay with their contents.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string path = base + found.cFileName;
        // DeleteFileA refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
}
