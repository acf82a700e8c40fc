#pragma once

// Puts the main window's photo box back to the default photo.
void ResetSenderPhoto();
