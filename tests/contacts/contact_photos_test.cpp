// The address book's photo box: a record's photo field shown from the photo folder, the default
// photo in place of a missing one, the size warning for a picture over 90 x 90, and the picture
// drawn from the corner and cut at the box.
#include "contacts/contact_photos.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/paths.h"
#include "contacts/default_photo.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "support/window_picture.h"
#include "toolkit/picture_box.h"

namespace {

using namespace std::string_literals;
using testing_support::BitmapFileBytes;

// The edge colour differs from all three fills. The pixel tests look for it in a picture's last
// column and last row, so they can tell a picture shown whole from one that was cut or stretched.
constexpr COLORREF kSquare = RGB(0, 0, 200), kWide = RGB(0, 160, 0), kTall = RGB(200, 200, 0), kEdge = RGB(255, 0, 0);

// The whole text is compared for equality, so the line breaks must be CR LF exactly as the box
// gives them.
std::string Warning(const char* width, const char* height) {
    return "Picture Width is "s + width + "\r\nPicture Height is " + height +
           "\r\n\r\nSorry... Decrease picture to 90 x 90 pixels, please.";
}

class AddressBookPhotoBox : public testdlg::DialogTest {
protected:
    // The paths are set before WriteDefaultPhoto is called, and everything lives in the temporary
    // folder, so the tests can delete the default photo there.
    void SetUp() override {
        DialogTest::SetUp();
        OleInitialize(nullptr);
        AppPaths.PhotoFolder = photos_.Path();
        AppPaths.NoPhotoPicturePath = photos_.Path() + "om-no_photo.jpg";
        ASSERT_TRUE(WriteDefaultPhoto());
        // The sizes sit around the limit: 90 x 90 is just allowed, 100 x 80 is too wide only, and
        // 90 x 91 is too tall by a single row.
        photos_.Write("square.bmp", BitmapFileBytes(90, 90, kSquare, kEdge));
        photos_.Write("wide.bmp", BitmapFileBytes(100, 80, kWide, kEdge));
        photos_.Write("tall.bmp", BitmapFileBytes(90, 91, kTall, kEdge));
        Open(200, 140);
        box_ = AddPictureBox(dlg, 3123, 10, 10, 90, 90, 0);
    }
    // A path that begins with the photo folder is cut down to the file name. Any other path is
    // returned whole, so a picture from a wrong place shows up in the failure text.
    std::string Shown() const {
        const std::string path = PictureBoxFile(box_);
        return path.rfind(photos_.Path(), 0) == 0 ? path.substr(photos_.Path().size()) : path;
    }
    TempFolder photos_;
    HWND box_ = nullptr;
};

TEST_F(AddressBookPhotoBox, ThePhotoFieldPicksThePictureAndALargeOneIsShownAfterTheWarning) {
    // The order of the rows matters, because all of them use the same box. The second "square.bmp"
    // replaces the default photo, so the blank rows after it can show that the picture was kept.
    const struct {
        std::string field;
        std::string shown;  // the file of the photo folder in the box afterwards
        std::vector<std::string> warnings;
    } cases[] = {
        {"square.bmp", "square.bmp", {}},
        {"wide.bmp", "wide.bmp", {Warning("100", "80")}},
        {"tall.bmp", "tall.bmp", {Warning("90", "91")}},
        {"gone.bmp", "om-no_photo.jpg", {}},
        {" square.bmp\0\0\0"s, "square.bmp", {}},
        {"No Photo", "om-no_photo.jpg", {}},
        {"square.bmp", "square.bmp", {}},
        {"   ", "square.bmp", {}},  // blank: the box keeps its picture
        {"\0\0"s, "square.bmp", {}},
    };
    for (const auto& c : cases) {
        BoxAnswers boxes;
        ShowAddressBookPhoto(dlg, c.field);
        EXPECT_EQ(Shown(), c.shown) << "[" << c.field << "]";
        EXPECT_EQ(boxes.Texts(), c.warnings) << "[" << c.field << "]";
    }
    // Without the default photo a missing one changes nothing.
    DeleteFileA(AppPaths.NoPhotoPicturePath.c_str());
    // The box still holds square.bmp from the last row above. Even the default photo's own name
    // now has no file behind it.
    for (const char* field : {"gone.bmp", "No Photo", "om-no_photo.jpg"}) {
        ShowAddressBookPhoto(dlg, field);
        EXPECT_EQ(Shown(), "square.bmp") << field;
    }
}

TEST_F(AddressBookPhotoBox, APictureIsDrawnFromTheCornerAtItsOwnSizeAndCutAtNinety) {
    BoxAnswers boxes;
    ShowAddressBookPhoto(dlg, "square.bmp");
    testing_support::ClientPixels square = testing_support::PrintedClientPixels(box_);
    ASSERT_EQ(square.width, 90);
    EXPECT_EQ(square.At(0, 0), kSquare);
    EXPECT_EQ(square.At(88, 5), kSquare);
    EXPECT_EQ(square.At(89, 5), kEdge) << "a 90 x 90 photo is shown whole";
    EXPECT_EQ(square.At(5, 89), kEdge);

    ShowAddressBookPhoto(dlg, "wide.bmp");
    testing_support::ClientPixels wide = testing_support::PrintedClientPixels(box_);
    EXPECT_EQ(wide.At(0, 0), kWide);
    // The picture is 100 wide, so its edge column is at x = 99, while the box ends at x = 89.
    EXPECT_EQ(wide.At(89, 5), kWide) << "the picture's last column lies past the box";
    // Row 79 is the last of 80. Stretched to the box, the edge would have moved down to row 89.
    EXPECT_EQ(wide.At(5, 79), kEdge) << "drawn at its own height, not stretched";
    EXPECT_NE(wide.At(5, 85), kWide);

    ShowAddressBookPhoto(dlg, "tall.bmp");
    testing_support::ClientPixels tall = testing_support::PrintedClientPixels(box_);
    EXPECT_EQ(tall.At(89, 5), kEdge);
    EXPECT_EQ(tall.At(5, 89), kTall) << "the picture's last row lies past the box";
    // One warning each for the wide and the tall picture, none for the square one.
    EXPECT_EQ(boxes.Texts().size(), 2u);
}

}  // namespace
