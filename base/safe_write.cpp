/*
 * Writes and reads whole files, with the Windows error code kept for the caller. A replacing write
 * fills a temporary file through WriteAllBytes and then moves it over the target. The writes pass
 * through one inner function, where a substitute call can take the system's place.
 */
#include "base/safe_write.h"
#include <windows.h>
#include <algorithm>

namespace {

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return ".";
    // "C:\a.txt" must give "C:\": a bare "C:" would mean the current folder of that drive.
    if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);  // a root
    return path.substr(0, cut);
}

FileWriteCall WriteCall;

bool WriteSome(HANDLE file, const char* data, DWORD size, DWORD& written) {
    written = 0;
    if (WriteCall) {
        unsigned long took = 0;
        const bool ok = WriteCall(file, data, size, took);
        written = took;
        return ok;
    }
    return WriteFile(file, data, size, &written, nullptr) != 0;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    // Windows refuses to replace a read-only file; say so before anything is written, the same
    // way on every system the program runs on.
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    char temp[MAX_PATH];
    // Same folder as the target, so the final move is a rename on one volume.
    if (!GetTempFileNameA(FolderOf(path).c_str(), "omw", 0, temp)) return false;

    // GetTempFileNameA, given 0 as its number, has already created the file, so this opens an
    // existing empty one, and a failed open still leaves something to delete below.
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        ok = WriteAllBytes(file, bytes);
        // Kept because CloseHandle may change the error code of the failed write.
        DWORD error = GetLastError();
        if (!CloseHandle(file) && ok) ok = false;
        else if (!ok) SetLastError(error);
    }
    if (ok) ok = MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        // The same care for DeleteFileA: the caller should see why the write or the move failed.
        DWORD error = GetLastError();
        DeleteFileA(temp);
        SetLastError(error);
    }
    return ok;
}

bool WriteAllBytes(void* file, std::string_view bytes, bool flush) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Pieces of 1 MiB at most keep the size within a DWORD, however long the text is.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        SetLastError(0);
        bool ok = WriteSome(file, bytes.data() + done, chunk, written);
        if (ok && written == chunk) {
            done += chunk;
            continue;
        }
        DWORD error = ok ? 0 : GetLastError();
        if (ok) {
            // A short count without an error: the next write tells why, if anything does.
            done += std::min(written, chunk);
            const DWORD rest = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
            DWORD more = 0;
            SetLastError(0);
            if (!WriteSome(file, bytes.data() + done, rest, more)) error = GetLastError();
        }
        // A short count fails even when the next write succeeds: of 100 bytes, 40 taken and then
        // 60 still give false with ERROR_DISK_FULL.
        SetLastError(error ? error : ERROR_DISK_FULL);
        return false;
    }
    return !flush || FlushFileBuffers(file) != 0;
}

void SetFileWriteCall(FileWriteCall call) { WriteCall = std::move(call); }

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        // A successful read of 0 bytes is the end of the file.
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    // Taken before CloseHandle, which may change it; used just for a failed read.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) {
        bytes.clear();
        SetLastError(error);
    }
    return ok;
}
