#pragma once
#include <string>

// A text made fit for a file name: the characters * / : ? \ $ % & ' ; . | < > " and tab removed,
// cut to 40 characters and trimmed. The argument keeps the cleaned, cut text before the trim.
std::string MakeSafeFileName(std::string& text);
