#include "themes/theme_upgrade.h"

// Nothing to convert yet: the theme store fills this in with its own formats.
void UpgradeThemeFile() {}
