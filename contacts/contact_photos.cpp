#include "contacts/contact_photos.h"

#include "base/paths.h"
#include "base/files.h"
#include "text/text_util.h"
#include "toolkit/picture_box.h"

ContactPhotoState ContactPhoto;

void ShowAddressBookPhoto(HWND addressBookWindow, const std::string& photoFile) {
    std::string name = photoFile;
    for (char& c : name)
        if (c == '\0') c = ' ';
    name = ansi::Trim(name);
    if (name.empty()) return;
    if (name == "No Photo") name = "om-no_photo.jpg";
    std::string path = AppPaths.PhotoFolder + name;
    if (!FileExists(path)) path = AppPaths.PhotoFolder + "om-no_photo.jpg";
    if (FileExists(path)) SetPictureBoxFile(GetDlgItem(addressBookWindow, 3123), path);
}
