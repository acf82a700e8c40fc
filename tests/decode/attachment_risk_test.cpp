// The risk check of attachment names against the dangerous-endings table, and what the warning
// shows and sounds. Runs natively and under Wine.
#include "decode/attachment_risk.h"

#include <gtest/gtest.h>

#include "decode/dangerous_attachments.h"
#include "tests/decode/unpack_fixtures.h"

using unpack_test::Recorder;

TEST(AttachmentRisk, FindsTheFirstRowWhoseEndingTheNameHas) {
    struct Row {
        const char* name;
        int row;
    } rows[] = {
        {"invoice.pdf.exe", 20},
        {"letter.doc.exe", 1},
        {"LETTER.DOC.EXE", 1},
        {"page.htm", 24},
        {"page.html", 23},
        {"notes.doc", 25},
        {"archive.mht", 50},
        {"yawsetup.exe", 16},
        {"script.js", 69},
        {"a.js", 69},
        {"x.vb", 70},
        {"tool.exe.", 20},
        {"tool.exe . .", 20},
        {"setup.hotmail.com", 15},
        {"photo.jpg", 0},
        {"js", 0},
        {"", 0},
        // A name that looks like an address still ends ".com", and Windows runs it as a program.
        {"john@hotmail.com", 22},
        {"JOHN@MAIL.HOTMAIL.COM", 15},
        {"john@hotmail.com.", 22},
        {"setup.exe@hotmail.com", 22},
        {"setup.exe@mail.hotmail.com", 15},
        {"photo.jpg@example.com", 22},
        {"x@y.com ", 22},
        {"john@hotmail.com.exe", 20},
        {"x@y.hotmail.com.scr", 18},
        {"john@nothotmail.com", 22},
    };
    for (const Row& row : rows) {
        AttachmentRisk risk = FindAttachmentRisk(row.name);
        EXPECT_EQ(risk.row, row.row) << row.name;
        if (row.row) {
            EXPECT_EQ(risk.description, DangerousDescription[row.row]) << row.name;
        }
    }
}

TEST(AttachmentRisk, WarningShowsBoxesAndSoundsTheAlarmOncePerMessage) {
    RiskWarningShown = 0;
    Recorder rec;
    AttachmentUi ui = rec.Ui();

    // A web page: a centred notice, no sound, and again for the next one.
    WarnRiskyAttachment("page.htm", ui.risk);
    WarnRiskyAttachment("other.htm", ui.risk);
    EXPECT_EQ(RiskWarningShown, 0);
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "centred box: *** ATTENTION ***\r\n\r\nThe attached file: page.htm\r\n\r\nis an HTML Application file.",
                              "pump", "clear up/down",
                              "centred box: *** ATTENTION ***\r\n\r\nThe attached file: other.htm\r\n\r\nis an HTML Application file.",
                              "pump", "clear up/down"}));

    // A disguised program: alarm with its box, then the high-risk box.
    rec.events.clear();
    WarnRiskyAttachment("letter.doc.exe", ui.risk);
    EXPECT_EQ(RiskWarningShown, 1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "alarm on",
                              "box: *** ATTENTION ***\r\n\r\nThe attached file: letter.doc.exe\r\n\r\nis an APPLICATION "
                              "file.\r\n\r\nMAKE SURE TO CHECK IT BEFORE OPENING...!",
                              "alarm off",
                              "centred box: HIGH RISC ATTACHMENT\r\n\r\nletter.doc.exe\r\n\r\nBE VERY CAREFUL!",
                              "pump", "clear up/down"}));

    // After the alarm, nothing more is shown for this message; the viewer still stops here.
    rec.events.clear();
    WarnRiskyAttachment("run.bat", ui.risk);
    WarnRiskyAttachment("page.htm", ui.risk);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"clear up/down", "clear up/down"}));

    // A plain single ending: the alarm box without the second one.
    RiskWarningShown = 0;
    rec.events.clear();
    WarnRiskyAttachment("Tool.EXE ", ui.risk);
    EXPECT_EQ(rec.Count("box: *** ATTENTION ***\r\n\r\nThe attached file: Tool.EXE \r\n\r\nis an APPLICATION"), 1);
    EXPECT_EQ(rec.Count("centred box"), 0);

    // Harmless names leave no trace, and empty hooks are allowed.
    rec.events.clear();
    RiskWarningShown = 0;
    WarnRiskyAttachment("photo.jpg", ui.risk);
    EXPECT_TRUE(rec.events.empty());
    WarnRiskyAttachment("x.exe", RiskWarningUi{});
    EXPECT_EQ(RiskWarningShown, 1);
}
