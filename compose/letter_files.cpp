// Text import into the compose editor.
#include <string>

#include "base/file_pick.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "text/text_util.h"
#include "toolkit/rich_edit.h"

namespace {

// Programs and archives are never read into the text.
bool IsRefusedFile(const std::string& path) {
    const std::string lower = ansi::Lower(path);
    for (const char* ending : {".exe", ".com", ".bat", ".zip", ".pif"})
        if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ending) == 0) return true;
    return false;
}

}  // namespace

void ImportTextFile(HWND dlg) {
    HWND editor = GetDlgItem(dlg, ComposeId::Editor);
    const FilePicked picked = PickFile(dlg, {Settings.Name.YourImportName, ".txt.html.tag"});
    if (!picked.selected || ansi::Trim(picked.path).empty()) {
        SetFocus(editor);
        ComposeOf(dlg).FindFromStart = 1;
        return;
    }
    Settings.Name.YourImportName = picked.path;
    if (IsRefusedFile(picked.path)) {
        SetFocus(editor);
        return;
    }
    std::string bytes;
    if (ReadWholeFile(picked.path, bytes)) PasteTextIntoControl(editor, bytes);
    SetFocus(editor);
    ComposeOf(dlg).FindFromStart = 1;
}
