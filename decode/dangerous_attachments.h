#pragma once
// File-name endings that the attachment warnings treat as risky, with what such a file is.
#include <string>

constexpr int DangerousAttachmentCount = 70;
// Rows 1 to 70 (index 0 unused). A description is worded to follow "This is ".
extern std::string DangerousPattern[DangerousAttachmentCount + 1];
extern std::string DangerousDescription[DangerousAttachmentCount + 1];

// Fills both arrays, row 1 to row 70; the double endings (".doc.exe") stand before the plain ones.
void FillDangerousAttachmentTable();
