#include "decode/subject_field.h"

#include <gtest/gtest.h>

namespace {

TEST(SubjectFieldTest, OnlyTheMessagesOwnSubjectFieldChanges) {
    struct Case {
        const char* message;
        const char* subject;
        const char* expected;
    } cases[] = {
        {"From: a@b.c\r\nSubject: Old\r\nTo: x@y.z\r\n\r\nBody\r\n", "New",
         "From: a@b.c\r\nSubject: New\r\nTo: x@y.z\r\n\r\nBody\r\n"},
        // folded lines go with the field
        {"Subject: Old and\r\n long\r\n\tlonger\r\nFrom: a@b.c\r\n\r\nBody\r\n", "New",
         "Subject: New\r\nFrom: a@b.c\r\n\r\nBody\r\n"},
        // any case of the field name; the body's lines and a quoted header stay
        {"SUBJECT: Old\r\nFrom: a@b.c\r\n\r\nSubject: Old\r\n", "New", "Subject: New\r\nFrom: a@b.c\r\n\r\nSubject: Old\r\n"},
        // a field whose name only ends in "Subject" is another field
        {"X-Subject: keep\r\nFrom: a@b.c\r\nTo: x@y.z\r\n\r\nB", "New",
         "X-Subject: keep\r\nFrom: a@b.c\r\nSubject: New\r\nTo: x@y.z\r\n\r\nB"},
        // no subject: in front of To, else From
        {"From: a@b.c\r\n\r\nTo: in body\r\n", "New", "Subject: New\r\nFrom: a@b.c\r\n\r\nTo: in body\r\n"},
        {"Date: x\r\n\r\nFrom: in body\r\n", "New", "Date: x\r\n\r\nFrom: in body\r\n"},
        // line breaks in the new subject never start a new field
        {"Subject: Old\r\n\r\nB", "New\r\nBcc: x@y.z", "Subject: New  Bcc: x@y.z\r\n\r\nB"},
        {"Subject: Old", "New", "Subject: New"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceSubjectField(c.message, c.subject), c.expected) << c.message;
}

}  // namespace
