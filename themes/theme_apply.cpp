#include "themes/theme_apply.h"

static ComposeThemeHooks composeHooks;
void SetComposeThemeHooks(const ComposeThemeHooks& hooks) { composeHooks = hooks; }

int ApplyTheme(const std::string&) { return 0; }
int SaveTheme() { return 1; }
