/*
 * Converts between the texts of the card's fields and the values stored in CardSettingsValues, and
 * applies the rules for stepping, correcting and listing them, without touching a window.
 * CollectCardFieldTexts carries field texts into the card and CardFieldTexts carries them back
 * out. The picture functions share two pieces of state, the count text in Number and the Images
 * vector, which have to change together. Rows and picture numbers count from 1, while Images is
 * indexed from 0.
 */
#include "cards/card_maker_values.h"

#include <algorithm>
#include <cmath>

#include "text/text_util.h"
#include "toolkit/color_text.h"
#include "toolkit/path_parts.h"

namespace {

constexpr const char* kColorCodeChars = "0123456789ABCDEFabcdef#";

std::string ShortNumber(double value) { return CardSingleText(static_cast<float>(value)); }

// "" for -1 (no colour), else RRGGBB.
std::string HexOrEmpty(int color) { return color == -1 ? std::string() : ColorToHex(static_cast<uint32_t>(color)); }

// The colour of a field that may be empty: -1 for a blank text.
int ColorOrNone(const std::string& text) {
    // Trimming first makes a field of spaces count as no colour; -1 keeps that apart from black,
    // which is 0.
    return ansi::Trim(text).empty() ? -1 : static_cast<int>(HexToColor(text));
}

}  // namespace

// Null means the text is refused, while an empty string is an accepted "no colour". A "#" passes
// the character test at any position, and tidying is left to TidyColorCode.
std::optional<std::string> CheckedColorCode(const std::string& typed, bool mayBeEmpty) {
    if (mayBeEmpty && typed.empty()) return std::string();
    if (typed.find_first_not_of(kColorCodeChars) != std::string::npos) return std::nullopt;
    return TidyColorCode(typed);
}

// A field that was never remembered counts as empty, so a blank one is no change at first sight.
// This only compares: until Remember is called with the new text, the same difference is reported
// again.
bool AppliedValueMemory::Differs(int field, const std::string& text) const {
    auto it = applied_.find(field);
    return it == applied_.end() ? !text.empty() : it->second != text;
}

void AppliedValueMemory::Remember(int field, const std::string& text) { applied_[field] = text; }

// Null means no step is taken. The bounds are tested on the value before the step: with upTo 100,
// a delta of 1 turns 99 into 100, and 100 gives null.
std::optional<std::string> SteppedPercent(const std::string& text, int delta, std::optional<double> upTo) {
    const double n = CardNumber(text);
    if (delta < 0 && n <= 0) return std::nullopt;
    if (delta > 0 && upTo && n >= *upTo) return std::nullopt;
    return ShortNumber(n + delta);
}

std::string LoopCountText(const std::string& text) { return CardNumber(text) < 1 ? "1" : text; }

// Null means the text can stay as typed, so a field needs rewriting only when a value comes back:
// "150" gives "100", "40" gives null.
std::optional<std::string> CorrectedOpacity(const std::string& text) {
    const double n = CardNumber(text);
    if (n < 0) return "0";
    if (n > 100) return "100";
    return std::nullopt;
}

std::string PaddingText(const std::string& text) { return CardNumber(text) < 1 ? "20" : text; }

// The ending is matched without regard to case, so "Rose.OMC" stays and "Rose" becomes "Rose.omc".
// An empty name would become ".omc", so a cancelled dialog has to be handled before this call.
std::string CardSaveName(const std::string& chosen) {
    return ansi::EndsWithNoCase(chosen, ".omc") ? chosen : chosen + ".omc";
}

// Clears the message text but leaves its font, size, position, opacity and padding, so the next
// text box looks like the last. Images is not emptied either; AddCardPictureRecord trims it to the
// count before it appends.
void StartNewCard(CardSettingsValues& card) {
    card.BGFile.clear();
    card.WPerc = "103";
    card.HPerc = "107";
    card.LPerc = "0";
    card.TPerc = "0";
    card.FirstColorHex.clear();
    card.SecondColorHex.clear();
    card.FirstColor = -1;
    card.SecondColor = -1;
    card.Midi.clear();
    card.WAV.clear();
    card.MidiLoop.clear();
    card.WAVLoop.clear();
    card.URL.clear();
    card.URLFGColorHex.clear();
    card.URLBGColorHex.clear();
    card.URLFGColor = -1;
    card.URLBGColor = -1;
    card.Message.clear();
    card.BorderWidth = "0";
    card.BorderColor.clear();
    card.Number = "0";
}

