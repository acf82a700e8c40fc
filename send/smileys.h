#pragma once
// The smiley codes of a message's text become small animated pictures. Pure text work; builds
// natively (the pictures' files are written by send/smiley_pictures.h).
#include <string>

// The pictures, in the order of their file paths (AppPaths.SmileyPicturePaths).
enum SmileyPicture { SmileyCry, SmileyKiss, SmileyLaugh, SmileyOh, SmileySad, SmileyThink, SmileyTongue, SmileyWink };
constexpr int SmileyPictureCount = 8;

// Every smiley code of the text replaced by the picture tag of its file, picture by picture
// (think, oh, kiss, laugh, cry, sad, tongue, wink). A code directly before a line break takes
// the break with it as "<br />"; ":)", ":(" and ";)" count only at the start of the text, after
// a blank or at the start of a line.
void ApplySmileys(std::string& text, const std::string (&paths)[SmileyPictureCount]);
