/*
 * Turns the text of a card file into a CardSettingsValues and back. Reading takes the message from
 * the raw text first, then looks up the other keys in an index built once, filling in defaults and
 * replacing file paths by ones that exist. Writing puts the message line before the first section
 * and then the sections in a fixed order. Numbers pass through CardNumber, which accepts whatever
 * leading part is readable and gives 0 for the rest, so damaged values do not stop a read.
 * Pictures are numbered from 1 in the file and from 0 in the list.
 */
#include "cards/card_file.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "base/ini_file.h"
#include "toolkit/color_text.h"
#include "toolkit/path_parts.h"

namespace {

// Section by section, the lines of the default file.
const char* const DefaultLines[] = {
    "Message=",
    "[BGImage]", "BGFile=", "WPerc=103", "HPerc=107", "LPerc=0", "TPerc=0", "1stColor=-1", "2ndColor=-1",
    "Gradient=Hor.",
    "[Border]", "Width=", "Color=",
    "[Message]", "FontFace=Arial", "FontSize=12", "FontItalic=0", "FontBold=0", "FontColor=0",
    "FontBGColor=16777215", "Width=25", "Height=25", "HorPerc=0", "VertPerc=0", "Align=left", "Opacity=100",
    "Padding=20",
    "[Music]", "Midi=", "MidiLoop=", "WAV=", "WAVLoop=", "URL=", "URLFGColor=-1", "URLBGColor=-1",
    "[Scrollbar]", "Face=13423316", "Track=14474972", "Arrow=0", "3DLight=13423316", "HiLight=16777215",
    "Shadow=8684164", "DarkShadow=4473412",
    "[Images]", "Number=0",
};

// Matched with its case and at the very start of a line, so the "[Message]" section header is not
// taken for it.
constexpr std::string_view MessageKey = "Message=";
// Stands for a line break so that the message fits on one line. Reader and writer share it;
// changing it would leave the marks in existing cards as plain text.
constexpr std::string_view LineBreakMark = "<br />";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes blanks and tabs off both ends; those inside the text stay.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// The limits are tested before the cast because converting a double outside the range of int is
// undefined. With halves going to the even number, 2.5 gives 2 and 3.5 gives 4.
int WholeOf(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(std::nearbyint(v));  // the default rounding: halves to the even one
}

// Clamps to the largest float first, as a double beyond it has no defined conversion.
float SingleOf(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// Reads the card's keys as the profile reader gives them.
class CardKeys {
public:
    explicit CardKeys(std::string_view text) : keys_(ParseIniText(text)) {}
    std::string Text(std::string_view section, std::string_view key) const { return keys_.Value(section, key); }
    int Whole(std::string_view section, std::string_view key) const { return CardWholeNumber(Text(section, key)); }
    float Single(std::string_view section, std::string_view key) const { return SingleOf(CardNumber(Text(section, key))); }
    // Trimmed text not empty: its number; else `otherwise`.
    int WholeOr(std::string_view section, std::string_view key, int otherwise) const {
        std::string t = Trimmed(Text(section, key));
        return t.empty() ? otherwise : CardWholeNumber(t);
    }
    // The text, or `otherwise` when its number is below 1.
    std::string AtLeastOne(std::string_view section, std::string_view key, const char* otherwise) const {
        std::string t = Text(section, key);
        return CardNumber(t) < 1 ? std::string(otherwise) : t;
    }
    std::string OrWhenEmpty(std::string_view section, std::string_view key, const char* otherwise) const {
        std::string t = Trimmed(Text(section, key));
        return t.empty() ? std::string(otherwise) : t;
    }

private:
    IniIndex keys_;  // a card of 9,999 pictures is read key by key
};

// -1 means no colour, which the hex fields show as empty text.
std::string HexOrEmpty(int color) { return color == -1 ? std::string() : ColorToHex(static_cast<uint32_t>(color)); }

// Keys are the four-digit number, an underscore and a name, such as "0007_Width" for picture 7.
// Empty text gives 1 for LeftRight and TopBottom and 0 for the other numbers.
void ReadImage(const CardKeys& keys, int n, const CardReadPlace& place, CardImageRecord& r) {
    const std::string p = CardKeyPrefix(n) + "_";
    auto whole = [&](const char* name) { return keys.Whole("Images", p + name); };
    // A picture found neither at its path nor beside the card ends up with an empty name, but its
    // record keeps its place in the list.
    r.Image = LocateCardFile(keys.Text("Images", p + "Image"), place).substr(0, 255);
    r.LeftRight = keys.WholeOr("Images", p + "LeftRight", 1);
    r.TopBottom = keys.WholeOr("Images", p + "TopBottom", 1);
    r.Width = whole("Width");
    r.Height = whole("Height");
    r.Size = whole("Size");
    r.TopPerc = keys.Single("Images", p + "TopPerc");
    r.LeftPerc = keys.Single("Images", p + "LeftPerc");
    r.ZIndex = whole("ZIndex");
    r.FrameWidth = whole("FrameWidth");
    r.FrameColor = whole("FrameColor");
    r.FrameStyle = whole("FrameStyle");
    r.IsMarquee = whole("IsMarquee");
    r.MarqueeBehavior = whole("MarqueeBehavior");
    r.MarqueeDirection = whole("MarqueeDirection");
    r.MarqueeAmount = whole("MarqueeAmount");
    r.MarqueeDelay = whole("MarqueeDelay");
    r.MarqueeWidth = whole("MarqueeWidth");
}

// Changes the record as well as writing it: the frame style is adjusted first, so the card in
// memory agrees with the file afterwards.
void WriteImage(std::string& out, int n, CardImageRecord& r) {
    const std::string p = CardKeyPrefix(n) + "_";
    auto number = [&](const char* name, int v) { AppendIniKey(out, p + name, std::to_string(v)); };
    // No frame width forces style 9; a frame with a width but style 0 gets style 1.
    if (r.FrameWidth == 0)
        r.FrameStyle = 9;
    else if (r.FrameStyle == 0)
        r.FrameStyle = 1;
    AppendIniKey(out, p + "Image", Trimmed(r.Image));
    number("LeftRight", r.LeftRight);
    number("TopBottom", r.TopBottom);
    number("Width", r.Width);
    number("Height", r.Height);
    number("Size", r.Size);
    // Picture positions are kept to one decimal, so 33.333 is written as "33.3"; the message's own
    // positions go through CardSingleText and keep more.
    AppendIniKey(out, p + "TopPerc", CardPercentText(r.TopPerc));
    AppendIniKey(out, p + "LeftPerc", CardPercentText(r.LeftPerc));
    number("ZIndex", r.ZIndex);
    number("FrameWidth", r.FrameWidth);
    number("FrameColor", r.FrameColor);
    number("FrameStyle", r.FrameStyle);
    number("IsMarquee", r.IsMarquee);
    number("MarqueeBehavior", r.MarqueeBehavior);
    number("MarqueeDirection", r.MarqueeDirection);
    number("MarqueeAmount", r.MarqueeAmount);
    number("MarqueeDelay", r.MarqueeDelay);
    number("MarqueeWidth", r.MarqueeWidth);
}

// The number as the file writes a count: whole numbers plainly, others in their shortest form.
std::string NumberText(double v) {
    // Below 1e15 a whole double converts to long long exactly: 3.0 gives "3". A value such as 2.5
    // takes the other road and stays "2.5".
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return CardSingleText(SingleOf(v));
}

}  // namespace

std::string DefaultCardFileText() {
    std::string out;
    for (const char* line : DefaultLines) out.append(line).append("\r\n");
    return out;
}

// Keeps the backslash, because LocateCardFile joins the name straight onto the folder. A bare file
// name gives an empty folder.
std::string CardFolderOf(const std::string& cardPath) {
    size_t slash = cardPath.rfind('\\');
    return slash == std::string::npos ? std::string() : cardPath.substr(0, slash + 1);
}

// Lets a card be moved together with its files: if "D:\old\sun.gif" is gone, a sun.gif in the
// card's folder is used. Empty text means that neither exists.
std::string LocateCardFile(const std::string& path, const CardReadPlace& place) {
    if (place.FileExists(path)) return path;
    std::string name = FileNameFromPath(path);
    if (name.empty()) return {};
    std::string beside = place.CardFolder + name;
    return place.FileExists(beside) ? beside : std::string();
}

// Scans for the longest leading decimal number and ignores what follows: "12abc" gives 12, ".5"
// gives 0.5 and "1.5e3x" gives 1500. The scan comes first because strtod alone would also accept
// hexadecimal, "inf" and "nan".
double CardNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // A sign or a point without digits is no number.
    if (digits == 0) return 0;
    size_t mantissaEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
        // The exponent counts only if it has digits, so "1e" and "1e+" are read as 1.
        if (expDigits) mantissaEnd = j;
    }
    std::string number(text.substr(start, mantissaEnd - start));
    if (number[0] == '+') number.erase(0, 1);
    double v = std::strtod(number.c_str(), nullptr);  // a plain decimal form by now
    // Too large a number, such as "1e999", becomes the largest finite double with its sign, so
    // callers never see an infinity.
    if (std::isinf(v) || std::isnan(v)) return number[0] == '-' ? -DBL_MAX : DBL_MAX;
    return v;
}

