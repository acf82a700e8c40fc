#pragma once
// The Picture and Smiley commands: the file picker, the PICTURE PROPERTIES dialog and the three
// forms a picture goes in as (element, thumbnail, pop-up picture).
#include <windows.h>

#include "compose/picture_choice.h"

// The PICTURE PROPERTIES dialog over PictureProperties: sets Accepted, ToLightbox, ThumbnailNow.
void ShowPicturePropertiesDialog(HWND owner);

extern const char* const AbsolutePlacementQuestionStart;  // "You have selected:" ...
extern const char* const NoTransitionWithFullScreenText;
extern const char* const NoMoreThumbnailsText;

namespace PictureId {
enum : int { Heading = 4501, FileName = 4503, Width = 4505, Height = 4508, LeftSide = 4511, FromLeft = 4539,
             LeftUnit = 4512, TopSide = 4513, FromTop = 4540, TopUnit = 4510, Position = 4515, Placement = 4516,
             MarginLeft = 4541, MarginRight = 4542, BorderWidth = 4543, ZIndex = 4544, HorizontalFlip = 4527,
             VerticalFlip = 4529, MouseOver = 4545, Transition = 4517, Lightbox = 4534, Thumbnail = 4536,
             Cancel = 4548, Ok = 4549 };
}
