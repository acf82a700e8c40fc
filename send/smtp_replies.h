#pragma once
// Tests on SMTP reply lines: the number in their first three characters (leading digits only;
// none counts as 0).
#include <string_view>

int SmtpReplyCode(std::string_view line);
bool IsSmtpSuccess(std::string_view line);   // 200 to 299
bool IsSmtpPositive(std::string_view line);  // 200 to 399
