#pragma once
// A full disk for the tests: every file write of WriteAllBytes (the safe writer, the message
// files) goes through it while it lives.
#include <windows.h>
#include <atomic>
#include "base/safe_write.h"

namespace testing_support {

// Plays a disk with `room` bytes free. A write that fits takes its bytes from the room. One that
// does not takes what fits and reports success with no error, as Wine does on a full disk; the
// next write of the same thread then fails with `laterError`, or, when that is 0, reports
// success with nothing taken. The room a write cut short took is given back, as the file it
// went to is removed; so which files fit does not hang on the order of the writing threads.
class FullDisk {
public:
    explicit FullDisk(size_t room = 0, DWORD laterError = ERROR_DISK_FULL) : room_(room), laterError_(laterError) {
        SetFileWriteCall([this](void* file, const char* data, unsigned long size, unsigned long& written) {
            written = 0;
            static thread_local bool cutShort = false;
            if (cutShort) {
                cutShort = false;
                if (!laterError_) return true;
                SetLastError(laterError_);
                return false;
            }
            size_t room = room_.load();
            while (room >= size && !room_.compare_exchange_weak(room, room - size)) {
            }
            const bool fits = room >= size;
            cutShort = !fits;
            DWORD wrote = 0;
            const bool ok = WriteFile(file, data, fits ? size : static_cast<DWORD>(room), &wrote, nullptr) != 0;
            written = wrote;
            if (ok) SetLastError(0);
            return ok;
        });
    }
    ~FullDisk() { SetFileWriteCall(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    std::atomic<size_t> room_;
    DWORD laterError_;
};

}  // namespace testing_support
