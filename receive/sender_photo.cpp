/*
 * Finds a sender's photo through the address book and puts it into the main window's photo box.
 * ShowSenderPhoto and SenderPhotoFile share one lookup, which scans the address book file from
 * disk on each call with a usable address and leaves the matching record in CurrentAddressRecord.
 * A reset goes through PhotoResetRequest, which is cleared only once the default photo has been
 * put up.
 */
#include "receive/sender_photo.h"
#include "base/main_window_state.h"
#include <windows.h>
#include "contacts/default_photo.h"
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "contacts/contact_photos.h"
#include "contacts/photo_choice.h"
#include "toolkit/dialog.h"
#include "toolkit/picture_box.h"
#include "base/files.h"
#include "base/safe_write.h"

SenderPhotoState SenderPhoto;

namespace {

void SetPhotoBoxPicture(const std::string& path) {
    HWND box = MainWindow ? GetDlgItem(MainWindow, MainId::PhotoBox) : nullptr;
    if (box) SetPictureBoxFile(box, path);
}

bool Exists(const std::string& path) { return FileExists(path); }

// Looks the sender up in the address book file AppPaths.AddressBookPath names (only that file: the
// lookups that found the sender point it there) and picks the picture; writes the default photo
// when it is the one to show and has gone.
SenderPhotoChoice LookUpSenderPhoto(const std::string& address) {
    const std::string key = AddressKey(CleanPhotoText(address));
    std::string bytes;
    bool found = false;
    // An empty key skips the file read and counts as not found, so a record with a blank address
    // cannot match it.
    if (!key.empty() && ReadWholeFile(AppPaths.AddressBookPath, bytes)) {
        const size_t count = AddressRecordCount(bytes.size());
        for (size_t n = 1; n <= count && !found; ++n) {
            // Records count from 1 but lie from offset 0: record 3 starts at 2 *
            // AddressRecordSize.
            AddressRecord record = AddressRecordFromBytes(bytes.data() + (n - 1) * AddressRecordSize);
            if (AddressKey(AddressFieldText(record.ToAddress)) != key) continue;
            CurrentAddressRecord = record;
            found = true;
        }
    }
    // Without a match CurrentAddressRecord may still hold an earlier sender, so its photo field is
    // read only when found.
    const std::string photo = found ? std::string(CurrentAddressRecord.PhotoFile, sizeof CurrentAddressRecord.PhotoFile) : "";
    SenderPhotoChoice choice =
        ChooseSenderPhoto(found, photo, AppPaths.PhotoFolder, AppPaths.NoPhotoPicturePath, Exists);
    if (choice.WriteDefault) WriteDefaultPhoto();
    return choice;
}

}  // namespace

void ResetSenderPhoto() {
    if (!SenderPhoto.PhotoResetRequest || Settings.Options.DoNotShowPhoto) return;
    SetPhotoBoxPicture(AppPaths.NoPhotoPicturePath);
    SenderPhoto.PhotoResetRequest = 0;
}

// Not a pure query: the lookup can replace CurrentAddressRecord and write the default photo, even
// with DoNotShowPhoto on.
std::string SenderPhotoFile(const std::string& address) { return LookUpSenderPhoto(address).Picture; }

void ShowSenderPhoto(const std::string& address) {
    if (CleanPhotoText(address).empty()) {
        SenderPhoto.PhotoResetRequest = 1;
        ResetSenderPhoto();
        return;
    }
    if (Settings.Options.DoNotShowPhoto) return;
    const SenderPhotoChoice choice = LookUpSenderPhoto(address);
    ContactPhoto.SenderHasPhoto = choice.OwnPhoto ? 1 : 0;
    // SenderPhotoPath keeps its former value when there is no own photo, so SenderHasPhoto must be
    // tested first.
    if (choice.OwnPhoto) ContactPhoto.SenderPhotoPath = choice.Picture;
    WarnAboutPhotoSize(MainWindow, choice.Picture);
    SetPhotoBoxPicture(choice.Picture);
}

void ShowPhotoBox() {
    if (!MainWindow) return;
    const int id = Settings.Options.DoNotShowPhoto ? MainId::DogPicture : MainId::PhotoBox;
    ShowWindow(GetDlgItem(MainWindow, id), SW_SHOW);
}
