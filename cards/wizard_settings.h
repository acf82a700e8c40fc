#pragma once
// The table wizard's settings in memory and their file, om-wizard.ini.
#include "cards/wizard_settings_file.h"

extern WizardSettingsValues WizardSettings;

// Fills WizardSettings and TextboxScrollbarColors from the file; a missing file gives only the
// seven scroll-bar part colours their defaults.
void LoadWizardSettings();
// Writes both records whole, replacing the file; false when it could not be written.
bool SaveWizardSettings();
