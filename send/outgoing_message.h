#pragma once
// The message being sent, the group address files that stand in its To address, and the small
// helpers that the compose and send code share.
#include <windows.h>
#include <string>
#include <string_view>
#include <vector>

#include "base/paths.h"  // RelocateDataPath
#include "base/settings.h"
#include "decode/mail_address.h"  // IsValidMailAddress

// The fields of the message being sent. The sender fields are the [Name] settings themselves,
// so the last message's sender, greeting words, server and log choice start the next one.
struct OutgoingMessageRecord {
    std::string& YourSMTPServer = Settings.Name.YourSMTPServer;  // account title; the host while sending
    std::string& YourName = Settings.Name.YourName;
    std::string& YourNick = Settings.Name.YourNick;
    std::string& YourAddress = Settings.Name.YourAddress;
    std::string& YourHello = Settings.Name.YourHello;
    std::string& YourRe = Settings.Name.YourRe;
    std::string& YourBye = Settings.Name.YourBye;
    std::string ToName;
    std::string& ToNick = Settings.Name.ToNick;
    std::string ToAddress;  // an address, or the full path of a group address file ("C:...")
    std::string ReplyTo;
    std::string Bcc;          // ";"-separated
    std::string Subject;
    std::string Attachments;  // ";"-separated paths
    std::string Body;         // the markup text; the finished HTML document while it is sent
    std::string InReplyTo;    // the answered message's Message-Id, without angle brackets
    int& LogReplies = Settings.Name.LogReplies;
    int Priority = 3;  // 1 high, 3 normal, 5 low
};
extern OutgoingMessageRecord OutgoingMessage;

// Group address files: one recipient a line, the first word the address, ";" lines comments.
// A To address whose second character is ":" is the path of such a file.
bool IsGroupAddressPath(std::string_view toAddress);


struct GroupAddressEntry {
    std::string line;     // the line stripped of blanks, tabs and angle brackets at its ends
    std::string address;  // lower-cased; empty when the line holds no valid address
};
// The entries of a group file's text in order, comments and empty lines left out. Lines end in
// CR LF or LF.
std::vector<GroupAddressEntry> ParseGroupAddressText(std::string_view text);
// The same for a file; false when it cannot be read.
bool ReadGroupAddressFile(const std::string& path, std::vector<GroupAddressEntry>& entries);

// Rewrites every "[[fullname]]" and "[[nickname]]", in any letter case, to that lower-case
// spelling in place; returns the text. The length never changes.
std::string& NormalizePlaceholders(std::string& text);

// One alternative of a ";"-separated list, trimmed; the whole trimmed list when it holds no ";";
// empty for an empty or blank list. Trailing ";" are ignored.
std::string PickRandomAlternative(const std::string& list);

// Sets the default text colour of a rich edit control; returns the control's reply.
LRESULT SetRichEditTextColor(HWND richEdit, COLORREF color);
