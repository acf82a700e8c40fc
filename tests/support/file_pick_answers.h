#pragma once
// A file picker for tests to install with SetFilePicker: it keeps every request it was given and
// answers each with the set answer.
#include <windows.h>

#include <vector>

#include "base/file_pick.h"

namespace testing_support {

inline std::vector<FilePick> g_asked;  // the requests, in order
inline FilePicked g_answer;            // what every request gets

inline FilePicked AnswerPick(HWND, const FilePick& pick) {
    g_asked.push_back(pick);
    return g_answer;
}

}  // namespace testing_support
