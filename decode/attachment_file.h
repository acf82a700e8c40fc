#pragma once
// Saving a part of a received message as a file: the name a message gives is reduced to a plain,
// harmless file name inside the target folder, and an existing file is never replaced (the new
// one gets a number). No window code: files are made with the C runtime, which takes the
// program's code page on Windows and plain bytes elsewhere.
#include <string>
#include <string_view>

// The name that stands in for a missing or unusable one.
extern const char* const FixedAttachmentName;  // "unknown.dat"

// A file name made from one that a message gives: only the text after the last "\" or "/";
// control bytes dropped; ":", "<", ">", "|", "?", "*" and '"' made "_"; blanks trimmed and
// trailing dots and blanks stripped; device names (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$,
// CONOUT$, with or without an extension) get a leading "_"; cut to `maxLength` bytes keeping a
// short extension. What is then empty (".", ".." included) becomes FixedAttachmentName.
std::string MakeAttachmentFileName(std::string_view name, size_t maxLength = 120);

// folder + separator + name ("\" on Windows, "/" elsewhere; none added after a trailing one).
std::string JoinPath(const std::string& folder, const std::string& name);

// The longest name that still leaves a full path below the Windows limit of 259 characters,
// with room for a number or "[n]" suffix; 0 when the folder alone is too long.
size_t MaxNameLengthIn(const std::string& folder);

enum class CreateResult { Created, Exists, Failed };

// Makes new files; tests and the fuzz targets replace it.
struct FileCreator {
    virtual ~FileCreator() = default;
    // Creates `path` only when no file of that name exists, writes `bytes` and closes it; a file
    // that cannot be written whole is removed again.
    virtual CreateResult CreateNew(const std::string& path, std::string_view bytes) = 0;
};

// The creator that writes to disk.
FileCreator& DiskFileCreator();

// Saves `bytes` in `folder` under `name` (already a plain file name) or, when that name is
// taken, under the first free numbered form: the number goes before the last "." ("a.pdf",
// "a1.pdf", "a2.pdf"...), or at the end of a name without one. `savedName` receives the name
// used. Returns Created, or Failed when no file could be made (never Exists).
CreateResult SaveWithoutReplacing(FileCreator& creator, const std::string& folder, const std::string& name,
                                  std::string_view bytes, std::string& savedName);
