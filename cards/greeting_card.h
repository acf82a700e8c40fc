#pragma once
// The greeting card in memory and its file on disk (om_gcard.ini, or a saved ".omc" card).
#include <string>

#include "cards/card_file.h"
#include "cards/card_page.h"

// The card being made or shown; it starts empty.
extern CardSettingsValues CardSettings;

// Loads the card file at `cardPath` into CardSettings. A missing om_gcard.ini is first written
// with the default lines; a missing ".omc" card leaves CardSettings as it was. False when no
// file could be read.
bool ReadCardFile(const std::string& cardPath);
// The working card, AppPaths.GreetingCardPath.
bool ReadCardFile();

// Writes CardSettings to `cardPath`, replacing the old file in one step; false when it could
// not be written (the old file is then untouched).
bool WriteCardFile(const std::string& cardPath);
bool WriteCardFile();

// Writes the working card file first, then the card's page at AppPaths.CardPagePath: the full
// page, or with `full` false the card maker's reduced preview. Each picture or sound left out as
// missing is reported in a message box. False when the working card or the page could not be
// written (the page is written even when the card could not be).
bool WriteCardPage(bool full);
// The card maker's introduction page at AppPaths.CardPagePath.
bool WriteCardIntroPage();
