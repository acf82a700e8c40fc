#pragma once
// The picker's listing of a folder on disk with its Speed-Read database omail.db, a hidden file
// in the listed folder that keeps what was measured while the folder has not changed.
#include <string>
#include <vector>

#include "accessories/picker_files.h"

// Lists the folder's plain files (no folders, hidden or system files) that the filter takes, in
// name order without regard to case, with their picture sizes and KB texts. A valid omail.db is
// read and left as it is (no picture opened); a stale one is deleted and made anew. om.db, the
// earlier database, is deleted. A folder that does not exist becomes fallbackFolder; `folder`
// comes back with its trailing backslash. When omail.db cannot be written the files are listed
// all the same, measured.
std::vector<PickerEntry> BuildSpeedReadFile(std::string& folder, const std::string& filter,
                                            const std::string& fallbackFolder);

// The pictures the listings of this process have opened to measure them (for tests and
// benchmarks: a listing from a valid omail.db opens none).
unsigned long SpeedReadPicturesOpened();

// The size in bytes of the file at the path (the low 32 bits), 0 when there is none.
unsigned long FileSizeOf(const std::string& path);

// Writes the built-in player picture (210 x 50, behind the sound page) over RecPicturePath.
void WriteRecPicture();
