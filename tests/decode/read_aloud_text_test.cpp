#include "decode/read_aloud_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pieces the sentence walk hands to a voice, the rest marked with "|".
std::vector<std::string> Walk(const std::string& text) {
    std::vector<std::string> spoken;
    size_t begin = 0;
    for (;;) {
        SentenceStep step = NextSentence(text, begin);
        if (step.speak) spoken.push_back(step.rest ? "|" + step.piece : step.piece);
        if (step.rest) return spoken;
    }
}

TEST(ReadAloudTextTest, RewritesAreWholeWordsAndNeverRescanWhatTheyWrote) {
    struct Case {
        const char* text;
        const char* read;
    } cases[] = {
        {"OM", " oh em "},
        {"FROM OMAHA NYCE", "FROM OMAHA NYCE"},
        {"(OM)", "( oh em )"},
        // " dot com" is not read again as ".com", nor the dots it wrote as sentence ends
        {"x.com", "x dot com"},
        {"www.a.com", "www dot a dot com"},
        {"WWW.A.COM!", "WWW dot A dot COM! "},
        {"----------------------------------------", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RewriteForReading(c.text), c.read) << c.text;
}

TEST(ReadAloudTextTest, TheWalkSkipsLoneMarksAndSpeaksTheRestAsItIs) {
    struct Case {
        const char* text;
        std::vector<std::string> spoken;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"No end", {"|No end"}},
        {"One. Two", {"One.", "| Two"}},
        {"Dots... more", {"Dots...", "| more"}},
        {"! ? . Yes.", {"Yes."}},
        {"' .. Next.", {"Next."}},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(c.text), c.spoken) << c.text;
}

}  // namespace
