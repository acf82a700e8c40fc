#include "receive/sender_photo.h"
#include "base/main_window_state.h"
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include "contacts/default_photo.h"
#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "contacts/address_book.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "base/safe_write.h"

SenderPhotoState SenderPhoto;

namespace {


void SetPhotoBoxPicture(const std::string& path) {
    HWND box = MainWindow ? GetDlgItem(MainWindow, MainId::PhotoBox) : nullptr;
    if (!box) return;
    std::string url = path.substr(0, 260);
    LVBKIMAGEA image{};
    image.ulFlags = LVBKIF_SOURCE_URL;
    image.pszImage = url.data();
    image.cchImageMax = static_cast<UINT>(url.size());
    SendMessageA(box, LVM_SETBKIMAGEA, 0, reinterpret_cast<LPARAM>(&image));
}

// Blanks off both ends, a NUL counting as a blank.
std::string Trimmed(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return ansi::Trim(text);
}

}  // namespace

void ResetSenderPhoto() {
    if (!SenderPhoto.PhotoResetRequest || Settings.Options.DoNotShowPhoto) return;
    SetPhotoBoxPicture(AppPaths.NoPhotoPicturePath);
    SenderPhoto.PhotoResetRequest = 0;
}

std::string SenderPhotoFile(const std::string& address) {
    const std::string key = AddressKey(Trimmed(address));
    std::string bytes;
    std::string photo;
    // Only the file AddressBookPath names: the lookups that found the sender point it there.
    if (!key.empty() && ReadWholeFile(AppPaths.AddressBookPath, bytes)) {
        const size_t count = AddressRecordCount(bytes.size());
        for (size_t n = 1; n <= count; ++n) {
            AddressRecord record = AddressRecordFromBytes(bytes.data() + (n - 1) * AddressRecordSize);
            if (AddressKey(AddressFieldText(record.ToAddress)) != key) continue;
            CurrentAddressRecord = record;
            photo = Trimmed(std::string(record.PhotoFile, sizeof record.PhotoFile));
            break;
        }
    }
    if (!photo.empty() && photo != "No Photo" && FileExists(AppPaths.PhotoFolder + photo)) return AppPaths.PhotoFolder + photo;
    if (!FileExists(AppPaths.NoPhotoPicturePath)) WriteDefaultPhoto();
    return AppPaths.NoPhotoPicturePath;
}

void ShowSenderPhoto(const std::string& address) {
    if (Trimmed(address).empty()) {
        SenderPhoto.PhotoResetRequest = 1;
        ResetSenderPhoto();
        return;
    }
    if (Settings.Options.DoNotShowPhoto) return;
    SetPhotoBoxPicture(SenderPhotoFile(address));
}
