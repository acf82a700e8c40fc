#pragma once
// Bare web and mail addresses in one line of HTML text turned into links.
#include <string>
#include <string_view>

// Set by a line holding a block's opening tag and cleared by a later line holding its closing
// tag; while one is set, lines come back unchanged. They live for the whole run.
struct RunSkipFlagSet {
    bool script = false, object = false, applet = false, form = false, textarea = false;
};
extern RunSkipFlagSet RunSkipFlags;

// The line with each bare "http://"/"https://", "www." and mail address wrapped in an anchor;
// unchanged inside script, object, applet, form and textarea blocks, in lines with <embed or
// <meta, and when an address stands in an attribute value. `qpForm` nonzero writes "=3D" for
// the equals sign of the anchors (the text is still quoted-printable).
std::string LinkifyTextRun(const std::string& run, int qpForm);

// Block flags of LinkifyHtmlBody, one per block whose lines are left alone.
struct BodySkipFlagSet {
    bool object = false, applet = false, script = false, form = false, textarea = false, head = false,
         pre = false;
};
extern BodySkipFlagSet BodySkipFlags;

// Clears both sets of block flags; a page builder calls it before each document so that an
// unclosed block of one message leaves the next one alone.
void ResetLinkSkipFlags();

// A message body with its soft line breaks joined and the bare addresses outside skipped blocks
// linked line by line; unchanged when it holds "incredimail", or a body that already has
// anchors and no "&lt;". A line that holds an escaped character ("&lt;", "&gt;", "&quot;",
// "&amp;" or their upper-case forms) is linked as it reads, while what is written keeps every
// character outside the anchors as it stood: escaped text stays escaped, and an anchor replaces
// its address with the entities around it that the address took in ("&lt;http://a.org&gt;").
// Escaped tags are text: they neither open nor close a block.
std::string LinkifyHtmlBody(const std::string& text);
// The same written into `out` (whose memory is reused); `text` must not lie in `out`.
void LinkifyHtmlBodyInto(std::string_view text, std::string& out);
