#pragma once
// A greeting card's settings and its file (om_gcard.ini or a saved ".omc" card): a "Message="
// line ahead of the sections, then ini sections. Pure: text in, text out; the disk is in
// cards/greeting_card.h.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/scrollbar_parts.h"

// One picture of the card.
struct CardImageRecord {
    std::string Image;  // at most 255 characters
    int LeftRight = 0;  // 2: LeftPerc from the right edge
    int TopBottom = 0;  // 2: TopPerc from the bottom edge
    int Width = 0, Height = 0;
    int Size = 0;
    float TopPerc = 0, LeftPerc = 0;
    int ZIndex = 0;
    int FrameWidth = 0;
    int FrameColor = 0;
    int FrameStyle = 0;  // 1 Outset .. 8 Solid, 9 None
    int IsMarquee = 0;
    int MarqueeWidth = 0;
    int MarqueeBehavior = 0, MarqueeDirection = 0, MarqueeAmount = 0, MarqueeDelay = 0;
};

// The seven part colours of the text box's scroll bar ([Scrollbar]).

// Colours are COLORREF numbers, -1 for none. Texts "holding a number" keep what was typed.
struct CardSettingsValues {
    std::string Message;  // line breaks are CR LF

    // [BGImage]
    std::string BGFile;
    std::string WPerc, HPerc, LPerc, TPerc;
    int FirstColor = 0, SecondColor = 0;  // keys 1stColor, 2ndColor
    std::string Gradient;                 // "Hor." or "Vert."

    // [Border]
    std::string BorderWidth, BorderColor;

    // [Message]
    std::string FontFace;
    int FontSize = 0, FontItalic = 0, FontBold = 0;
    int FontColor = 0, FontBGColor = 0;
    std::string MessageWidth, MessageHeight;
    float HorPerc = 0, VertPerc = 0;
    int FromRight = 0, FromBottom = 0;
    std::string Align, Opacity, FrameWidth, FrameColor, FrameType, Padding;
    int IsMarquee = 0, Behavior = 0, Direction = 0, Amount = 0, Delay = 0;

    // [Music]
    std::string Midi, MidiLoop, WAV, WAVLoop, URL;
    int URLFGColor = 0, URLBGColor = 0;
    int URLFromRight = 0, URLFromBottom = 0;
    float URLHorPerc = 0, URLVertPerc = 0;

    ScrollbarPartColors Scrollbar;

    // [Images]: Number says how many pictures count; Images holds them.
    std::string Number;
    std::vector<CardImageRecord> Images;

    // Not in the file: RRGGBB forms of the four colours ("" for -1), and the maker's Mute.
    std::string FirstColorHex, SecondColorHex, URLFGColorHex, URLBGColorHex;
    int CardPreviewMuted = 0;
};

// The most pictures a card file holds: from 10000 on the four-digit keys collide.
constexpr int MaxCardPictures = 9999;

// The 45 lines written when om_gcard.ini is missing, with CR LF endings.
std::string DefaultCardFileText();

// Where the card's files are looked for, and what the file's paths default to.
struct CardReadPlace {
    std::string CardFolder;     // the card file's folder with its trailing backslash, or ""
    std::string ProgramFolder;  // with its trailing backslash
    std::function<bool(const std::string&)> FileExists;
};

// The folder part of a card path, up to and including its last backslash ("" without one).
std::string CardFolderOf(const std::string& cardPath);
// The path when that file exists; else the card folder + its file name when that exists; else "".
std::string LocateCardFile(const std::string& path, const CardReadPlace& place);

// Reads card file text into `card` by the file's rules; fields the file does not hold (the
// message when no "Message=" line is there, the pictures when Number is 0) keep their values.
void ReadCardText(std::string_view text, const CardReadPlace& place, CardSettingsValues& card);

// The file text of the card. The pictures' FrameStyle is put right in `card` first (FrameWidth
// 0: 9, framed without a style: 1).
std::string WriteCardText(CardSettingsValues& card);

// The number a text starts with (blanks skipped, sign, digits, point, exponent); 0 for none.
double CardNumber(std::string_view text);
// That number rounded to a whole number, halves to the even one, kept inside 32 bits.
int CardWholeNumber(std::string_view text);
// How many pictures Number makes count: its whole number, 0 when below 1, at most 9999.
int CardPictureCount(const CardSettingsValues& card);

// Number forms of the file: singles shortest with at most seven significant digits; picture
// percents with one decimal and no 0 before the point (".5", ".0"); the four-digit key prefix.
std::string CardSingleText(float value);
std::string CardPercentText(float value);
std::string CardKeyPrefix(int n);
// The "Message=" value: CR LF, and a lone CR or LF, as "<br />"; and back to CR LF.
std::string CardMessageToLine(std::string_view message);
std::string CardMessageFromLine(std::string_view line);
