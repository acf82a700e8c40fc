#pragma once
// The markup of the Picture and Smiley commands: the picture element with its placement,
// transition and flips, the thumbnail with its growing script, the pop-up picture, the smiley.
// Pure text, no window.
#include <string>
#include <string_view>

// The picture dialog's values, kept for the run.
struct PicturePropertiesRecord {
    std::string File, Width, Height;
    std::string LeftSide, FromLeft = "0", LeftUnit = "px";
    std::string TopSide = "top", FromTop = "0", TopUnit = "px";
    std::string Placement = "Default", Position = "Relative";
    std::string MarginLeft = "0", MarginRight = "0", BorderWidth = "0", ZIndex = "-1";
    std::string MouseOverText;  // wrapped in double quotes once collected
    std::string Transition;     // the chosen item trimmed of blanks
    int HorizontalFlip = 0, VerticalFlip = 0;
    int Lightbox = 0, Thumbnail = 0, Accepted = 0;
    int ToLightbox = 0, BackToPicture = 0, ThumbnailNow = 0;
};

// The pop-up picture's values, kept for the run.
struct LightboxPropertiesRecord {
    std::string LeftRight = "left", LeftRightNum = "10", LeftRightSrt = "%";
    std::string TopBottom = "top", TopBottomNum = "10", TopBottomSrt = "%";
    std::string Position = "absolute", Border, BorderWidth = "10", BorderColor = "FFA500";
    std::string Padding = "10", PaddingColor = "FFFFFF", OverlayColor = "000000", Opacity = "50";
    std::string ButtonText, Description;
};

// The transition list, leading blanks included; its first item means none.
extern const char* const TransitionList[26];
constexpr const char* PictureFileTypes = ".png.gif.jpg.jpe.wmf.bmp";
// The highest thumbnail and pop-up number.
constexpr int LastMarkupNumber = 99;

// The first number from 1 to 99 whose two digits after `prefix` occur nowhere in the text (case
// not minded); 0 when all are taken.
int FreeMarkupNumber(std::string_view text, std::string_view prefix);
// 1 -> "01".
std::string TwoDigits(int number);

// The dialog's texts as the element takes them: blank or non-numeric offsets, margins and border
// width give "0", a blank or non-numeric Z-Index "1"; the transition is trimmed; the mouse-over
// text loses its double quotes, is HTML-escaped and is wrapped in double quotes.
void TidyCollectedPicture(PicturePropertiesRecord& p);

// The margins the placement list gives: Default and Center 0/0; Left turns 0/0 or 20/0 into 0/20;
// Right turns 0/0 or 0/20 into 20/0; other pairs stay.
void PlacementMargins(std::string_view placement, std::string& left, std::string& right);

// The picture element (the transition as the caller left it).
std::string PictureElement(const PicturePropertiesRecord& p);

// The thumbnail of number nn at `path` and the script that grows and shrinks it (the first one
// led by the script comment).
std::string ThumbnailElement(const PicturePropertiesRecord& p, const std::string& path, int nn);
std::string ThumbnailScript(const PicturePropertiesRecord& p, int nn);

// The pop-up picture of number nn. captionHeight: the height of a window caption in pixels;
// buttonIsPicture: the button text names an existing file, shown on the button.
std::string LightboxMarkup(const LightboxPropertiesRecord& l, const std::string& picturePath, int width, int height,
                           int captionHeight, bool buttonIsPicture, int nn);

// The smiley element.
std::string SmileyElement(const std::string& path);
