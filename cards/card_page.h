#pragma once
// The greeting card as a page (gcard.htm): the full page, or the card maker's preview at two
// thirds of the size. Pure: settings in, page text out.
#include <functional>
#include <string>
#include <vector>

#include "cards/card_file.h"

struct CardPageRequest {
    bool Full = true;  // false: the reduced preview
    std::function<bool(const std::string&)> FileExists;
};

struct CardPage {
    std::string Html;                  // lines ended by CR LF
    std::vector<std::string> Notices;  // "File {path} not found." for each file left out
};

// What the card says is data: texts are escaped, colours, numbers and style words that are not
// what they should be are left out or replaced by their defaults, so a card never adds markup.
// Empty Play button colour texts in `card` become "000000" and "FFFFFF".
CardPage BuildCardPage(CardSettingsValues& card, const CardPageRequest& request);

// The fixed page the card maker shows when it opens.
std::string CardIntroPage();
