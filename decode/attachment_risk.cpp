/*
 * Looks up an attachment name's ending in a table and turns the matching row into box texts and
 * hook calls. The row number alone picks a notice, an alarm with one box, or an alarm with two.
 * RiskWarningShown outlives the call, so after an alarm later names skip the lookup.
 */
#include "decode/attachment_risk.h"

#include "decode/dangerous_attachments.h"
#include "text/text_util.h"

int RiskWarningShown = 0;

namespace {

const char* const TwoBreaks = "\r\n\r\n";

// Invoking an empty std::function throws, so unset hooks are skipped.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

AttachmentRisk FindAttachmentRisk(std::string_view name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    // Only the name is folded; a pattern holding capitals could never match.
    std::string lower = ansi::Lower(name);
    // Row 0 means no match, and the lowest matching row wins, so table order matters.
    for (int row = 1; row <= DangerousAttachmentCount; ++row) {
        std::string_view pattern = DangerousPattern[row];
        if (pattern.empty() || pattern.size() > lower.size()) continue;
        if (lower.ends_with(pattern)) return {row, std::string(DangerousDescription[row])};
    }
    return {};
}

// Tied to table positions: inserting a row shifts these numbers.
bool IsNoticeOnlyRisk(int row) { return row == 23 || row == 24 || row == 25 || row == 50; }

bool IsHighRisk(int row) { return row >= 1 && row <= 16; }

std::string RiskNoticeText(const std::string& name, const AttachmentRisk& risk) {
    return std::string("*** ATTENTION ***") + TwoBreaks + "The attached file: " + name + TwoBreaks + "is " +
           risk.description + " file.";
}

std::string RiskAlarmText(const std::string& name, const AttachmentRisk& risk) {
    return RiskNoticeText(name, risk) + TwoBreaks + "MAKE SURE TO CHECK IT BEFORE OPENING...!";
}

std::string HighRiskText(const std::string& name) {
    return std::string("HIGH RISC ATTACHMENT") + TwoBreaks + name + TwoBreaks + "BE VERY CAREFUL!";
}

void WarnRiskyAttachment(const std::string& name, const RiskWarningUi& ui) {
    if (RiskWarningShown) {
        Call(ui.clearUpDownRequests);
        return;
    }
    AttachmentRisk risk = FindAttachmentRisk(name);
    if (!risk.row) return;
    if (IsNoticeOnlyRisk(risk.row)) {
        if (ui.showWarning) ui.showWarning(RiskNoticeText(name, risk), true);
    } else {
        // Set before the hooks run, so a nested call returns early.
        RiskWarningShown = 1;
        Call(ui.startAlarm);
        if (ui.showWarning) ui.showWarning(RiskAlarmText(name, risk), false);
        Call(ui.stopAlarm);
        // Row 5 gets both boxes, row 20 only the first.
        if (IsHighRisk(risk.row) && ui.showWarning) ui.showWarning(HighRiskText(name), true);
    }
    Call(ui.pumpMessages);
    Call(ui.clearUpDownRequests);
}
