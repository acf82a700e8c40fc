#pragma once
// Text work of loading a letter, apart from any window: which files are refused or unpacked,
// the merge of the text already written into a letter page at "YOUR TEXT HERE", and the
// clean-up of a page unpacked from a letter package.
#include <string>
#include <string_view>
#include <vector>

// A path ending (in any case) in ".exe", ".com", ".bat", ".zip" or ".pif": never read.
bool IsRefusedLetterFile(std::string_view path);
// A cabinet package by its ending: ".cab", ".imf", ".omf", ".imn", ".imi", ".imw".
bool IsLetterPackage(std::string_view path);
// A package of pictures rather than a page (its path holds ".imw", ".cab", ".imn" or ".imi"):
// unpacked, then its pictures offered.
bool IsPicturePackage(std::string_view path);
// The page a page package holds: its file name lower-cased with "htm" for its last three letters.
std::string PackagePageName(std::string_view packageFileName);
// A member name a package may write: a plain file name, no folder, drive, "..", ":" or device.
bool IsSafeMemberName(std::string_view name);

// The editor's text as merged: trimmed of blanks, with CR LF at its end when not empty.
std::string LetterWorkingCopy(std::string_view editorText);
// Whether the text, after trimming blanks, CR, LF and tabs, is empty.
bool IsBlankLetterText(std::string_view text);
// Writes the last "YOUR TEXT HERE" (found in any case) in upper case; false when there is none.
bool UpperLastTextMarker(std::string& text);
// The quotation border colour: the six characters after the page's first " COLOR:#" (or
// " COLOR :#", " COLOR : #", " COLOR: #") after "<BODY", in any case; else "0000FF".
std::string QuoteBorderColour(std::string_view page);
// The page with the working copy merged in: its quotation markers made a dotted block quote,
// the marker appended to a reply that had none, and the result put in place of the page's
// "YOUR TEXT HERE..." (or, when it has none, its "YOUR TEXT HERE"). A blank working copy
// leaves the page as it is.
std::string MergeIntoLetterPage(std::string page, std::string working, bool isNewMessage);

// A page unpacked from a package, cleaned of the other program's attributes and ids, its
// references made bare file names and its text cell made the text region. `reports` receives
// the messages about references that cannot be files.
std::string CleanPackagePage(std::string page, std::vector<std::string>* reports = nullptr);