int CardWholeNumber(std::string_view text) { return WholeOf(CardNumber(text)); }

// The count that the writer goes by, from 0 to MaxCardPictures. Number is text and may hold a
// fraction: "2.5" counts as 2 pictures.
int CardPictureCount(const CardSettingsValues& card) {
    int n = CardWholeNumber(card.Number);
    if (n < 1) return 0;
    return n > MaxCardPictures ? MaxCardPictures : n;
}

// Tries more and more digits until the text reads back as the same float. For 12.5 two digits give
// "12", which reads back as 12, and three give "12.5".
std::string CardSingleText(float value) {
    if (value == 0) return "0";  // also -0
    // Below 10000000 the whole part is written out, not as an exponent ("100", not "1e+02").
    int wholeDigits = 0;
    if (std::fabs(value) < 1e7f)
        for (long long whole = static_cast<long long>(std::fabs(value)); whole > 0; whole /= 10) ++wholeDigits;
    char buf[64];
    for (int precision = 1; precision <= 7; ++precision) {
        // At least as many digits as the whole part has; otherwise 100 at one digit would come out
        // as an exponent.
        int digits = precision < wholeDigits ? wholeDigits : precision;
        // to_chars writes no closing zero, so the returned end pointer marks where the text stops.
        auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits).ptr;
        std::string text(buf, end);
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Seven digits are the limit, even if the text then reads back as a slightly different
        // float.
        if (back == value || digits >= 7) return text;
    }
    return {};
}

