/*
 * Puts contact photos into the address book's and the compose window's boxes. The choice of file
 * is left to photo_choice.h, which gets the folder, the options and a file check from here; this
 * code then acts on the controls. ContactPhoto.SenderHasPhoto must be set before ShowComposePhoto
 * runs, since it decides between photoPath and the default photo.
 */
#include "contacts/contact_photos.h"

#include "base/files.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/settings.h"
#include "contacts/photo_choice.h"
#include "toolkit/message_box.h"
#include "toolkit/picture_box.h"

ContactPhotoState ContactPhoto;

namespace {
constexpr int kAddressBookPhotoBox = 3123;

bool Exists(const std::string& path) { return FileExists(path); }
}  // namespace

// False also covers a picture that could not be measured. A 90 x 90 picture passes without a
// message, 91 x 40 warns.
bool WarnAboutPhotoSize(HWND owner, const std::string& path) {
    std::string width, height;
    if (!MeasurePicture(path, width, height) || !PhotoTooLarge(width, height)) return false;
    ShowMessage(PhotoSizeWarning(width, height), MB_ICONINFORMATION, ProgramTitle, owner);
    return true;
}

void ShowAddressBookPhoto(HWND addressBookWindow, const std::string& photoFile) {
    const std::string picture = AddressBookPhotoPicture(photoFile, AppPaths.PhotoFolder, Exists);
    // Leaving here keeps the picture the box already has.
    if (picture.empty()) return;
    WarnAboutPhotoSize(addressBookWindow, picture);
    SetPictureBoxFile(GetDlgItem(addressBookWindow, kAddressBookPhotoBox), picture);
}

bool ShowComposePhoto(HWND composeWindow, const std::string& photoPath) {
    const ComposePhotoChoice choice = ChooseComposePhoto(Settings.Options.DoNotShowPhoto != 0,
                                                         ContactPhoto.SenderHasPhoto, photoPath, AppPaths.PhotoFolder);
    HWND photoBox = GetDlgItem(composeWindow, ComposePhotoBoxId);
    HWND pictureBox = GetDlgItem(composeWindow, ComposePictureBoxId);
    switch (choice.Action) {
    case ComposePhotoAction::ShowPictureBox:
        ShowWindow(photoBox, SW_HIDE);
        ShowWindow(pictureBox, SW_SHOW);
        return false;
    case ComposePhotoAction::ShowPhoto:
        ShowWindow(pictureBox, SW_HIDE);
        SetPictureBoxFile(photoBox, choice.Picture);
        ShowWindow(photoBox, SW_SHOW);
        return true;
    case ComposePhotoAction::Nothing:
        break;
    }
    return true;
}
