#pragma once

// Brings the theme files of earlier versions into the current form; the last step of the data
// file upgrade at start-up.
void UpgradeThemeFile();
