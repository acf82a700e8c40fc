#pragma once
// The compose window's preview in the browser view and its tool commands (theme editor, attach,
// outbox, send log, notes). The commands are declared with the others in compose_commands.h.
#include <windows.h>

// The browser view and the mailbox window come later in the program than the compose window:
// start-up installs them. The viewer shows the page CurrentFilePath names over the owner and
// returns 1 when its Send Now asked for the message to go; the opener runs the mailbox window on
// AppPaths.CurrentMailboxFolder over the owner. With none installed nothing is shown.
using ComposePreviewViewer = int (*)(HWND owner);
void SetComposePreviewViewer(ComposePreviewViewer viewer);
using ComposeMailboxOpener = void (*)(HWND owner);
void SetComposeMailboxOpener(ComposeMailboxOpener opener);
