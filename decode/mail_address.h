#pragma once
// The one form of a mail address that the program sends to.
#include <string_view>

// True when the whole text is one address of the form the sender accepts: one or more of
// a-z 0-9 . _ / + -, then "@", then one or more of a-z 0-9 . - (lower case only).
bool IsValidMailAddress(std::string_view address);
