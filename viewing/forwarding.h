#pragma once
// Forwarding the message of the preview window: as an attached .eml file or as the original page.
#include <windows.h>
#include <string>
#include <string_view>

// The forward chooser's controls.
constexpr int IdForwardAsAttachment = 5431, IdForwardAsOriginal = 5432, IdForwardCancel = 5433;

// "Forward as Attachment", "Forward as Original" or "Cancel", asked over `owner`: 1, 2, or 0 for a
// cancel; a choice is also kept as the ForwardSelection setting.
int ChooseForwardMode(HWND owner);

// Asks how to forward CurrentMessage, writes its file and opens the compose window over `owner`
// (the preview window) until it closes. 0 when it did nothing because the preview was busy, else 1
// (after a cancel or a refusal too).
int ForwardFromPreview(HWND owner);
// Tests of the preview window put a recorder here in place of the whole forward; null forwards.
void SetForwardingStandIn(void (*standIn)(HWND owner));

// The page a message without an HTML part is forwarded as: its text as the preview shows it, with
// numeric references made Windows-1252 bytes ("?" where there is none), HTML-escaped, cleaned like
// every page made from received mail, its lines in a text region of the page's body that starts
// with an empty line for the forwarder's own text.
std::string ForwardTextPage(std::string_view previewText);
