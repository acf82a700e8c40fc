#pragma once
// Moving backgrounds and the pictures of "FIT_" tables: the list of tables gathered from the
// text, their hidden pictures, and the page script that puts the pictures on the tables and
// moves them and the stationery. Pure text work from plain values; builds natively.
#include <functional>
#include <string>
#include <vector>

// A table whose id begins with "FIT_". The id reads "FIT_", seven characters, a direction code
// ("NN" none, or the letters R, L, D, U) and the step in pixels.
constexpr size_t MaxTableIdLength = 255;  // the longest name a page script takes

struct TableBackground {
    std::string id;       // "FIT_" and letters, digits and "_" only: it is written into script
    std::string step;     // digits; "1" when the id gives none
    std::string picture;  // empty when none was named or the file is missing
};

struct TableBackgrounds {
    std::vector<TableBackground> entries;  // the page's picture i is entries[i - 1]
    bool textHasTables = false;            // some came from the message text itself
};

// The list, in this order: the quotation box's table "FIT_QUOTES_NN1" when `quotedStationery`
// is not empty (the builder passes it only when the file exists) and the text holds "[QUOTE]"
// and later "[UNQUOTE]"; the "FIT_" tables of the text; those of the full-screen block, one tag
// written over several lines. A picture is kept only when `fileExists` says so. One pass over
// each text.
TableBackgrounds TableBackgroundPictures(const std::string& text, const std::string& fullScreenBlock,
                                         const std::string& quotedStationery,
                                         const std::function<bool(const std::string&)>& fileExists);

// The hidden images that carry the pictures with the mail; empty for an empty list.
std::string HiddenTablePictures(const TableBackgrounds& tables);

// The drift of the theme's stationery.
struct BackgroundMovement {
    int moveHorizontal = 0, moveVertical = 0;  // 0 none; 1 left or up; 2 right or down
    bool stationery = false;                   // the theme's stationery exists
    long percentLeft = 0, percentTop = 0;      // nonzero: it starts at the right or bottom
    long width = 0, height = 0;                // the stationery picture's size
    bool Moves() const { return stationery && (moveHorizontal > 0 || moveVertical > 0); }
};

// The page script (lines ending in CR LF); empty when nothing moves and the list is empty.
std::string PageMovementScript(const BackgroundMovement& movement, const TableBackgrounds& tables);

// The movement of each table inside the full-screen pop-up, one line each.
std::vector<std::string> PopupTableMovementLines(const TableBackgrounds& tables);
