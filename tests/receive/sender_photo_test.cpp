// The main window's photo box for a known sender: the record's photo of the address book in use,
// the default photo in place of a missing one, the size warning over the main window, and what is
// left for the compose window.
#include "receive/sender_photo.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "contacts/contact_photos.h"
#include "contacts/default_photo.h"
#include "support/box_answers.h"
#include "support/picture_files.h"
#include "support/stand_in_main_window.h"
#include "support/temp_folder.h"
#include "toolkit/picture_box.h"

namespace {

using testing_support::BitmapFileBytes;

std::string Record(const std::string& address, const std::string& photo) {
    AddressRecord r = NewAddressRecord();
    SetAddressField(r.ToAddress, address);
    SetAddressField(r.ToName, address.substr(0, address.find('@')));
    SetAddressField(r.PhotoFile, photo);
    return AddressRecordBytes(r);
}

class SenderPhotoBox : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        OleInitialize(nullptr);
        ProgramFolder = program_.Path();
        // The closing backslash is needed because file names are appended to the folder as they
        // are.
        AppPaths.PhotoFolder = program_.Folder("OM_Photos") + "\\";
        AppPaths.NoPhotoPicturePath = AppPaths.PhotoFolder + "om-no_photo.jpg";
        AppPaths.AddressBookPath = program_.Path() + "om-abook.dat";
        // Takes no path of its own, so AppPaths has to be filled in before this call.
        ASSERT_TRUE(WriteDefaultPhoto());
        // 90 x 90 is the size the box allows, so this picture brings no warning. The next one is
        // 100 x 80: too wide although its height would fit, which is enough for the warning.
        program_.Write("OM_Photos\\square.bmp", BitmapFileBytes(90, 90, RGB(0, 0, 200), RGB(255, 0, 0)));
        program_.Write("OM_Photos\\wide.bmp", BitmapFileBytes(100, 80, RGB(0, 160, 0), RGB(255, 0, 0)));
        // The records cover a photo that is too wide, one that fits, a file that is never written,
        // the words "No Photo" and an empty field. Bob is stored with a capital so that the lookup
        // has to ignore case.
        program_.Write("om-abook.dat", Record("ann@example.com", "wide.bmp") + Record("Bob@example.com", "square.bmp") +
                                           Record("cy@example.com", "gone.bmp") + Record("dee@example.com", "No Photo") +
                                           Record("fay@example.com", ""));
        program_.Write("om-abook2.dat", Record("eve@example.com", "square.bmp"));
        Settings.Options.DoNotShowPhoto = 0;
        // These globals outlive a test. A photo path left by an earlier one would show up in the
        // expected paths below.
        ContactPhoto = ContactPhotoState{};
        SenderPhoto = SenderPhotoState{};
        MainWindow = stand_in::OpenDialog("main");
        ASSERT_NE(MainWindow, nullptr);
        box_ = AddPictureBox(MainWindow, MainId::PhotoBox, 78, 354, 90, 90, 0);
    }
    void TearDown() override {
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
        // One test switches photos off, and the settings are shared with whatever runs next.
        Settings.Options.DoNotShowPhoto = 0;
    }
    std::string Photo(const std::string& name) const { return AppPaths.PhotoFolder + name; }

    TempFolder program_;
    HWND box_ = nullptr;
};

