#pragma once
// The browser view's page of the message in the working copy of CurrentMessage, on disk.
#include <string>

// Writes om.htm or om.mht in the program folder for the working copy of CurrentMessage (the
// raw copy is unpacked for the pictures of a plain message), leaves the page text in the
// working copy and points CurrentFilePath at the page. `shownText` is the text the asking viewer
// shows; `attachedMessage` says the attached-message window asks: its message (the working copy)
// has parts of its own. PreviewBusy is set while it runs. On a failure it shows the "ERROR" box,
// keeps CurrentFilePath and the other paths as they were and returns false.
bool BuildHtmlViewPage(const std::string& shownText, bool attachedMessage = false);
