/*
 * Checks how a server's reply line is turned into a number and then judged. The leading digits,
 * three at most, make the code; 2xx counts as success, 2xx and 3xx as positive.
 */
#include <gtest/gtest.h>
#include "send/smtp_replies.h"

// "2x5" stops at the letter and gives 2, "2501" stops after three digits and gives 250.
TEST(SmtpReplies, SuccessIs2xxAndPositiveIs2xxOr3xx) {
    struct Case {
        const char* line;
        int code;
        bool success, positive;
    } cases[] = {
        {"250-smtp.example.org", 250, true, true}, {"250 OK", 250, true, true},
        {"220 ready", 220, true, true},           {"354 Start mail input", 354, false, true},
        {"334 VXNlcm5hbWU6", 334, false, true},    {"199 odd", 199, false, false},
        {"400 later", 400, false, false},          {"535 5.7.8 failed", 535, false, false},
        {"", 0, false, false},                     {"OK then", 0, false, false},
        {"25", 25, false, false},                  {"2x5", 2, false, false},
        {"2501", 250, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmtpReplyCode(c.line), c.code) << c.line;
        EXPECT_EQ(IsSmtpSuccess(c.line), c.success) << c.line;
        EXPECT_EQ(IsSmtpPositive(c.line), c.positive) << c.line;
    }
}
