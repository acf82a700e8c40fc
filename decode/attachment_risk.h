#pragma once
// The attachment risk check: a file name against the dangerous-endings table, and the warning
// that follows. The check is pure; the boxes and the alarm sound come from the caller's hooks,
// so this builds without window code.
#include <functional>
#include <string>
#include <string_view>

// 1 once the alarm has sounded for the message being listed; while it is set no name is checked.
// The viewers and UnpackMessage clear it before they list a message.
extern int RiskWarningShown;

// What the table says about a name: the matching row (0 for none) and its description.
struct AttachmentRisk {
    int row = 0;
    std::string description;
};

// The first row of DangerousPattern (rows 1 to 70) whose ending the name has, compared in lower
// case after trailing dots and blanks are stripped (Windows drops them, so "x.exe." runs as
// "x.exe"). No name is exempt: Windows runs "setup.exe@hotmail.com" as a program like any other
// name ending ".com".
AttachmentRisk FindAttachmentRisk(std::string_view name);

// Rows 23 to 25 and 50 (web pages and documents) only get a notice; rows 1 to 16 are the
// disguised double endings and names that get a second, stronger box.
bool IsNoticeOnlyRisk(int row);
bool IsHighRisk(int row);

// The box texts for a name and its row.
std::string RiskNoticeText(const std::string& name, const AttachmentRisk& risk);
std::string RiskAlarmText(const std::string& name, const AttachmentRisk& risk);
std::string HighRiskText(const std::string& name);

// What the warning does on screen; every hook may be empty.
struct RiskWarningUi {
    // A box with the exclamation icon (flags 48), caption ProgramTitle, over the preview window;
    // `centred`: the text is centred as a heading (CenterNextMessage).
    std::function<void(const std::string& text, bool centred)> showWarning;
    std::function<void()> startAlarm;  // PlayEventSound("AlarmSound")
    std::function<void()> stopAlarm;   // StopSound and CloseSound
    std::function<void()> pumpMessages;  // PumpMessages(10)
    // Clears the viewer's preview and browser Up and Down requests, so that a viewer that is
    // stepping through messages stops at this one.
    std::function<void()> clearUpDownRequests;
};

// Warns about `name` when the table finds it risky: a notice for web pages and documents, the
// alarm sound with a box for the rest (and a second box for rows 1 to 16), at most one alarm per
// listed message.
void WarnRiskyAttachment(const std::string& name, const RiskWarningUi& ui);