// One decimal and no zero before the point: 12.34 gives "12.3", 0.5 gives ".5" and -0.5 gives
// "-.5". CardNumber reads these forms back.
std::string CardPercentText(float value) {
    double tenths = std::round(static_cast<double>(value) * 10.0);  // halves away from zero
    // Written as a negated comparison so that NaN is caught too. Both NaN and huge values become
    // 0, which keeps the cast below within long long.
    if (!(std::fabs(tenths) < 1e17)) tenths = 0;
    long long t = static_cast<long long>(tenths);
    std::string sign = t < 0 ? "-" : "";
    unsigned long long a = t < 0 ? 0ULL - static_cast<unsigned long long>(t) : static_cast<unsigned long long>(t);
    unsigned long long whole = a / 10;
    std::string text = sign + (whole ? std::to_string(whole) : std::string()) + "." + std::to_string(a % 10);
    return text == "-.0" ? ".0" : text;
}

// Four digits with leading zeros: 7 gives "0007". The remainder keeps the text from growing past
// four, which the padding relies on, but 10000 gives "0000" and 12345 gives "2345".
std::string CardKeyPrefix(int n) {
    std::string digits = std::to_string(n < 0 ? 0 : n % 10000);
    return std::string(4 - digits.size(), '0') + digits;
}

