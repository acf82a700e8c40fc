#pragma once
// The pop-up picture: the LIGHTBOX PROPERTIES dialog and the markup step of the Picture command.
#include <windows.h>

#include "compose/picture_markup.h"

// Kept for the run; the [LightBox] settings seed it at first use and take it back after each.
extern LightboxPropertiesRecord LightboxProperties;

// The dialog over LightboxProperties for the picture of PictureProperties; sets its Accepted,
// Lightbox and BackToPicture.
void ShowLightboxDialog(HWND owner);

// Puts the pop-up picture of PictureProperties at the compose editor's selection; a text that
// holds 99 already gets a notice and nothing.
void InsertPopupPicture(HWND dlg);

extern const char* const NoMorePopupsText;

namespace LightboxId {
enum : int { Heading = 4601, FileName = 4603, Width = 4605, Height = 4608, LeftRight = 4611, LeftRightNum = 4632,
             LeftRightSrt = 4612, TopBottom = 4613, TopBottomNum = 4633, TopBottomSrt = 4614, Position = 4615,
             Border = 4617, BorderWidth = 4634, Padding = 4635, BorderColor = 4636, BorderColorButton = 4643,
             PaddingColor = 4637, PaddingColorButton = 4644, OverlayColor = 4638, OverlayColorButton = 4645,
             Opacity = 4639, ButtonText = 4640, Browse = 4646, Description = 4641, Cancel = 4647, Lightbox = 4628,
             Ok = 4648 };
}
