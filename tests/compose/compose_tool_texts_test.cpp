/*
 * Checks the text helpers behind the compose tools: the preview's body and its line break tags,
 * the theme script line in a message, and the attachments field with the files picked in a dialog.
 * The attachment functions run in sequence, one taking what the other gives: the dialog's answer
 * becomes lines, and the lines become the question and, with the tidied old field, the new one.
 */
#include "compose/compose_tool_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PreviewBody, ABlankTextPreviewsAsThePlaceForTheText) {
    EXPECT_EQ(PreviewBodyText(""), "YOUR TEXT HERE");
    EXPECT_EQ(PreviewBodyText("   "), "YOUR TEXT HERE");
    EXPECT_EQ(PreviewBodyText(" hi "), " hi ");
    // Tags are known in capitals and in small letters; the mixed "<Br>" stays as it is.
    EXPECT_EQ(UnifiedLineBreakTags("a<BR />b<BR>c<br>d<br />e<Br>"), "a<br />b<br />c<br />d<br />e<Br>");
}

TEST(ThemeScriptLines, RemovedWithTheirLineBreaksAndOnlyWhenWhole) {
    struct Case {
        std::string text, left;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"Hello\r\n[[C:\\t\\s.txt]]\r\n", "Hello", true},
        // In the middle: the lines around it stay apart.
        {"a\r\n[[x]]\r\nb", "a\r\nb", true},
        {"a\r\n[[x]]\r\n[[y]]\r\nb\r\n[[z]]\r\n", "a\r\nb", true},
        // Not closed on its line: it stays, and so does everything after it.
        {"a\r\n[[x\r\n]]\r\nb\r\n", "a\r\n[[x\r\n]]\r\nb\r\n", false},
        {"a\r\n[[x]] more\r\nb", "a\r\n[[x]] more\r\nb", false},
        // Without a line break after it, or at the very start, it is not a script line.
        {"a\r\n[[x]]", "a\r\n[[x]]", false},
        {"[[x]]\r\nb", "[[x]]\r\nb", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(RemoveThemeScriptLines(text), c.removed) << c.text;
        EXPECT_EQ(text, c.left) << c.text;
    }
}

TEST(ThemeScriptLines, AddedOnALineOfItsOwnAndRenewedInPlace) {
    EXPECT_EQ(WithThemeScriptLine("Hi", "C:\\s.txt"), "Hi\r\n[[C:\\s.txt]]\r\n");
    EXPECT_EQ(WithThemeScriptLine("Hi\r\n", "C:\\s.txt"), "Hi\r\n[[C:\\s.txt]]\r\n");
    std::string text = WithThemeScriptLine("Hi", "C:\\old.txt");
    // Removal also takes the line break before the script line and leaves "Hi", so the new script
    // line does not end up under an empty one.
    RemoveThemeScriptLines(text);
    EXPECT_EQ(WithThemeScriptLine(text, "C:\\new.txt"), "Hi\r\n[[C:\\new.txt]]\r\n");
}

TEST(AttachFiles, TheFieldWithTheChosenFiles) {
    struct Case {
        std::string field, answer, question, result, lastAttached;
    };
    // NUL characters separate the folder and the names, so the length must be given or the string
    // would end after the folder: 7 + 1 + 5 + 1 + 5 + 2 = 21.
    const std::string both("C:\\docs\0a.txt\0b.txt\0\0", 21);
    const std::vector<Case> cases = {
        {"x.doc ;", both, "You selected these files:\r\n\r\nFolder = C:\\docs\r\na.txt\r\nb.txt",
         "x.doc;C:\\docs\\a.txt;C:\\docs\\b.txt;", "C:\\docs"},
        {"", "C:\\docs\\one.pdf", "You selected this file:\r\n\r\nC:\\docs\\one.pdf", "C:\\docs\\one.pdf",
         "C:\\docs\\one.pdf"},
        {" a.txt ; b.txt ", std::string("C:\\\0c.txt\0", 10), "You selected these files:\r\n\r\nFolder = C:\\\r\nc.txt",
         "a.txt;b.txt;C:\\c.txt;", "C:"},
    };
    for (const Case& c : cases) {
        const std::string lines = ChosenFilesLines(c.answer);
        EXPECT_EQ(ChosenFilesQuestion(lines), c.question);
        const AttachedFiles added = AddChosenFiles(CleanAttachmentField(c.field), lines);
        EXPECT_EQ(added.field, c.result);
        EXPECT_EQ(added.lastAttached, c.lastAttached);
    }
    EXPECT_EQ(CleanAttachmentField(" ; x.doc ;  y.doc ; "), "x.doc; y.doc");
    // A field of blanks alone comes back unchanged.
    EXPECT_EQ(CleanAttachmentField("   "), "   ");
}

}  // namespace
