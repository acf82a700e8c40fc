/*
 * Tells the browser's own selections from the user's and limits how often the start folder is put
 * back. UserActed is only ever set here, so one user action ends the checks for good.
 */
#include "toolkit/browse_start.h"

#include "text/text_util.h"

namespace {

// Dropping trailing backslashes turns "C:\" into "c:", so a drive root passes the separator test
// below like any other folder.
std::string Comparable(std::string_view path) {
    std::string p = ansi::Lower(path);
    while (!p.empty() && p.back() == '\\') p.pop_back();
    return p;
}

}  // namespace

bool SelectionIsUsers(std::string_view selectedPath, std::string_view startFolder) {
    const std::string selected = Comparable(selectedPath), start = Comparable(startFolder);
    if (selected.empty() || selected == start) return false;
    const bool above = start.size() > selected.size() && start.compare(0, selected.size(), selected) == 0 &&
                       start[selected.size()] == '\\';
    return !above;
}

void NoteBrowseInput(BrowseStartKeeper& keeper) { keeper.UserActed = true; }

void NoteBrowseSelection(BrowseStartKeeper& keeper, std::string_view selectedPath) {
    if (!keeper.Selecting && SelectionIsUsers(selectedPath, keeper.StartFolder)) keeper.UserActed = true;
}

bool TakeBrowseStartCheck(BrowseStartKeeper& keeper) {
    if (keeper.UserActed || keeper.Checks >= BrowseStartChecks) {
        keeper.Checks = BrowseStartChecks;
        return false;
    }
    ++keeper.Checks;
    return true;
}
