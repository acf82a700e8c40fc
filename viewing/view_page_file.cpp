#include "viewing/view_page_file.h"

#include <windows.h>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "decode/mime.h"
#include "decode/preview_text.h"
#include "decode/view_page.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "toolkit/message_box.h"
#include "viewing/preview_window.h"

namespace {

constexpr int AttachedTextArea = 2953;  // the attached-message window's text area

struct BusyWhileBuilding {
    BusyWhileBuilding() { PreviewBusy = 1; }
    ~BusyWhileBuilding() { PreviewBusy = 0; }
};

// The text the window that asked shows: the attached-message window's while it is open, else
// the preview's; without the blanks that pad it and with CR LF line ends.
std::string ShownText() {
    HWND area = Viewing.AttachedMessageWindow ? GetDlgItem(Viewing.AttachedMessageWindow, AttachedTextArea) : nullptr;
    if (!area) return PreviewText();
    const int length = GetWindowTextLengthA(area);
    std::string raw(static_cast<size_t>(length) + 1, '\0');
    raw.resize(static_cast<size_t>(GetWindowTextA(area, raw.data(), length + 1)));
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' || raw[i] == '\n') {
            text += "\r\n";
            if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        } else {
            text += raw[i];
        }
    }
    const size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

bool Fail(unsigned long error) {
    ShowMessage(SystemErrorText(error), 64, "ERROR", nullptr);
    return false;
}

}  // namespace

bool BuildHtmlViewPage() {
    BusyWhileBuilding busy;
    // The attached-message window shows a message of its own: its parts, not the carrier's.
    const bool attached = Viewing.AttachedMessageWindow != nullptr;
    const std::vector<std::string>& list =
        attached ? AttachmentListing.AttachedMessageAttachmentList : AttachmentListing.AttachmentList;
    const std::string attachedFolder = ProgramFolder + "om_data\\Attached";

    ViewPageInput in;
    in.message = CurrentMessage.WorkingCopy;
    in.previewText = ShownText();
    if (list.size() > 1) in.attachments.assign(list.begin() + 1, list.end());
    in.attachedFolder = attachedFolder + "\\";
    ViewPage page = BuildViewPageText(in);

    if (page.picturesShown && !AttachmentListing.SkipUnpack) {
        MakeFolder(attachedFolder);
        EmptyFolder(attachedFolder);
        std::string message = attached ? CurrentMessage.WorkingCopy : CurrentMessage.RawText;
        UnpackOptions options;
        options.UnpackTargetFolder = attachedFolder;
        // The pictures are shown by the names unpacking saved them under; the viewer's own list
        // stays as the viewer filled it.
        options.keepAttachmentList = true;
        const UnpackResult unpacked = UnpackMessage(message, options);
        std::vector<std::string> saved;
        if (unpacked.listed.size() > 1) saved.assign(unpacked.listed.begin() + 1, unpacked.listed.end());
        if (saved != in.attachments) {
            in.attachments = std::move(saved);
            page = BuildViewPageText(in);
        }
    }

    const std::string path = page.kind == ViewPageKind::Html
                                 ? ProgramFolder + "om.htm"
                                 : (AppPaths.WebArchivePath.empty() ? ProgramFolder + "om.mht" : AppPaths.WebArchivePath);
    if (!WriteFileReplacing(path, page.text)) return Fail(GetLastError());
    CurrentMessage.WorkingCopy = std::move(page.text);
    CurrentFilePath = path;
    return true;
}
