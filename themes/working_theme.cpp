#include "themes/working_theme.h"

void SaveWorkingTheme() {}
void SaveWorkingThemeAndSender() {}
void SaveThemeRollback() {}
void RestoreThemeRollback() {}
std::string MessageFontDescription() { return {}; }
void RefreshComposeThemeFields() {}
