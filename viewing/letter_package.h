#pragma once
// Letter packages (cabinet files) read with the system's cabinet library: every member is written
// under its base name only into a folder made for the one package, so no member name can reach
// outside it or open a device.
#include <string>
#include <vector>

struct LetterPackageContents {
    bool ok = false;
    std::string folder;                // the package's own folder, with its trailing "\"
    std::vector<std::string> files;    // the names written, in the package's order
    std::vector<std::string> refused;  // member names that were not written (no safe file name)
    std::string error;                 // when not ok: what went wrong, for the user
};

// Makes a new, empty folder in `parent` named `stem`, else `stem` with "[2]", "[3]" and so on;
// the path with its trailing "\", or "" when none could be made.
std::string CreateFreshFolder(const std::string& parent, const std::string& stem);

// Unpacks the package into a fresh folder under `parent` (the package itself is never changed).
// A damaged package or one that is no cabinet gives ok false with `error` set, and its folder
// removed again.
LetterPackageContents UnpackLetterPackage(const std::string& packagePath, const std::string& parent);
