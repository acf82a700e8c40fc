#pragma once
// File-name endings that the attachment warnings treat as risky, with what such a file is.
#include <array>
#include <string_view>

constexpr int DangerousAttachmentCount = 70;
using DangerousColumn = std::array<std::string_view, DangerousAttachmentCount + 1>;

// Rows 1 to 70 (row 0 empty); the double endings (".doc.exe") stand before the plain ones. A
// description is worded to follow "This is ".
extern const DangerousColumn DangerousPattern;
extern const DangerousColumn DangerousDescription;
