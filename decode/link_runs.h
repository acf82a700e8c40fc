#pragma once
// Bare web and mail addresses in one line of HTML text turned into links.
#include <string>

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