// A CR LF pair, a lone CR and a lone LF each become one mark: "a", CR LF, "b", LF, "c" gives "a<br
// />b<br />c".
std::string CardMessageToLine(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (size_t i = 0; i < message.size(); ++i) {
        char c = message[i];
        if (c == '\r') {
            // Steps over the LF of a pair, which would otherwise add a second mark.
            if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
            out += LineBreakMark;
        } else if (c == '\n') {
            out += LineBreakMark;
        } else {
            out += c;
        }
    }
    return out;
}

// Every mark becomes CR LF, so lone CRs and LFs do not come back as they were, and a "<br />"
// typed in the message returns as a line break.
std::string CardMessageFromLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    size_t pos = 0;
    for (size_t found; (found = line.find(LineBreakMark, pos)) != std::string_view::npos;) {
        out.append(line.substr(pos, found - pos)).append("\r\n");
        pos = found + LineBreakMark.size();
    }
    out.append(line.substr(pos));
    return out;
}

// If no line starts with the key, c.Message keeps the value it came with.
void ReadCardText(std::string_view text, const CardReadPlace& place, CardSettingsValues& c) {
    // The message: the first line that starts with "Message=".
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (line.substr(0, MessageKey.size()) == MessageKey) {
            c.Message = CardMessageFromLine(line.substr(MessageKey.size()));
            break;
        }
        if (end == std::string_view::npos) break;
        // CR LF is stepped over as one line end, a lone CR or LF as a single character.
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }

    const CardKeys k(text);
    std::string bg = k.Text("BGImage", "BGFile");
    // No key text means the program's own stationery folder; a name that cannot be found gives
    // empty text instead.
    c.BGFile = bg.empty() ? place.ProgramFolder + "om_data\\om_stationery" : LocateCardFile(bg, place);
    c.WPerc = k.Text("BGImage", "WPerc");
    // Zero and unreadable sizes get the default, while LPerc and TPerc below are replaced only
    // when empty, since 0 is a valid offset.
    if (CardNumber(c.WPerc) == 0) c.WPerc = "103";
    c.HPerc = k.Text("BGImage", "HPerc");
    if (CardNumber(c.HPerc) == 0) c.HPerc = "107";
    c.LPerc = k.Text("BGImage", "LPerc");
    if (c.LPerc.empty()) c.LPerc = "0";
    c.TPerc = k.Text("BGImage", "TPerc");
    if (c.TPerc.empty()) c.TPerc = "0";
    c.FirstColor = k.WholeOr("BGImage", "1stColor", -1);
    c.SecondColor = k.WholeOr("BGImage", "2ndColor", -1);
    c.Gradient = k.OrWhenEmpty("BGImage", "Gradient", "Hor.");

    c.BorderWidth = k.Text("Border", "Width");
    if (CardNumber(c.BorderWidth) < 1) c.BorderWidth = "0";
    c.BorderColor = k.Text("Border", "Color");

    c.FontFace = k.Text("Message", "FontFace");
    if (c.FontFace.empty()) c.FontFace = "Arial";
    c.FontSize = k.Whole("Message", "FontSize");
    // Sizes below 8 jump to 12 and are not raised to 8.
    if (c.FontSize < 8) c.FontSize = 12;
    c.FontItalic = k.Whole("Message", "FontItalic");
    c.FontBold = k.Whole("Message", "FontBold");
    c.FontColor = k.Whole("Message", "FontColor");
    std::string fontBg = k.Text("Message", "FontBGColor");
    c.FontBGColor = fontBg.empty() ? 16777215 : fontBg == "-1" ? -1 : CardWholeNumber(fontBg);
    c.MessageWidth = Trimmed(k.Text("Message", "Width"));
    c.MessageHeight = Trimmed(k.Text("Message", "Height"));
    c.HorPerc = k.Single("Message", "HorPerc");
    c.VertPerc = k.Single("Message", "VertPerc");
    c.FromRight = k.Whole("Message", "FromRight");
    if (c.FromRight < 1) c.FromRight = 1;
    c.FromBottom = k.Whole("Message", "FromBottom");
    if (c.FromBottom < 1) c.FromBottom = 1;
    c.Align = k.OrWhenEmpty("Message", "Align", "left");
    c.Opacity = Trimmed(k.Text("Message", "Opacity"));
    c.FrameWidth = Trimmed(k.Text("Message", "FrameWidth"));
    c.FrameColor = Trimmed(k.Text("Message", "FrameColor"));
    c.FrameType = Trimmed(k.Text("Message", "FrameType"));
    c.Padding = k.AtLeastOne("Message", "Padding", "20");
    c.IsMarquee = k.Whole("Message", "IsMarquee");
    c.Behavior = k.WholeOr("Message", "Behavior", 1);
    c.Direction = k.WholeOr("Message", "Direction", 1);
    c.Amount = k.WholeOr("Message", "Amount", 1);
    c.Delay = k.WholeOr("Message", "Delay", 50);

    c.Midi = LocateCardFile(k.Text("Music", "Midi"), place);
    c.MidiLoop = k.AtLeastOne("Music", "MidiLoop", "1");
    c.WAV = LocateCardFile(k.Text("Music", "WAV"), place);
    c.WAVLoop = k.AtLeastOne("Music", "WAVLoop", "1");
    c.URL = Trimmed(k.Text("Music", "URL"));
    c.URLFGColor = k.WholeOr("Music", "URLFGColor", -1);
    c.URLBGColor = k.WholeOr("Music", "URLBGColor", -1);
    c.URLFromRight = k.Whole("Music", "URLFromRight");
    c.URLFromBottom = k.Whole("Music", "URLFromBottom");
    c.URLHorPerc = k.Single("Music", "URLHorPerc");
    c.URLVertPerc = k.Single("Music", "URLVertPerc");

    ScrollbarPartColors& s = c.Scrollbar;
    s.Face = k.WholeOr("Scrollbar", "Face", 13423316);
    s.Track = k.WholeOr("Scrollbar", "Track", 14474972);
    s.Arrow = k.WholeOr("Scrollbar", "Arrow", 0);
    s.Light3D = k.WholeOr("Scrollbar", "3DLight", 13423316);
    s.HiLight = k.WholeOr("Scrollbar", "HiLight", 16777214);
    s.Shadow = k.WholeOr("Scrollbar", "Shadow", 8684164);
    s.DarkShadow = k.WholeOr("Scrollbar", "DarkShadow", 4473412);

    c.Number = k.Text("Images", "Number");
    if (CardNumber(c.Number) == 0) c.Number = "0";
    int count = CardWholeNumber(c.Number);
    if (count > 0) {
        // Beyond 9999 the keys collide; the count says what every reader goes by.
        if (count > MaxCardPictures) {
            count = MaxCardPictures;
            c.Number = std::to_string(count);
        }
        // Every record starts afresh, so nothing of an earlier card's pictures remains in the
        // list.
        c.Images.assign(static_cast<size_t>(count), CardImageRecord{});
        for (int n = 1; n <= count; ++n) ReadImage(k, n, place, c.Images[static_cast<size_t>(n - 1)]);
    }

    // Derived from the colours read above, so these come last; the writer stores only the numbers.
    c.FirstColorHex = HexOrEmpty(c.FirstColor);
    c.SecondColorHex = HexOrEmpty(c.SecondColor);
    c.URLFGColorHex = HexOrEmpty(c.URLFGColor);
    c.URLBGColorHex = HexOrEmpty(c.URLBGColor);
}

