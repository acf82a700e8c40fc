/*
 * Picks a random line from the current tag-line file and records that file in the settings, but
 * only when it exists.
 */
#include "base/tag_lines.h"
#include "base/files.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "toolkit/tag_line.h"
#include <chrono>
#include <random>

std::string CurrentTagFile;

std::string PickRandomTagLine() {
    if (!FileExists(CurrentTagFile)) {
        CurrentTagFile.clear();
        return "";
    }
    std::string text;
    ReadWholeFile(CurrentTagFile, text);
    // Seeded once, at the first pick; later picks continue the same sequence.
    static std::mt19937_64 random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Settings.Name.YourTagFile = CurrentTagFile;
    return TagLineOf(text, random());
}
