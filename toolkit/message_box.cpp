#include "toolkit/message_box.h"

int ShowMessage(const std::string& text, UINT flags, const std::string& caption, HWND owner) {
    return MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}
