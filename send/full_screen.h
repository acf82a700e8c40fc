#pragma once
// The full-screen pop-up of a message: the sender's prepared block, its open button, the hidden
// division that holds it, and the script that shows it in a pop-up over the whole screen. Pure
// text work from plain values; builds natively.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "send/page_movement.h"

// The [FullScreen] settings the page is made from, under their key names.
struct FullScreenLook {
    std::string FSFace;
    int FSSize = 0, FSItalic = 0, FSBold = 0;
    uint32_t FSColor = 0, FSBackgroundColor = 0;
    std::string FSButtonFace;
    int FSButtonSize = 0, FSButtonItalic = 0, FSButtonBold = 0;
    uint32_t FSButtonTextColor = 0, FSButtonColor = 0;
    std::string FSStationery, FSOpenText, FSOpenLeftOrRight, FSOpenFromLeft, FSOpenFromLeftPerc, FSOpenTopOrBottom,
        FSOpenFromTop, FSOpenFromTopPerc, FSCloseText, FSCLOSELeftOrRight, FSCLOSEFromLeft, FSCLOSEFromLeftPerc,
        FSCLOSETopOrBottom, FSCLOSEFromTop, FSCLOSEFromTopPerc;
};

// The same fields of any settings struct that has them.
template <class Keys>
FullScreenLook FullScreenLookOf(const Keys& k) {
    auto colour = [](auto c) { return static_cast<uint32_t>(c); };
    return {.FSFace = k.FSFace, .FSSize = k.FSSize, .FSItalic = k.FSItalic, .FSBold = k.FSBold,
            .FSColor = colour(k.FSColor), .FSBackgroundColor = colour(k.FSBackgroundColor),
            .FSButtonFace = k.FSButtonFace, .FSButtonSize = k.FSButtonSize, .FSButtonItalic = k.FSButtonItalic,
            .FSButtonBold = k.FSButtonBold, .FSButtonTextColor = colour(k.FSButtonTextColor),
            .FSButtonColor = colour(k.FSButtonColor), .FSStationery = k.FSStationery, .FSOpenText = k.FSOpenText,
            .FSOpenLeftOrRight = k.FSOpenLeftOrRight, .FSOpenFromLeft = k.FSOpenFromLeft,
            .FSOpenFromLeftPerc = k.FSOpenFromLeftPerc, .FSOpenTopOrBottom = k.FSOpenTopOrBottom,
            .FSOpenFromTop = k.FSOpenFromTop, .FSOpenFromTopPerc = k.FSOpenFromTopPerc, .FSCloseText = k.FSCloseText,
            .FSCLOSELeftOrRight = k.FSCLOSELeftOrRight, .FSCLOSEFromLeft = k.FSCLOSEFromLeft,
            .FSCLOSEFromLeftPerc = k.FSCLOSEFromLeftPerc, .FSCLOSETopOrBottom = k.FSCLOSETopOrBottom,
            .FSCLOSEFromTop = k.FSCLOSEFromTop, .FSCLOSEFromTopPerc = k.FSCLOSEFromTopPerc};
}

// The values an empty open-button place and empty captions take; they are kept in the settings.
// The close button's place has none.
template <class Keys>
void FillFullScreenDefaults(Keys& k) {
    for (auto [field, value] : {std::pair{&k.FSOpenLeftOrRight, "left"}, {&k.FSOpenTopOrBottom, "top"},
                                {&k.FSOpenFromLeft, "0"}, {&k.FSOpenFromTop, "0"}, {&k.FSOpenFromLeftPerc, "%"},
                                {&k.FSOpenFromTopPerc, "%"}, {&k.FSOpenText, "Open"}, {&k.FSCloseText, "Close"}})
        if (field->empty()) *field = value;
}

// Takes the first "[startfsbody]" ... "[endfsbody]" block out of the text (with a CR LF just
// before it) and gives its content, trimmed of line breaks, blanks and double quotes; false, and
// the text unchanged, without both markers.
bool TakeFullScreenBlock(std::string& text, std::string& block);

// The pop-up style element and the script that takes the base address away, for the head.
std::vector<std::string> FullScreenHeadLines();
// The open button and the start of the main division, lines ending in CR LF.
std::string FullScreenOpening(const FullScreenLook& look);
// The end of the main division and the hidden division with the block (its line breaks already
// made "<br />").
std::string FullScreenClosing(const std::string& escapedBlock);
// The hidden pop-up background, the close button and the script that builds and shows the pop-up
// and moves its background and tables; `block` is the content as taken out of the text.
std::string FullScreenScript(const FullScreenLook& look, const std::string& block, const TableBackgrounds& tables,
                             const BackgroundMovement& movement);
