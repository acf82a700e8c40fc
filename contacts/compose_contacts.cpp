#include "contacts/compose_contacts.h"

#include "base/paths.h"
#include "base/settings.h"

int SenderHasPhoto = 0;

bool ShowComposePhoto(HWND box, const std::string& photoPath) {
    if (Settings.Options.DoNotShowPhoto) return false;
    // Only the default picture is drawn for now; a contact's photo is drawn by the photo box
    // that comes with the address book window.
    if (!box || !photoPath.empty()) return true;
    if (HBITMAP picture = LoadBitmapA(AppInstance, "DOG-ICO_BMP")) {
        HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
            SendMessageA(box, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
        if (old && old != picture) DeleteObject(old);
    }
    return true;
}
