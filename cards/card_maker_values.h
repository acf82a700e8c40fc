#pragma once
// What the card maker window does to texts and to the card, without the window: colour codes,
// the values its fields correct, the applied-value memory, the compass step, the object list's
// rows and the form of its fields. Pure.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_file.h"

// A colour field being left: the tidied code ("#" dropped, filled with zeros to six characters,
// upper case), or nothing when a character is no colour-code character. A field that may stay
// empty gives "" for an empty text.
std::optional<std::string> CheckedColorCode(const std::string& typed, bool mayBeEmpty);

// Remembers, per field, the text with which it last caused a refresh; lasts for the run.
class AppliedValueMemory {
public:
    // True when the text differs from the remembered one (a field never applied remembers "").
    bool Differs(int field, const std::string& text) const;
    void Remember(int field, const std::string& text);

private:
    std::map<int, std::string> applied_;
};

// The background percent fields' "+" and "-": the field's number plus or minus 1 written
// shortest; "-" gives nothing at 0 or below. `upTo`, when given, is the number from which "+"
// gives nothing (the text box's size stops at 101).
std::optional<std::string> SteppedPercent(const std::string& text, int delta, std::optional<double> upTo = {});

// A loop count below 1 (or no number) becomes "1".
std::string LoopCountText(const std::string& text);
// An opacity below 0 becomes "0", above 100 "100"; nothing when it is in range.
std::optional<std::string> CorrectedOpacity(const std::string& text);
// A padding below 1 becomes "20".
std::string PaddingText(const std::string& text);

// The name a card is saved under: ".omc" appended unless it ends so in any case.
std::string CardSaveName(const std::string& chosen);

// A new card that keeps the text box of the last one: background, sounds, link, message,
// border and pictures cleared.
void StartNewCard(CardSettingsValues& card);

// "800x600 beach.jpg": the picture's size and the path after its last backslash.
std::string BackgroundLine(const std::string& width, const std::string& height, const std::string& path);
// "Arial,  14pt Bold ": the text box's font as the font line shows it.
std::string CardFontLine(const CardSettingsValues& card);

// The compass step, kept in tenths of a percent so that many steps never drift.
int MoveStepTenths(const std::string& text);
// "+" adds .1 below 1 and 1 from 1 on; "-" does nothing at .1 or below, takes .1 below 1.1 and
// 1 above.
int NextMoveStep(int tenths, bool up);
// ".1", ".9", "1.0", "2.0".
std::string MoveStepText(int tenths);

// The object list: the pictures' file names, "Link to URL" while there is a link, "Textbox"
// while there is a message.
std::vector<std::string> CardObjectRows(const CardSettingsValues& card);
// What a row of the list is.
struct CardObjectKind {
    int picture = 0;  // 1-based picture number, 0 when the row is no picture
    bool link = false, textBox = false;
};
CardObjectKind CardObjectAt(const CardSettingsValues& card, int row);

// Removes picture n (1-based) and counts one fewer; false when no picture counts.
bool RemoveCardPicture(CardSettingsValues& card, int n);
// Adds a picture with the defaults of a new one; false when the card holds the most it can.
bool AddCardPictureRecord(CardSettingsValues& card, const std::string& path, int width, int height, int size);

// The texts of the window's fields that the card is taken from and shown in.
struct CardMakerFields {
    std::string BGLine, Width, Height, Left, Top, FirstColor, SecondColor, Gradient;
    std::string BorderWidth, BorderColor;
    std::string MidiLine, MidiLoop, WavLine, WavLoop, URL, URLFG, URLBG;
    std::string Message, TextWidth, TextHeight, Align, FromRight, HorPos, FromBottom, VertPos;
    std::string Opacity, Padding, TextColor, TextBG, FontLine;
};

// The card's values as its fields show them (the picture and sound lines are left empty: they
// need the disk).
CardMakerFields CardFieldTexts(const CardSettingsValues& card);
// Takes the fields into the card.
void CollectCardFieldTexts(const CardMakerFields& fields, CardSettingsValues& card);
