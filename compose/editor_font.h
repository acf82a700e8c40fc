#pragma once
// The font of the compose window's editors.
#include <windows.h>

// The font from the editor font settings (EditorFace, EditorSize in points at the screen's
// resolution, EditorBold, EditorItalic); the caller deletes it.
HFONT CreateEditorFont();
