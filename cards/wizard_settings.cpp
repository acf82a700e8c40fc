/*
 * Holds the wizard's one global settings record and moves it between memory and disk, leaving the
 * text format to ReadWizardText and WriteWizardText.
 */
#include "cards/wizard_settings.h"

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"

WizardSettingsValues WizardSettings;

void LoadWizardSettings() {
    const std::string& path = AppPaths.WizardSettingsPath;
    std::string text;
    if (!FileExists(path) || !ReadWholeFile(path, text)) {
        // A file that exists but cannot be read also ends here, leaving WizardSettings unchanged.
        ApplyMissingWizardFile(TextboxScrollbarColors);
        return;
    }
    ReadWizardText(text, WizardSettings, TextboxScrollbarColors);
}

bool SaveWizardSettings() {
    return WriteFileReplacing(AppPaths.WizardSettingsPath, WriteWizardText(WizardSettings, TextboxScrollbarColors));
}
