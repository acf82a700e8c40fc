#pragma once
// The texts of a reply and of a contact's greeting: the reply subject and its group tag, the
// greeting and introduction lines, the quoted text and the assembled message. Pure text work;
// builds natively. Random choices go through a picker so that callers decide how to choose.
#include <functional>
#include <string>

// One alternative of a ";"-separated list (PickRandomAlternative in the program).
using AlternativePicker = std::function<std::string(const std::string& list)>;

struct ReplySubjectParts {
    std::string subject;  // for the Subject field
    std::string group;    // for the group field: the bracketed tag, or empty
};
// The reply subject from a received subject value (already decoded): spam markers and every
// "re:"/"fw:" prefix removed, one "Re: " put in, a "[tag]" moved to the front. The tag is kept
// for the group field only when `listAddress` contains it (letter case ignored).
ReplySubjectParts ReplySubject(const std::string& value, const std::string& listAddress);

// The first "{" before a later "]" becomes "["; then the first "}" after the first "[" becomes "]".
std::string RepairTagBraces(std::string subject);

// A contact's group tag as the reply puts it into the group field: NULs made blanks, " []" and
// " {}" trimmed, then "[" and "]" added where the tag holds none. Empty stays empty.
std::string ContactGroupTag(std::string tag);
// The subject with every occurrence of `tag` (letter case ignored) cut out and the tag put in
// front: tag + " " + the rest. Braces are repaired first. An empty tag leaves the subject as it is.
std::string SubjectWithGroupTag(const std::string& subject, const std::string& tag);

struct ContactSubjectParts {
    std::string subject;
    std::string group;    // the wrapped tag, or empty
    bool groupSet = false;  // the group field takes `group` (a tag, or "[]"/"{}" emptying it)
};
// A contact chosen in the address book: its group tag (the record's text) replaces the first
// bracketed part of the subject field's text. "[omtesters]" is written "[OMTesters]".
ContactSubjectParts ContactSubject(const std::string& recordTag, const std::string& subjectField);
// "[OMTesters]" for "[omtesters]" in any letter case, else the tag.
std::string KnownTagSpelling(const std::string& tag);

// The text with "," appended when it holds none of ".,:!".
std::string WithGreetingComma(const std::string& text);
// hello + " " + nick, with the comma rule, + CR LF.
std::string ReplyGreeting(const std::string& hello, const std::string& nick);

// The ";"-separated word lists a reply picks from, and what it picked.
struct ReplyWordLists {
    std::string hello, re, bye, nick, signatures;
};
struct ReplyWords {
    std::string greeting;       // ReplyGreeting of a hello and a nick
    std::string intro;          // an alternative of re
    std::string bye;            // an alternative of bye, with the comma rule
    std::string signatureName;  // an alternative of signatures, not yet resolved
};
ReplyWords PickReplyWords(const ReplyWordLists& lists, const AlternativePicker& pick);

// The line before the quotation. With a "[tag]" in the subject: intro ("You wrote" becomes
// "You wrote to") + " [tag]:", preceded by name + " " when the two reply addresses differ and
// the second is not blank; without one: intro + ":". Ends in CR LF.
std::string IntroductionLine(const std::string& subject, const std::string& intro, const std::string& name,
                             const std::string& replyTo, const std::string& secondAddress);

// The answered text made ready to quote: earlier quotation marks and rules removed, trailing
// blanks and empty lines dropped, lines broken inside a paragraph joined. Ends in one CR LF.
std::string CleanQuotedText(const std::string& body);

// The reply's text: greeting (ending in CR LF), introduction line, "[QUOTE]" quoted "[UNQUOTE]",
// "YOUR TEXT HERE" and the closing block, the quotation last when quoteAtEnd.
std::string AssembleReplyText(const std::string& greeting, const std::string& introLine, const std::string& quoted,
                              const std::string& closingBlock, bool quoteAtEnd);

// The middle of a plain text (no "<html") that still begins with `greeting` and ends with
// `closing`, CR and LF trimmed off both its ends; false when the text is not such a text.
bool TextMiddle(const std::string& text, const std::string& greeting, const std::string& closing,
                std::string& middle);

// The picture tag of a signature picture file in `folder`.
std::string SignaturePictureTag(const std::string& folder, const std::string& name);
// True for a name ending in ".gif", ".jpg", ".png", ".bmp" or ".wmf" (any case).
bool IsSignaturePictureName(const std::string& name);