// Takes the card by reference because it also changes it: the picture list may grow and frame
// styles may be adjusted.
std::string WriteCardText(CardSettingsValues& c) {
    std::string out;
    // Goes before the first section, as the reader takes the first line that starts with this key.
    out.append(MessageKey).append(CardMessageToLine(c.Message)).append("\r\n");
    auto number = [&](const char* key, int v) { AppendIniKey(out, key, std::to_string(v)); };
    auto single = [&](const char* key, float v) { AppendIniKey(out, key, CardSingleText(v)); };
    auto text = [&](const char* key, const std::string& v) { AppendIniKey(out, key, v); };
    auto trimmed = [&](const char* key, const std::string& v) { AppendIniKey(out, key, Trimmed(v)); };

    AppendIniSection(out, "BGImage");
    text("BGFile", c.BGFile);
    text("WPerc", c.WPerc);
    text("HPerc", c.HPerc);
    text("LPerc", c.LPerc);
    text("TPerc", c.TPerc);
    number("1stColor", c.FirstColor);
    number("2ndColor", c.SecondColor);
    trimmed("Gradient", c.Gradient);

    AppendIniSection(out, "Border");
    text("Width", c.BorderWidth);
    text("Color", c.BorderColor);

    AppendIniSection(out, "Message");
    text("FontFace", c.FontFace);
    number("FontSize", c.FontSize);
    number("FontItalic", c.FontItalic);
    number("FontBold", c.FontBold);
    number("FontColor", c.FontColor);
    number("FontBGColor", c.FontBGColor);
    trimmed("Width", c.MessageWidth);
    trimmed("Height", c.MessageHeight);
    single("HorPerc", c.HorPerc);
    single("VertPerc", c.VertPerc);
    number("FromRight", c.FromRight);
    number("FromBottom", c.FromBottom);
    trimmed("Align", c.Align);
    trimmed("Opacity", c.Opacity);
    trimmed("FrameWidth", c.FrameWidth);
    trimmed("FrameColor", c.FrameColor);
    trimmed("FrameType", c.FrameType);
    trimmed("Padding", c.Padding);
    number("IsMarquee", c.IsMarquee);
    number("Behavior", c.Behavior);
    number("Direction", c.Direction);
    number("Amount", c.Amount);
    number("Delay", c.Delay);

    AppendIniSection(out, "Music");
    text("Midi", c.Midi);
    text("MidiLoop", c.MidiLoop);
    text("WAV", c.WAV);
    text("WAVLoop", c.WAVLoop);
    trimmed("URL", c.URL);
    number("URLFGColor", c.URLFGColor);
    number("URLBGColor", c.URLBGColor);
    number("URLFromRight", c.URLFromRight);
    number("URLFromBottom", c.URLFromBottom);
    single("URLHorPerc", c.URLHorPerc);
    single("URLVertPerc", c.URLVertPerc);

    AppendIniSection(out, "Scrollbar");
    number("Face", c.Scrollbar.Face);
    number("Track", c.Scrollbar.Track);
    number("Arrow", c.Scrollbar.Arrow);
    number("3DLight", c.Scrollbar.Light3D);
    number("HiLight", c.Scrollbar.HiLight);
    number("Shadow", c.Scrollbar.Shadow);
    number("DarkShadow", c.Scrollbar.DarkShadow);

    AppendIniSection(out, "Images");
    // Passing through CardNumber tidies the text: "007" is written as "7" and unreadable text as
    // "0".
    text("Number", NumberText(CardNumber(c.Number)));
    // Pictures the list lacks are written as a reader fills a record whose keys are missing.
    int count = CardPictureCount(c);
    // The list only grows here; with 5 records and a count of 3, the last two stay in memory but
    // are not written.
    if (c.Images.size() < static_cast<size_t>(count)) {
        CardImageRecord missing;
        missing.LeftRight = missing.TopBottom = 1;
        c.Images.resize(static_cast<size_t>(count), missing);
    }
    for (int n = 1; n <= count; ++n) WriteImage(out, n, c.Images[static_cast<size_t>(n - 1)]);
    return out;
}
