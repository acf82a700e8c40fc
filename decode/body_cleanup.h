#pragma once
// Turns a received message, or a body already on screen, into plain text for the text views,
// replies, read-aloud and the plain-text part of outgoing mail. Pure text work over Windows-1252
// text with CR LF line breaks; no window code. The one question it may ask goes through a
// callback, so the caller shows it.
//
// Every scan is one left-to-right pass: a cut never makes the scan start again from the top,
// and text that a step has cut or produced is not searched again by that step.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// What CleanMessageBody is given: a whole received message with its header and MIME parts, or
// a body that is already text or the program's own HTML. Any value other than 0 is BodyOnly.
enum BodyCleanMode : int { WholeMessage = 0, BodyOnly = 1 };

// Put after a character that a decoding step made from an escape, so a later decoder cannot
// read it and what follows as a new escape; every one is removed before a result is returned.
constexpr char MarkChar = '\xFF';
// Stands for one of the program's own quote markers in the result.
extern const char* const DashRule;

// The read-receipt tracking service whose script the user is offered to disable, the address
// prefix of its tracking image, the toolbar whose "hotbar_promo" adverts are dropped, and the
// list service whose "Do you Yahoo!?" footer link is dropped. Compared without regard to case.
extern const char* const TrackingServiceDomain;
extern const char* const TrackingImagePrefix;
extern const char* const ToolbarPromoDomain;
extern const char* const ListServiceDomain;

struct BodyCleanHooks {
    // The raw text of the message being viewed (CurrentMessage.RawText). The tracking-script
    // and toolbar-advert steps also remove their block from it, so a later clean-up of the
    // same loaded message does not meet it again. Null: only the working text changes.
    std::string* rawMessage = nullptr;
    // Asks the user TrackingScriptQuestion() (Yes/No); true for Yes. Empty: taken as No.
    std::function<bool(const std::string& question)> askDisableTracking;
};

// The text of the tracking-script question (shown with Yes and No, caption ProgramTitle).
std::string TrackingScriptQuestion();

struct CleanedBody {
    std::string text;
    // The scrolling-ticker text of a full-screen message, framed by "***"; empty for any other
    // message. The viewers append it to the text.
    std::string TickerNote;
    // The positions the clean-up's searches went over: a small multiple of the text's size
    // however its markers repeat, since no step searches again from the start after a cut.
    size_t scanSteps = 0;
};

// The plain text of `text`. On the plain path (a WholeMessage without HTML) `text` itself is
// cleaned and holds the result afterwards; on every other path it is left as it was. Never
// fails; an empty text gives an empty result.
CleanedBody CleanMessageBody(std::string& text, int mode, const BodyCleanHooks& hooks = {});

// `text` without every line that holds `pattern` (found without regard to case): from the
// match through the line break that ends its line. `pattern` is lower-cased. A match in a last
// line that has no line break after it stays.
std::string RemoveLinesContaining(std::string_view text, std::string& pattern);

// Cuts the blocks that carry no readable text (head, styles, scripts, buttons, the program's
// full-screen frame, Office markup, XML declarations) and the footers mail services add; turns
// rules, paragraphs, breaks and quote tags into line breaks and dash lines. The ticker text of a
// full-screen message goes to `tickerNote` (CleanedBody::TickerNote) when one is given.
std::string StripMarkupBlocks(std::string text, std::string* tickerNote = nullptr);

// Removes every remaining tag, replaces pictures with " {image} ", ends a line wherever a block
// of the page (paragraph, division, list item, table row, heading and the like) begins or ends
// and at every break, puts each list item on a line of its own after " o ", resolves entities and
// numeric references, tidies blanks and blank lines and puts a note about pictures that load
// from the web in front. "&lt;" and "&gt;" (and "&#60;", "&#62;") are resolved only after the
// last tag cut, so escaped text is never taken for a tag.
std::string FinishPlainText(std::string text);
