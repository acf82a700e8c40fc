/*
 * Pins down how the text of a reply is built: the subject with its tag and "Re:", the greeting and
 * introduction, the cleaned quotation, the assembled body and the signature picture. The tests are
 * mostly table driven: a local array holds inputs beside the exact expected output, and a loop
 * feeds the rows to one function, so a new rule usually needs just a new row. Checks use EXPECT,
 * so a failing row does not stop the rows after it. The tests share no state that changes and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/reply_text.h"

namespace {

// The parentheses matter: with braces, 80 and '-' would be taken as two characters of a list, not
// as a count and a fill character.
const std::string Rule80(80, '-');

// Serves as a predictable picker: the text before the first semicolon, trimmed of blanks, so "Hi ;
// Hello" is cut to "Hi " and then to "Hi". Without a semicolon, find returns npos and substr takes
// the whole list.
std::string FirstAlternative(const std::string& list) {
    const std::string first = list.substr(0, list.find(';'));
    const size_t start = first.find_first_not_of(' ');
    // A blank first alternative must leave here, because substr throws std::out_of_range when its
    // start is npos.
    if (start == std::string::npos) return "";
    return first.substr(start, first.find_last_not_of(' ') - start + 1);
}

}  // namespace

TEST(ReplySubjectText, PrefixesSpamMarkersAndTags) {
    struct Case {
        const char* value;
        const char* listAddress;
        const char* subject;
        const char* group;
    } cases[] = {
        {"Hello", "ann@example.com", "Re: Hello", ""},
        {"Re: RE: fw: FW: rE:  Hello   there ", "ann@example.com", "Re: Hello there", ""},
        {"Fw:Re:Re:Plans", "ann@example.com", "Re: Plans", ""},
        // Only prefixes that start a word go: the letters of "Score:" stay.
        {"Score: 5 to 3", "ann@example.com", "Re: Score: 5 to 3", ""},
        {"[Possible SPAM] Re: Offer", "x@example.com", "Re: Offer", ""},
        {"***SUSPECTED SPAM*** Deal [?? Probable Spam]", "x@example.com", "Re: Deal", ""},
        {"[possible spam] Deal", "x@example.com", "[possible spam] Re: Deal", ""},
        {"Re: [ club ] Meeting", "club@lists.example.org", "[club] Re: Meeting", "[club]"},
        {"[club] Meeting", "someone@else.org", "[club] Re: Meeting", ""},
        {"{Club] Meeting", "CLUB@lists.example.org", "[Club] Re: Meeting", "[Club]"},
        {"{club} Meeting", "club@lists.example.org", "Re: {club} Meeting", ""},
        {"Meeting {club", "club@lists.example.org", "Re: Meeting {club", ""},
        {"Re: before [tag] after", "tag@example.org", "[tag] Re: before after", "[tag]"},
        {"[tag]", "tag@example.org", "[tag] Re:", "[tag]"},
        {"[] empty", "x@example.org", "[] Re: empty", ""},
    };
    for (const Case& c : cases) {
        const ReplySubjectParts parts = ReplySubject(c.value, c.listAddress);
        EXPECT_EQ(parts.subject, c.subject) << c.value;
        EXPECT_EQ(parts.group, c.group) << c.value;
    }
}

// Curly braces turn square when a square bracket is there too. "{a} b" has none and stays, while
// the [z] in "x {y} [z]" makes {y} change as well.
TEST(ReplySubjectText, BracesRepairedOnlyAroundATag) {
    EXPECT_EQ(RepairTagBraces("{a] b"), "[a] b");
    EXPECT_EQ(RepairTagBraces("[a} b"), "[a] b");
    EXPECT_EQ(RepairTagBraces("{a} b"), "{a} b");
    EXPECT_EQ(RepairTagBraces("a} {b"), "a} {b");
    EXPECT_EQ(RepairTagBraces("x {y} [z]"), "x [y] [z]");
}

TEST(ContactTagText, GroupTagWrappedAndPutInFront) {
    struct Case {
        // These are std::string because one row holds a NUL: "cl\0b" with its explicit length 4
        // keeps the b, and the NUL is expected to come out as a blank.
        std::string tag, wrapped;
    } tags[] = {{"club", "[club]"}, {" [club] ", "[club]"}, {"{club}", "[club]"}, {"", ""},
                {"[]", ""},         {" { } ", ""},          {std::string("cl\0b", 4), "[cl b]"}};
    for (const auto& c : tags) EXPECT_EQ(ContactGroupTag(c.tag), c.wrapped) << c.tag;

    struct SubjectCase {
        const char* subject;
        const char* tag;
        const char* result;
    } subjects[] = {
        {"Re: [CLUB] news", "[club]", "[club] Re: news"},
        {"news [club] more [Club]", "[club]", "[club] news more"},
        {"Re: {club] news", "[club]", "[club] Re: news"},
        {"hello", "", "hello"},
        {"", "[club]", "[club]"},
    };
    // Copies of the tag go in whatever letter case, and one is put in front in the spelling of the
    // tag argument: "news [club] more [Club]" gives "[club] news more".
    for (const auto& c : subjects) EXPECT_EQ(SubjectWithGroupTag(c.subject, c.tag), c.result) << c.subject;
}

TEST(ContactTagText, ChosenContactReplacesTheSubjectsTag) {
    struct Case {
        std::string tag, subject, newSubject, group;
        // Tells two empty groups apart: a blank tag means none was given (false), while "[]" or
        // "{}" is a tag given as empty (true).
        bool groupSet;
    } cases[] = {
        {"club", "[old] Hello", "[club] Hello", "[club]", true},
        {"", "[old] Hello", "Hello", "", false},
        {"  ", "Hi [old] there", "Hi there", "", false},
        {"[]", "Hi", "Hi", "", true},
        {"{}", "Hi", "Hi", "", true},
        {"[omtesters]", "", "[OMTesters]", "[OMTesters]", true},
        {"OMTESTERS", "Test run", "[OMTesters] Test run", "[OMTesters]", true},
        {std::string("news\0\0", 6), "x", "[news] x", "[news]", true},
    };
    for (const Case& c : cases) {
        const ContactSubjectParts parts = ContactSubject(c.tag, c.subject);
        EXPECT_EQ(parts.subject, c.newSubject) << c.tag << "|" << c.subject;
        EXPECT_EQ(parts.group, c.group) << c.tag;
        EXPECT_EQ(parts.groupSet, c.groupSet) << c.tag;
    }
}

// Punctuation inside the line counts, not just at its end: the dot in "Dr. Who" and the comma in
// "Ann, Bob" both suppress the closing comma.
TEST(GreetingText, CommaOnlyWithoutPunctuation) {
    struct Case {
        const char* hello;
        const char* nick;
        const char* line;
    } cases[] = {
        {"Hi", "Bob", "Hi Bob,\r\n"},       {"Hello!", "Bob", "Hello! Bob\r\n"}, {"Dear", "Dr. Who", "Dear Dr. Who\r\n"},
        {"Hey", "you:", "Hey you:\r\n"},   {"Hi", "Ann, Bob", "Hi Ann, Bob\r\n"}, {"Hi", "", "Hi,\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplyGreeting(c.hello, c.nick), c.line) << c.hello << " " << c.nick;
}

TEST(GreetingText, WordsPickedThroughThePicker) {
    std::vector<std::string> asked;
    // Records the lists it is given, by reference, so the test can check the calls afterwards as
    // well as the words chosen.
    auto picker = [&](const std::string& list) {
        asked.push_back(list);
        return FirstAlternative(list);
    };
    const ReplyWords words = PickReplyWords({"Hi ; Hello", "You said;You wrote", "Cheers;Bye!", "Bobby;Bob", "sig.txt;Me"},
                                            picker);
    EXPECT_EQ(words.greeting, "Hi Bobby,\r\n");
    EXPECT_EQ(words.intro, "You said");
    EXPECT_EQ(words.bye, "Cheers,");
    EXPECT_EQ(words.signatureName, "sig.txt");
    // One call for each of the five lists; asking twice for the same list would raise this count
    // even if the words came out right.
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_EQ(WithGreetingComma("Bye!"), "Bye!");
}

TEST(IntroductionText, TagAndSecondAddressDecideTheLine) {
    struct Case {
        const char* subject;
        const char* intro;
        const char* replyTo;
        const char* second;
        const char* line;
    } cases[] = {
        {"[club] Re: x", "You wrote", "list@club.org", "list@club.org", "You wrote to [club]:\r\n"},
        {"[club] Re: x", "You wrote", "list@club.org", "  ", "You wrote to [club]:\r\n"},
        {"[club] Re: x", "You wrote", " LIST@club.org ", "list@club.org", "You wrote to [club]:\r\n"},
        {"[club] Re: x", "You wrote", "list@club.org", "ann@home.org", "Ann Smith You wrote to [club]:\r\n"},
        {"[club] Re: x", "You said", "", "", "You said [club]:\r\n"},
        {"[club] Re: x", "You wrote:", "", "", "You wrote: [club]:\r\n"},
        {"Re: x", "You wrote", "a@b.org", "c@d.org", "You wrote:\r\n"},
        {"Re: x ] [", "On Monday you wrote", "", "", "On Monday you wrote:\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntroductionLine(c.subject, c.intro, "Ann Smith", c.replyTo, c.second), c.line) << c.second;
}

// Other rows cover what disappears: quote marks, long rules, {image}, NULs and surplus blank
// lines. A rule is cut out of its line rather than taking the line along, so the " tail" behind
// the 80 hyphens survives and joins "more". Even an empty body gives one line end.
TEST(QuotedText, CleanedAndUnwrapped) {
    struct Case {
        std::string body, quoted;
    } cases[] = {
        // Lines broken inside a paragraph are joined; empty and indented lines stay.
        {"line one\r\nline two\r\nline three\r\n\r\nnext para\r\n  indented\r\nback\r\n",
         "line one line two line three\r\n\r\nnext para\r\n  indented back\r\n"},
        {"a\r\n[QUOTE]\r\nb\r\n[UNQUOTE]\r\nc", "a b c\r\n"},
        {"top\r\n" + std::string(50, '_') + "\r\nbelow\r\n\r\n" + std::string(50, '~') + "\r\nend",
         "top below\r\n\r\nend\r\n"},
        {"text\r\n" + Rule80 + "\r\n\r\nmore\r\n " + Rule80 + " tail", "text\r\n\r\nmore tail\r\n"},
        {"   hi  \r\n\r\n\r\n  ", "hi\r\n"},
        {"word \r\nnext", "word next\r\n"},
        {"see {image} here{image}\r\n", "see here\r\n"},
        {std::string("nu\0l\r\n", 6), "nul\r\n"},
        {"", "\r\n"},
        {"\r\n\r\n", "\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanQuotedText(c.body), c.quoted) << c.body;
}

TEST(ReplyAssembly, QuotationBeforeOrAfterYourText) {
    const std::string greeting = "Hi Bob,\r\n", intro = "You wrote:\r\n", quoted = "The text.\r\n",
                      closing = "Bye,\r\nMe";
    EXPECT_EQ(AssembleReplyText(greeting, intro, quoted, closing, false),
              "Hi Bob,\r\n\r\nYou wrote:\r\n[QUOTE]\r\nThe text.\r\n[UNQUOTE]\r\n\r\nYOUR TEXT HERE\r\n\r\nBye,\r\nMe");
    // With the last argument true, the quotation moves behind the closing. The layout then differs
    // in two more details: an empty line separates the introduction from [QUOTE], and nothing
    // follows [UNQUOTE].
    EXPECT_EQ(AssembleReplyText(greeting, intro, quoted, closing, true),
              "Hi Bob,\r\n\r\nYOUR TEXT HERE\r\n\r\nBye,\r\nMe\r\n\r\nYou wrote:\r\n\r\n[QUOTE]\r\nThe text.\r\n[UNQUOTE]");
    EXPECT_EQ(AssembleReplyText("Hi {image} you,\r\n", intro, quoted, "Bye{image}", false),
              "Hi you,\r\n\r\nYou wrote:\r\n[QUOTE]\r\nThe text.\r\n[UNQUOTE]\r\n\r\nYOUR TEXT HERE\r\n\r\nBye");
}

// The middle counts as plain when the text starts with the greeting, ends with the closing and has
// no HTML between them. "Hi" is shorter than either and must be refused as well.
TEST(ReplyAssembly, MiddleOfAnUnchangedPlainText) {
    const std::string greeting = "Hi Bob,\r\n", closing = "Bye,\r\nMe";
    struct Case {
        std::string text;
        bool plain;
        std::string middle;
    } cases[] = {
        {greeting + "\r\nYou wrote:\r\nmiddle\r\n\r\n" + closing, true, "You wrote:\r\nmiddle"},
        {greeting + "\r\n\r\n\r\n" + closing, true, ""},
        {greeting + "<HTML>x\r\n" + closing, false, ""},
        {"Hello Bob,\r\nmiddle\r\n" + closing, false, ""},
        {greeting + "middle\r\nBye,\r\nMe and more", false, ""},
        {"Hi", false, ""},
    };
    for (const Case& c : cases) {
        // Starts with a value no row expects, so the row with an empty middle fails if the
        // function reports success without writing its result.
        std::string middle = "unset";
        EXPECT_EQ(TextMiddle(c.text, greeting, closing, middle), c.plain) << c.text;
        if (c.plain) {
            EXPECT_EQ(middle, c.middle);
        }
    }
}

TEST(SignatureText, PictureNamesAndTag) {
    for (const char* name : {"a.gif", "b.JPG", "c.png", "d.bmp", "e.Wmf"}) EXPECT_TRUE(IsSignaturePictureName(name));
    // The last extension decides, so "c.png.doc" is refused, and "gif" without a dot has no
    // extension at all.
    for (const char* name : {"a.txt", "gif", "b.jpeg", "c.png.doc"}) EXPECT_FALSE(IsSignaturePictureName(name));
    // The folder is passed with its closing backslash; the expected path shows folder and name
    // joined directly.
    EXPECT_EQ(SignaturePictureTag("C:\\P\\OM_Data\\OM_SigFiles\\", "me.gif"),
              "<img src=\"C:\\P\\OM_Data\\OM_SigFiles\\me.gif\" border=\"0\" alt=\"\" align=\"top\">");
}
