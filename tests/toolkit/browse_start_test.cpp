// Keeping the folder browser's start folder while the browser settles, and letting go of it at
// the user's first action.
#include "toolkit/browse_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BrowseStart, OnlyAFolderNeitherTheStartNorAboveItIsTheUsersChoice) {
    const std::string start = "C:\\Mail\\OM_Data\\Attached";
    const struct {
        const char* selected;
        bool users;
    } cases[] = {
        {"", false},                                // nothing, the root, a folder without a path
        {"C:\\Mail\\OM_Data\\Attached", false},     // the start
        {"c:\\mail\\om_data\\attached\\", false},   // the start, other case, trailing backslash
        {"C:\\Mail\\OM_Data", false},               // above
        {"C:\\Mail", false},
        {"C:\\", false},                            // the drive
        {"C:\\Mail\\OM_Data\\Attached\\Old", true},  // below
        {"C:\\Mail\\OM_Data\\Attach", true},         // a sibling that starts the same
        {"C:\\Mail\\OM_Dat", true},
        {"D:\\", true},
        {"C:\\Other", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectionIsUsers(c.selected, start), c.users) << c.selected;
}

// What happens in the browser, in order; each check says whether it puts the start back.
TEST(BrowseStart, TheStartIsPutBackUntilTheUserActsOrTheChecksRunOut) {
    enum Event { Check, Input, OwnSelection, Selection, UserSelection };
    const struct {
        const char* what;
        std::vector<Event> events;
        std::vector<bool> putBack;  // at each Check
    } cases[] = {
        {"left alone: six checks, then none", {Check, Check, Check, Check, Check, Check, Check, Check},
         {true, true, true, true, true, true, false, false}},
        {"a click stops the checks", {Check, Input, Check, Check}, {true, false, false}},
        {"input before the first check", {Input, Check}, {false}},
        {"the browser's own moves above the start are undone",
         {Selection, Check, Selection, Check}, {true, true}},
        {"the program's own selection of another folder is not the user's", {OwnSelection, Check}, {true}},
        {"a folder chosen (by the edit box or the keyboard) stops the checks", {Check, UserSelection, Check},
         {true, false}},
        {"stopped stays stopped", {UserSelection, Check, Selection, Check}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrowseStartKeeper keeper;
        keeper.StartFolder = "C:\\Mail\\Inbox";
        std::vector<bool> putBack;
        for (Event e : c.events) {
            switch (e) {
            case Check: putBack.push_back(TakeBrowseStartCheck(keeper)); break;
            case Input: NoteBrowseInput(keeper); break;
            case OwnSelection:
                keeper.Selecting = true;
                NoteBrowseSelection(keeper, "C:\\Other");
                keeper.Selecting = false;
                break;
            case Selection: NoteBrowseSelection(keeper, "C:\\Mail"); break;
            case UserSelection: NoteBrowseSelection(keeper, "C:\\Mail\\Sent"); break;
            }
        }
        EXPECT_EQ(putBack, c.putBack);
    }
}

}  // namespace
