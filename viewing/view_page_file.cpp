/*
 * Builds the browser page for the current message, writes it to disk and makes it the current
 * file. The page is built from the listed attachments first; if it shows pictures, the message may
 * be unpacked and the page built again with the saved names. The working copy and CurrentFilePath
 * change only after the file is written.
 */
#include "viewing/view_page_file.h"

#include <windows.h>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "decode/mime.h"
#include "decode/preview_text.h"
#include "decode/view_page.h"
#include "mailbox/current_message.h"
#include "toolkit/message_box.h"

namespace {

// The destructor clears the flag on every return, the failed write included.
struct BusyWhileBuilding {
    BusyWhileBuilding() { PreviewBusy = 1; }
    ~BusyWhileBuilding() { PreviewBusy = 0; }
};

bool Fail(unsigned long error) {
    ShowMessage(SystemErrorText(error), 64, "ERROR", nullptr);
    return false;
}

}  // namespace

bool BuildHtmlViewPage(const std::string& shownText, bool attached) {
    BusyWhileBuilding busy;
    // The attached-message window shows a message of its own: its parts, not the carrier's.
    const std::vector<std::string>& list =
        attached ? AttachmentListing.AttachedMessageAttachmentList : AttachmentListing.AttachmentList;
    const std::string attachedFolder = ProgramFolder + "om_data\\Attached";

    ViewPageInput in;
    in.message = CurrentMessage.WorkingCopy;
    in.previewText = shownText;
    // The first entry is not passed on: a list of three gives two attachments, a list of one gives
    // none.
    if (list.size() > 1) in.attachments.assign(list.begin() + 1, list.end());
    in.attachedFolder = attachedFolder + "\\";
    ViewPage page = BuildViewPageText(in);

    if (page.picturesShown && !AttachmentListing.SkipUnpack) {
        MakeFolder(attachedFolder);
        // Clears out files from earlier unpacking before this message's own are saved.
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
        // The second build is needed only when the saved names differ from the listed ones, since
        // the page refers to pictures by name.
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
