#pragma once
// The benchmark process's own memory figures.
#include <windows.h>
#include <psapi.h>

// From kernel32 by name: the benchmarks link no psapi. Zeros when the call is missing.
inline PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    using Info = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
    auto info = reinterpret_cast<Info>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo")));
    if (!info || !info(GetCurrentProcess(), &counters, sizeof counters)) return PROCESS_MEMORY_COUNTERS{};
    return counters;
}
