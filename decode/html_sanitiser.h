#pragma once
// The allow-list cleaner every page made from received mail passes before it is written: what
// is left can run no script and fetch nothing from the web but pictures named in <img src>.
// One left-to-right pass; text stays as it was written (escaped text stays escaped).
#include <string>
#include <string_view>

// Only listed elements and attributes stay. Script, style sheets that are not safe, frames,
// objects, embeds, applets, noscript blocks and comments go with their content; forms and their
// controls, base, link, and meta that declares (http-equiv, a character set) or points at a URL
// go, their text kept; the page builder declares the page's set. href keeps only
// http, https, mailto and "#" targets; src keeps only cid:, files on a local drive and (on img)
// http and https pictures; background keeps only cid: and local files. Styles with expression,
// behavior, -moz-binding, @import, script schemes or url() of anything but cid: and local files
// go. Attribute values come out in double quotes; a "<" that opens no tag is written "&lt;".
// Every "+" comes out as "&#43;" (in a style sheet "\2B "), so that no reading of the page as
// UTF-7 can find markup the cleaner did not see.
std::string SanitiseHtml(std::string_view html);
// The same into `out` (emptied first), whose memory is used again; room is left for a <meta>.
void SanitiseHtmlInto(std::string_view html, std::string& out);
// The same written after what `out` holds.
void AppendSanitisedHtml(std::string_view html, std::string& out);

// An attribute value as the browser reads it: character references resolved, with or without
// ";" (the named ones that can hide markup or a scheme among them); a reference past one byte
// becomes "\x01"; unknown names stay as written.
std::string ReadCharacterReferences(std::string_view value);

// True when a style text (a style attribute's value with its entities read, or the content of
// a <style> element) is free of the constructs above.
bool IsSafeStyleText(std::string_view css);
