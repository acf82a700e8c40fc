/*
 * Picks a name inside one web folder for each source file, steering clear of names already given.
 * Two maps with lower-case keys work together: bySource_ leads from a source path to its name,
 * byName_ from a name to the source holding it. Reserve has to run before NameFor, so that files
 * already in the folder claim their names ahead of outside files with the same ones.
 */
#include "cards/wizard_web_folder.h"

#include <array>

#include "text/text_util.h"

namespace {

// Windows reserves these names whatever the ending, so the part before the first dot decides:
// "COM1.jpg" matches, "com10.jpg" does not.
bool IsDeviceName(std::string_view name) {
    const std::string stem = ansi::Lower(name.substr(0, name.find('.')));
    static constexpr std::array<std::string_view, 4> plain = {"con", "prn", "aux", "nul"};
    for (std::string_view d : plain)
        if (stem == d) return true;
    return stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) && stem[3] >= '0' &&
           stem[3] <= '9';
}

}  // namespace

// Trailing dots and blanks go because Windows drops them from file names. An empty result means
// the path offers no usable name.
std::string WebFolderBareName(std::string_view path) {
    const size_t cut = path.find_last_of("\\/:");
    std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    if (name.empty() || IsDeviceName(name)) return "";
    return name;
}

WebFolderNames::WebFolderNames(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty() || folder_.back() != '\\') folder_ += '\\';
}

bool WebFolderNames::InFolder(std::string_view source) const {
    const std::string name = WebFolderBareName(source);
    // Only files directly in the folder match: for "C:\web\sub\a.jpg" the rebuilt path is
    // "C:\web\a.jpg", which differs.
    return !name.empty() && ansi::EqualsNoCase(source, folder_ + name);
}

void WebFolderNames::Reserve(const std::vector<std::string>& sources) {
    for (const std::string& s : sources) {
        if (!InFolder(s)) continue;
        const std::string name = WebFolderBareName(s);
        bySource_[ansi::Lower(s)] = name;
        byName_[ansi::Lower(name)] = ansi::Lower(s);
    }
}

std::string WebFolderNames::NameFor(const std::string& source,
                                    const std::function<bool(const std::string& path)>& exists) {
    const std::string key = ansi::Lower(source);
    if (auto it = bySource_.find(key); it != bySource_.end()) return it->second;
    const std::string bare = WebFolderBareName(source);
    if (bare.empty()) return "";
    std::string name = bare;
    if (!InFolder(source) && byName_.count(ansi::Lower(name))) {
        const size_t dot = bare.rfind('.');
        const std::string stem = dot == std::string::npos ? bare : bare.substr(0, dot);
        const std::string ending = dot == std::string::npos ? "" : bare.substr(dot);
        for (int n = 2;; ++n) {
            // With "cat.jpg" taken the first try is "cat-2.jpg". A candidate must be free in
            // byName_ and, when `exists` is set, absent from the folder.
            name = stem + "-" + std::to_string(n) + ending;
            if (!byName_.count(ansi::Lower(name)) && !(exists && exists(folder_ + name))) break;
        }
    }
    bySource_[key] = name;
    byName_[ansi::Lower(name)] = key;
    return name;
}
