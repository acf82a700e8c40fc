#pragma once
// The names a web-page folder gives the files its page names. Pure: which files exist is asked
// through a callback, the copying is the caller's.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The last element of a path ("\", "/" and ":" all end a folder or drive), trailing dots and
// blanks dropped; "" when nothing usable is left or it is a device name (CON, NUL, COM1, ...),
// so that a name taken from the settings always stays inside the folder it is put in.
std::string WebFolderBareName(std::string_view path);

class WebFolderNames {
public:
    // folder: the web folder, a trailing backslash added when missing.
    explicit WebFolderNames(std::string folder);
    const std::string& Folder() const { return folder_; }

    // True when the file lies in the folder itself: it is used where it is, never copied.
    bool InFolder(std::string_view source) const;
    // Files already in the folder keep their names; no other file takes them.
    void Reserve(const std::vector<std::string>& sources);
    // The name for the source: the one it got before; its own name when it lies in the folder;
    // else its bare name, or "name-2.ext", "name-3.ext", ... (the first that no other source has
    // and `exists` says is free) when another source of the page has it. "" for a path without
    // a usable name.
    std::string NameFor(const std::string& source, const std::function<bool(const std::string& path)>& exists);

private:
    std::string folder_;
    std::map<std::string, std::string> bySource_;  // lower-case source -> name
    std::map<std::string, std::string> byName_;    // lower-case name -> lower-case source
};