std::string BackgroundLine(const std::string& width, const std::string& height, const std::string& path) {
    const size_t slash = path.rfind('\\');
    return width + "x" + height + " " + (slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string CardFontLine(const CardSettingsValues& card) {
    std::string line = card.FontFace + ",  " + std::to_string(card.FontSize) + "pt ";
    if (card.FontBold) line += "Bold ";
    if (card.FontItalic) line += "Italic ";
    if (!card.FontBold && !card.FontItalic) line += "Normal ";
    return line;
}

// Steps are held as whole tenths so that repeated stepping gathers no rounding error: "2.5"
// becomes 25. The negated test also turns NaN into 0, and large values are replaced before the
// cast, which is undefined outside the range of int.
int MoveStepTenths(const std::string& text) {
    const double tenths = std::round(CardNumber(text) * 10.0);
    if (!(tenths > 0)) return 0;
    return tenths > 1e8 ? 1000000000 : static_cast<int>(tenths);
}

// Moves by a tenth up to 1.0 and by a whole unit above it: 9 goes up to 10, then 20; 20 goes down
// to 10, then 9. A value between keeps its fraction, as 25 goes to 15, then 5. Stepping down stops
// at 1, so a positive step never reaches zero.
int NextMoveStep(int tenths, bool up) {
    if (up) return tenths < 10 ? tenths + 1 : tenths + 10;
    if (tenths <= 1) return tenths;
    return tenths < 11 ? tenths - 1 : tenths - 10;
}

// Below one unit the leading zero is left out: 5 gives ".5", 10 gives "1.0".
std::string MoveStepText(int tenths) {
    const std::string whole = tenths >= 10 ? std::to_string(tenths / 10) : std::string();
    return whole + "." + std::to_string(tenths % 10);
}

// The order of pictures, link, text box is what CardObjectAt relies on to turn a row back into an
// object; change both together.
std::vector<std::string> CardObjectRows(const CardSettingsValues& card) {
    std::vector<std::string> rows;
    const int pictures = CardPictureCount(card);
    for (int i = 0; i < pictures && i < static_cast<int>(card.Images.size()); ++i)
        rows.push_back(FileNameFromPath(card.Images[i].Image));
    if (!card.URL.empty()) rows.push_back("Link to URL");
    if (!card.Message.empty()) rows.push_back("Textbox");
    return rows;
}

CardObjectKind CardObjectAt(const CardSettingsValues& card, int row) {
    const std::vector<std::string> rows = CardObjectRows(card);
    if (row < 1 || row > static_cast<int>(rows.size())) return {};
    const int pictures = std::min<int>(CardPictureCount(card), static_cast<int>(card.Images.size()));
    if (row <= pictures) return {row, false, false};
    // Without a link the text box moves up into the row after the pictures, so the row's text
    // decides. With two pictures, row 3 is the link if there is a URL, else the text box.
    if (rows[row - 1] == "Link to URL" && !card.URL.empty() && row == pictures + 1) return {0, true, false};
    return {0, false, true};
}

bool RemoveCardPicture(CardSettingsValues& card, int n) {
    // Taking the smaller of the two counts keeps the erase inside Images when Number claims more
    // pictures than there are records. Later pictures move down by one number.
    const int count = std::min<int>(CardPictureCount(card), static_cast<int>(card.Images.size()));
    if (count <= 0 || n < 1 || n > count) return false;
    card.Images.erase(card.Images.begin() + (n - 1));
    card.Number = std::to_string(count - 1);
    return true;
}

bool AddCardPictureRecord(CardSettingsValues& card, const std::string& path, int width, int height, int size) {
    const int count = CardPictureCount(card);
    if (count >= MaxCardPictures) return false;
    // Drops records beyond the count and fills in absent ones, so the new record lands at index
    // count and its picture number matches the new Number.
    card.Images.resize(count);
    CardImageRecord r;
    r.Image = path.substr(0, 255);
    r.Width = width;
    r.Height = height;
    r.Size = size;
    r.TopPerc = 50;
    r.LeftPerc = 50;
    r.LeftRight = 1;
    r.TopBottom = 1;
    r.FrameColor = -1;
    r.FrameStyle = 9;
    r.MarqueeBehavior = 1;
    card.Images.push_back(r);
    card.Number = std::to_string(count + 1);
    return true;
}

void CollectCardFieldTexts(const CardMakerFields& f, CardSettingsValues& card) {
    // Width and height are taken only when above zero, so an emptied or half-typed field leaves
    // the card's last usable size. The other texts are copied as they are, blanks included.
    if (CardNumber(f.Width) > 0) card.WPerc = f.Width;
    if (CardNumber(f.Height) > 0) card.HPerc = f.Height;
    card.LPerc = f.Left;
    card.TPerc = f.Top;
    card.FirstColorHex = f.FirstColor;
    card.FirstColor = ColorOrNone(f.FirstColor);
    card.SecondColorHex = f.SecondColor;
    card.SecondColor = ColorOrNone(f.SecondColor);
    card.Gradient = f.Gradient;
    card.BorderWidth = f.BorderWidth;
    card.BorderColor = f.BorderColor;
    card.Message = f.Message;
    card.MessageWidth = f.TextWidth;
    card.MessageHeight = f.TextHeight;
    card.HorPerc = static_cast<float>(CardNumber(f.HorPos));
    card.VertPerc = static_cast<float>(CardNumber(f.VertPos));
    // Any text other than the exact "from right" is stored as 1, the left side; the vertical
    // choice below works the same way.
    card.FromRight = f.FromRight == "from right" ? 2 : 1;
    card.FromBottom = f.FromBottom == "from bottom" ? 2 : 1;
    card.Align = f.Align;
    card.Opacity = f.Opacity;
    card.Padding = f.Padding;
    // Unlike the other colours here, the text colour has no "none" state, so a blank field goes
    // through HexToColor as well.
    card.FontColor = static_cast<int>(HexToColor(f.TextColor));
    card.FontBGColor = ColorOrNone(f.TextBG);
    card.URL = f.URL;
    card.URLFGColorHex = f.URLFG;
    card.URLFGColor = ColorOrNone(f.URLFG);
    card.URLBGColorHex = f.URLBG;
    card.URLBGColor = ColorOrNone(f.URLBG);
}

// The card's values as its fields show them.
CardMakerFields CardFieldTexts(const CardSettingsValues& card) {
    CardMakerFields f;
    f.Width = card.WPerc;
    f.Height = card.HPerc;
    f.Left = card.LPerc;
    f.Top = card.TPerc;
    f.FirstColor = card.FirstColorHex;
    f.SecondColor = card.SecondColorHex;
    // Unknown or empty stored values fall back to a choice the field offers, here "Vert.";
    // alignment and the two edge choices below do likewise. A later collect then writes that
    // fallback into the card.
    f.Gradient = card.Gradient == "Hor." ? "Hor." : "Vert.";
    f.BorderWidth = card.BorderWidth;
    f.BorderColor = card.BorderColor;
    // The loop counts and the font line are only shown from the card; CollectCardFieldTexts does
    // not read them back.
    f.MidiLoop = card.MidiLoop;
    f.WavLoop = card.WAVLoop;
    f.URL = card.URL;
    f.URLFG = card.URLFGColorHex;
    f.URLBG = card.URLBGColorHex;
    f.Message = card.Message;
    f.TextWidth = card.MessageWidth;
    f.TextHeight = card.MessageHeight;
    f.Align = card.Align == "center" || card.Align == "right" ? card.Align : "left";
    f.FromRight = card.FromRight == 2 ? "from right" : "from left";
    f.FromBottom = card.FromBottom == 2 ? "from bottom" : "from top";
    f.HorPos = CardPercentText(card.HorPerc);
    f.VertPos = CardPercentText(card.VertPerc);
    f.Opacity = card.Opacity;
    f.Padding = card.Padding;
    f.TextColor = ColorToHex(static_cast<uint32_t>(card.FontColor));
    f.TextBG = HexOrEmpty(card.FontBGColor);
    f.FontLine = CardFontLine(card);
    return f;
}
