#pragma once
// The compose window's choosers of the theme's media and message font, the plain-text theme's
// questions and the random Mail-Me picture. The commands themselves
// (PickStationery, PickMessageFont, ...) are declared with the other commands in
// compose/compose_commands.h.
#include <windows.h>
#include <string>

// The plain-text theme's questions before a picture, or music or a sound, goes into a message,
// asked over the open compose window; false for No.
bool ConfirmPictureInPlainText();
bool ConfirmSoundInPlainText();

// A picture of the Mail-Me folder (the folder of the MailMe setting) chosen evenly among its
// .gif, .jpg and .bmp files; "" when it holds none.
std::string PickMailMePictureAtRandom();
