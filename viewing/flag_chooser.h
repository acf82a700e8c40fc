#pragma once
// The flag chooser: a small modal picker of six coloured flags or none, which also keeps the
// user's description of each colour ([Flags] of the settings).
#include <windows.h>

// Opens the picker over the owner and returns its answer (ChosenFlag) when it has closed: 0 no
// change (OK or Esc), 1 no flag, 2 red, 3 green, 4 blue, 5 yellow, 6 pink, 7 black. Every way of
// closing keeps the six edited descriptions.
int ChooseMessageFlag(HWND owner);

// Its controls: the no-flag button, then red to black; "?", "OK", the description fields.
namespace FlagChooserId {
enum : int {
    NoFlag = 7901,
    Red = 7902,
    Green = 7903,
    Blue = 7904,
    Yellow = 7905,
    Pink = 7906,
    Black = 7907,
    More = 7908,
    Ok = 7909,
    Heading = 7910,
    FirstDescription = 7911,  // red; black is 7916
    FirstPicture = 7921,
};
}
