#pragma once
// MIME unpacking and attachment listing of received messages: UnpackMessage saves the named parts
// of a message as files and writes its HTML page; the listers name the attachments for the
// viewers' drop-downs. Both walk the structure that ParseMime finds, in one pass, decode every
// part by its Content-Transfer-Encoding and name it the same way, so a listed name is always the
// name of the file that unpacking saves. No window code: boxes and sounds go through hooks.
#include <functional>
#include <string>
#include <vector>

#include "decode/attachment_file.h"
#include "decode/attachment_risk.h"

// What listing a message leaves for the viewers and the commands that come after it; written
// only by the functions below.
struct AttachmentListState {
    // The viewers' attachment lists. Line [0] is "Attached files..." while a message is walked
    // and then a summary that begins with a blank; lines [1] and up are file names.
    std::vector<std::string> AttachmentList;
    std::vector<std::string> AttachedMessageAttachmentList;
    // 1 after ListAttachments saved the uuencoded attachments of a message that has nothing else
    // to unpack: UnpackMessage then does nothing.
    int SkipUnpack = 0;
};

extern AttachmentListState AttachmentListing;

constexpr const char* AttachmentListHeading = "Attached files...";

// What unpacking and listing show on screen; every hook may be empty.
struct AttachmentUi {
    RiskWarningUi risk;
    // "File x exists / Saved as: y": the information box (flags 0x40, ProgramTitle, MainWindow).
    std::function<void(const std::string& text)> notice;
};

struct UnpackOptions {
    // The folder that receives the parts and the page (Settings "UnpackFolder"); no trailing "\".
    std::string UnpackTargetFolder;
    AttachmentUi ui;
    FileCreator* files = nullptr;  // null: the disk
    // True: AttachmentList stays as the viewer filled it, and the list this unpacking makes comes
    // back in UnpackResult.listed instead.
    bool keepAttachmentList = false;
};

struct UnpackResult {
    bool skipped = false;                  // SkipUnpack was set: nothing was done
    int saved = 0;                         // files written (the page included)
    int failed = 0;                        // files that could not be written
    std::vector<std::string> failedNames;  // their names, for the caller's message
    std::string pagePath;                  // the page written, empty when none
    std::vector<std::string> listed;       // with keepAttachmentList: the heading and the names saved
};

// Saves every uuencoded file and every named part of `text` with a non-blank body in
// UnpackTargetFolder, lists each saved name (and only those) in AttachmentList (after "Attached files...") and warns about risky names; writes the
// message's HTML page as subject name + ".htm" (numbered like any file when the name is taken).
// `text` is changed in place: broken closing HTML tags are mended, a missing "<html>" is put
// after the header, base64 text parts are replaced by their decoded text with
// "quoted-printable" written over "base64", and a single-part base64 body by its bytes.
// Nothing is ever replaced: a taken name gets a number and the notice hook is told.
UnpackResult UnpackMessage(std::string& text, const UnpackOptions& options);

struct ListOptions {
    // Where ListAttachments saves a uuencoded attachment (the Attached folder).
    std::string AttachedFolder;
    AttachmentUi ui;
    FileCreator* files = nullptr;  // null: the disk
};

struct ListResult {
    int saved = 0;   // the uuencoded file, when one was saved
    int failed = 0;  // it could not be saved
    // 1 when the listing met a base64 part; the plain-text preview keeps the decoded working
    // copy only then.
    int Base64PartFlag = 0;
};

// Lists the attachments of the preview's working copy in AttachmentList, ending with the
// summary line, and appends the MIME parts' names to `names` separated by " - ". Every complete
// uuencoded block is decoded and saved in the Attached folder and listed first (a single one
// alone gives " 1 file attached."); SkipUnpack is set when nothing else is left to unpack.
// Base64 text parts are decoded in place in `workingCopy`.
ListResult ListAttachments(std::string& names, std::string& workingCopy, const ListOptions& options);

// The same for the window that shows an attached message, into AttachedMessageAttachmentList:
// no uuencoded blocks; unencoded parts must be text, an attached message or
// application/octet-stream; a single-part base64 body is decoded in place (with "=" written as
// "=3D") and nothing is listed for it.
ListResult ListAttachedMessageParts(std::string& names, std::string& workingCopy, const ListOptions& options);

// " No files attached...", " 1 file attached" or " N files attached".
std::string AttachmentSummaryLine(size_t count);
