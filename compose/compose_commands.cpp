#include "compose/compose_commands.h"

#include "compose/compose_form.h"

// These commands are still to come; until then each does nothing, apart from the editor size
// flag that the window's close keys read.
void EnlargeEditor(HWND dlg) { ComposeOf(dlg).EditorEnlarged = 1; }
void RestoreEditorSize(HWND dlg) { ComposeOf(dlg).EditorEnlarged = 0; }
