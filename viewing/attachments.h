#pragma once
// Opening an attachment chosen in a viewer's list, by its kind: pictures and media in the file
// picker or the picture viewer, attached messages in their own window, web archives and letter
// packages in the browser view, anything else in Explorer on the Attached folder.
#include <windows.h>
#include <string>

// The preview window's list: the message's attachments saved into the Attached folder again
// (unless the listing saved the one uuencoded file itself) and the chosen one opened.
void OpenAttachment(HWND owner, const std::string& name);

// Tests that only need to see the choice set this; null opens the attachment.
void SetAttachmentStandIn(void (*standIn)(HWND owner, const std::string& name));

// The attached-message window's list: the same roads on the attached message (the working copy),
// unpacked only when the chosen file is not in the Attached folder yet; letter packages are
// files like any other, an attached message in it is explored, pictures go straight to the
// picture viewer.
void OpenAttachedPart(HWND window, const std::string& name);

// A letter package (.omf, .imf) opened from elsewhere, as the lists open theirs: unpacked with the
// system's cabinet library into a fresh folder under the Attached folder, its pages made safe;
// the path of its first page, or "" when it has none (a damaged package is reported over the
// owner).
std::string UnpackLetterPackagePage(HWND owner, const std::string& package);
