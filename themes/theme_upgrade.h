#pragma once

// Brings the theme files of earlier versions into the current form and makes sure the
// built-in themes and both scroll-bar files exist; the last step of the data file upgrade at
// start-up. A step that fails is reported and ends the upgrade; the steps done stay done.
void UpgradeThemeFile();
