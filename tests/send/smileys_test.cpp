// The smiley codes of a text as pictures. Builds natively too.
#include <gtest/gtest.h>

#include "send/smileys.h"
#include "text/text_util.h"

namespace {

const std::string Paths[SmileyPictureCount] = {"C:\\s\\cry.gif", "C:\\s\\kiss.gif",  "C:\\s\\laugh.gif",
                                               "C:\\s\\oh.gif",  "C:\\s\\sad.gif",   "C:\\s\\think.gif",
                                               "C:\\s\\tongue.gif", "C:\\s\\wink.gif"};

// The result written short: each picture tag as {name}, the tag with "BORDER=" as {NAME}.
std::string Short(std::string text) {
    for (const char* name : {"cry", "kiss", "laugh", "oh", "sad", "think", "tongue", "wink"}) {
        const std::string path = std::string("C:\\s\\") + name + ".gif";
        text = ansi::ReplaceAll(text, "<img src=\"" + path + "\" border=\"0\" alt=\"\" align=\"top\">",
                                std::string("{") + name + "}");
        text = ansi::ReplaceAll(text, "<img src=\"" + path + "\" BORDER=\"0\" alt=\"\" align=\"top\">",
                                "{" + ansi::Upper(name) + "}");
    }
    return text;
}

TEST(Smileys, EveryCodeBecomesItsPicture) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {":-/ :-\\ :-o :-O :-x :-X :-) :-D", "{think} {think} {oh} {oh} {kiss} {kiss} {laugh} {laugh}"},
        {":'( ;'( :-( ;-( :-p :-P ;-)", "{cry} {cry} {sad} {sad} {tongue} {tongue} {wink}"},
        // Short codes only at the start, after a blank or at a line start; the start takes the tag
        // with "BORDER=" for ":(" and ";)".
        {":) a:) b :)", "{laugh} a:) b {laugh}"},
        {":( a:( b :(", "{SAD} a:( b {sad}"},
        {";) a;) b ;)", "{WINK} a;) b {wink}"},
        {"x\r\n:) y\r\n:( z\r\n;) w", "x\r\n<br />{laugh} y <br />{sad} z\r\n<br />{wink} w"},
        // A code before a line break takes the break with it.
        {"ok :-)\r\nnext", "ok {laugh}<br />next"},
        {"a :)\r\nb :(\r\nc ;)\r\nd", "a {laugh}<br />b {sad}<br />c {wink}<br />d"},
        {"x\r\n:)\r\ny\r\n:(\r\nz\r\n;)\r\nw",
         "x<br />{laugh}<br />y <br />{sad}<br />z<br />{wink}<br />w"},
        {":-\\\r\n:-O\r\n:-X\r\n:-D\r\n:'(\r\n;-(\r\n:-P\r\n;-)\r\n",
         "{think}<br />{oh}<br />{kiss}<br />{laugh}<br />{cry}<br />{sad}<br />{tongue}<br />{wink}<br />"},
        // Earlier pictures first: ";-)" is not a sad ";-(" and ":-/" inside an address stays.
        {"http://x :-/", "http://x {think}"},
        {"no smiley: (here) ;-", "no smiley: (here) ;-"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ApplySmileys(text, Paths);
        EXPECT_EQ(Short(text), c.expected) << c.text;
    }
}

}  // namespace
