#include "themes/theme_editor.h"

// The editor window is still to come; until then it closes at once, changing nothing.
ThemeEditorOutcome ShowThemeEditor(HWND, const ThemeEditorRequest&) { return {}; }