TEST_F(SenderPhotoBox, TheRecordsOwnPhotoOrTheDefaultIsShownAndLeftForTheComposeWindow) {
    const std::string wideWarning =
        "Picture Width is 100\r\nPicture Height is 80\r\n\r\nSorry... Decrease picture to 90 x 90 pixels, please.";
    // The rows build on each other and must keep their order. Bob's photo is found first, then
    // Ann's, and the five senders without a photo leave Ann's path where it is. The first address
    // also shows that blanks around it and upper case do not matter.
    const struct {
        const char* address;
        std::string shown;
        int hasPhoto;
        std::string photoPath;  // ContactPhoto.SenderPhotoPath afterwards: the own photo found last
        std::vector<std::string> warnings;
    } cases[] = {
        {" BOB@example.com ", Photo("square.bmp"), 1, Photo("square.bmp"), {}},
        {"ann@example.com", Photo("wide.bmp"), 1, Photo("wide.bmp"), {wideWarning}},
        {"cy@example.com", Photo("om-no_photo.jpg"), 0, Photo("wide.bmp"), {}},   // its photo has gone
        {"dee@example.com", Photo("om-no_photo.jpg"), 0, Photo("wide.bmp"), {}},  // "No Photo"
        {"fay@example.com", Photo("om-no_photo.jpg"), 0, Photo("wide.bmp"), {}},  // an empty field
        {"eve@example.com", Photo("om-no_photo.jpg"), 0, Photo("wide.bmp"), {}},  // only in another book
        {"nobody@example.com", Photo("om-no_photo.jpg"), 0, Photo("wide.bmp"), {}},
    };
    for (const auto& c : cases) {
        // A new collector for each row, so Texts() holds only the warnings of this one call.
        BoxAnswers boxes;
        ShowSenderPhoto(c.address);
        EXPECT_EQ(PictureBoxFile(box_), c.shown) << c.address;
        // The path alone does not tell whether this sender has a photo: for cy it is still Ann's
        // wide.bmp, and only the 0 here says that it is not his.
        EXPECT_EQ(ContactPhoto.SenderHasPhoto, c.hasPhoto) << c.address;
        EXPECT_EQ(ContactPhoto.SenderPhotoPath, c.photoPath) << c.address;
        EXPECT_EQ(boxes.Texts(), c.warnings) << c.address;
    }

    // A default photo that has gone is written again and shown.
    ASSERT_TRUE(DeleteFileA(AppPaths.NoPhotoPicturePath.c_str()));
    ShowSenderPhoto("cy@example.com");
    EXPECT_EQ(PictureBoxFile(box_), Photo("om-no_photo.jpg"));
    // The width shows that a picture was really loaded from the new file and not just its name
    // remembered.
    EXPECT_EQ(PictureBoxPictureSize(box_).cx, 90);

    // An empty address puts the default photo back after a sender's own.
    ShowSenderPhoto("bob@example.com");
    // Blanks alone count as an empty address.
    ShowSenderPhoto("   ");
    EXPECT_EQ(PictureBoxFile(box_), Photo("om-no_photo.jpg"));
}

TEST_F(SenderPhotoBox, WithPhotosOffNothingIsReadOrShown) {
    // Puts a known picture in the box while photos are still on, so that any change made
    // afterwards can be seen.
    ShowSenderPhoto("bob@example.com");
    ASSERT_EQ(PictureBoxFile(box_), Photo("square.bmp"));
    // With the file gone, a call that wrote the default photo again would give itself away.
    ASSERT_TRUE(DeleteFileA(AppPaths.NoPhotoPicturePath.c_str()));
    Settings.Options.DoNotShowPhoto = 1;
    // Marker values that none of the addresses below could produce. If they survive, neither the
    // record nor the state for the compose window was touched.
    AddressRecord before = NewAddressRecord();
    SetAddressField(before.ToAddress, "left@alone.example");
    CurrentAddressRecord = before;
    ContactPhoto = {1, "kept.jpg"};

    BoxAnswers boxes;
    // With photos on, these would show an own photo, fall back for a missing file, fall back for
    // an unknown sender and clear the box. None of the four may do anything now.
    for (const char* address : {"ann@example.com", "cy@example.com", "nobody@example.com", ""}) {
        ShowSenderPhoto(address);
        EXPECT_EQ(PictureBoxFile(box_), Photo("square.bmp")) << address;
    }
    EXPECT_EQ(std::memcmp(&CurrentAddressRecord, &before, sizeof before), 0) << "no record was read";
    EXPECT_EQ(ContactPhoto.SenderHasPhoto, 1);
    EXPECT_EQ(ContactPhoto.SenderPhotoPath, "kept.jpg");
    EXPECT_FALSE(testing_support::PathExists(AppPaths.NoPhotoPicturePath)) << "the default photo is not written";
    EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
