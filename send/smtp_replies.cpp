/*
 * Reads a reply line's status number and tests its range: "250-OK" gives 250, "25" gives 25 and
 * "OK" gives 0.
 */
#include "send/smtp_replies.h"

int SmtpReplyCode(std::string_view line) {
    int code = 0;
    for (size_t i = 0; i < 3 && i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) code = code * 10 + (line[i] - '0');
    return code;
}

bool IsSmtpSuccess(std::string_view line) {
    int code = SmtpReplyCode(line);
    return code >= 200 && code <= 299;
}

bool IsSmtpPositive(std::string_view line) {
    int code = SmtpReplyCode(line);
    return code >= 200 && code <= 399;
}
