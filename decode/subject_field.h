#pragma once
// Giving a stored message a new subject. Pure text work.
#include <string>
#include <string_view>

// The message with its own Subject field (in the header, folded lines included) replaced by
// "Subject: " + subject; nothing else changes. Without a Subject field the line goes in front
// of the header's To field, else its From field; without either the message is returned as it
// is. Line breaks in the new subject become blanks.
std::string ReplaceSubjectField(std::string_view message, std::string_view subject);
