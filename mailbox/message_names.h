#pragma once
// Where and under what name a new message file is stored: shared by the download and by saving
// a message from a viewer.
#include <windows.h>
#include <functional>
#include <string>

#include "mailbox/index_file.h"

// The inbox sub-folder named by a subject's first "[...]" (brackets included), made fit to be one
// folder name: control characters, path separators, ":" and the characters Windows refuses are
// removed, dots and blanks trimmed at both ends. "" when the subject names none.
std::string BracketFolderName(const std::string& safeSubject);

// The name of a new message file at the given time; when `taken` says a name is in use, the next
// free second is used (same form, same sort order). "" when no second of a whole day is free.
std::string ChooseMessageFileName(char readMark, char flag, const std::string& safeSubject,
                                  const SYSTEMTIME& time, const std::function<bool(const std::string&)>& taken);

// The same for a name of that form: its own time, or the next free second after it.
std::string NextFreeMessageFileName(MessageFileName name, const std::function<bool(const std::string&)>& taken);
