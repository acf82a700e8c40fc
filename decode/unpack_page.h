#pragma once
// The page that UnpackMessage writes for a message's HTML text: the document cut from its HTML
// part, small repairs, the advertising and tracking blocks of a few mail services taken out,
// "cid:" picture references pointed at the saved files and long runs of empty lines shortened.
// Pure text work; every step is one left-to-right pass.
#include <string>
#include <string_view>
#include <unordered_map>

// From the first "<html" through the line that holds the first "</html" after it (that line's
// break included), or to the end when there is no "</html". A text with "</html" but no "<html"
// gets "<html>" put in front. Empty when the text holds neither tag.
std::string TakeHtmlDocument(std::string_view html);

// Blanks at line ends dropped; "&#9;" made a blank; a <PARAM> that follows a tag on the same
// line put on its own line; the first unquoted "background=" value put in double quotes.
std::string RepairHtmlText(std::string_view html);

// The mailing-list footer separators, a read-receipt notice table, a toolbar advert, the
// <BASE> tag, "scrippy" <META> tags, a web host's ad blocks, recommendation markers, list
// footers, the "Do you Yahoo!?" line and free-host head and foot blocks.
std::string RemoveAdvertBlocks(std::string html);

// Every "cid:" reference whose id (lower case) is a key of `paths` replaced by that path, put
// in double quotes unless a double quote stands before it. Keys are "cid:" + id in lower case.
std::string PointCidReferences(std::string_view html, const std::unordered_map<std::string, std::string>& paths);

// The content-id key of a part: "cid:" + the Content-ID value without double quotes, ";",
// blanks, "<" and ">", in lower case.
std::string ContentIdKey(std::string_view contentId);

// Runs of CR LF pairs shortened: for n from 20 down to 3 every group of n pairs (left to right,
// not overlapping) becomes one pair, so 5 become 1, 2 stay 2 and 21 become 2.
std::string ShortenLineBreakRuns(std::string_view html);
