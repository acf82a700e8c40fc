#pragma once
// Letter packages (cabinet files) unpacked with the system's cabinet library into one folder.
// Only plain file names are written there: a member named with a folder, a drive, "..", ":" or
// a device is skipped, and the limits below stop a package from filling the disk.
#include <string>
#include <vector>

struct PackageLimits {
    size_t maxMembers = 2000;
    unsigned long long maxMemberBytes = 64ull << 20;
    unsigned long long maxTotalBytes = 256ull << 20;
};

struct PackageUnpacking {
    bool opened = false;                // the file was a cabinet the library could read
    std::vector<std::string> written;   // the member names written into the folder
    std::vector<std::string> skipped;   // members refused by name or size
    bool stopped = false;               // a limit ended the unpacking early
};

// Unpacks `package` into `folder` (which must exist, with or without its trailing "\").
PackageUnpacking UnpackPackageInto(const std::string& package, const std::string& folder,
                                     const PackageLimits& limits = {});

// Every file of the folder loses its attributes and is deleted; sub-folders are left.
void EmptyUnpackFolder(const std::string& folder);
