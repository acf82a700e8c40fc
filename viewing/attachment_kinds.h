#pragma once
// What an attachment chosen in a viewer's list is, by its name: which road opens it, whether the
// picture viewer takes it, the name a kept copy gets when its own is taken, and the safe file
// name of a letter package member. Pure text work, no window and no disk.
#include <functional>
#include <string>
#include <string_view>

enum class AttachmentRoad {
    LetterPage,     // .omf, .imf: a letter package shown as a page, then kept
    LetterSound,    // .imw: a letter package with sound
    PackageFolder,  // .cab, .imn, .imi: unpacked and explored
    Message,        // .eml: an attached message
    WebArchive,     // .mht
    Viewer,         // a picture or media type, with a picture viewer program set
    Explore,        // anything else: Explorer on the Attached folder
};

// The viewer types of the preview's list and of the attached-message window's list.
extern const char* const ViewerTypes;
extern const char* const AttachedViewerTypes;

// True when a picture viewer is set and the name's extension (from its last "." on), in upper
// case and followed by ".", occurs in `types`.
bool IsViewerType(std::string_view name, std::string_view types, bool viewerProgramSet);

// The road of a chosen name. The attached-message window treats letter packages as any other
// file and has viewer types of its own.
AttachmentRoad RoadOfAttachment(std::string_view name, bool viewerProgramSet, bool inAttachedWindow);

// The name for a copy: the name itself while it is free, else "[2]", "[3]" and so on put before
// its first "." (at the end when it has none). "" when no number up to 9999 is free.
std::string FreeCopyName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// The file name a package member is written under: its base name (after the last "\", "/" or
// ":"), trimmed of blanks and trailing dots. "" (refused) for an empty name, "." or "..", a name
// holding a character no file name may hold, and a device name ("CON", "aux.txt", "NUL", "COM1",
// "LPT9.log" and the like, in any case).
std::string SafeMemberName(std::string_view member);

// A path as one argument of a command line: in double quotes.
std::string Quoted(const std::string& path);
