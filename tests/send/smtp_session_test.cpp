/*
 * Checks RunSmtpSession, the client's side of the SMTP dialogue, mostly against a server that
 * plays a fixed script and in some tests against a full SMTP server. The server is made first
 * because the channel needs its port; the session then runs over the channel and reports to a
 * RecordingEvents, which also supplies the message body. With a scripted server the test waits for
 * the script to finish before it reads what the server saw. Scripts are joined from shared pieces
 * for greeting, log-in, envelope and ending. A result is Sent, Refused when the body went out but
 * was not accepted, or Failed with a checkpoint for the stage reached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decode/codecs.h"
#include "send/md5.h"
#include "send/mime_message.h"
#include "send/smtp_session.h"
#include "support/program_folder.h"
#include "support/smtp_peers.h"

using testing_support::AiosmtpdServer;
using testing_support::ScriptedSmtpServer;
using testing_support::SmtpStep;

namespace {

// Settings and expected server steps both take it from here, so they can't drift apart.
const char* const Password = "s3cret pass";

// Collects what the dialogue reports and writes a fixed message body.
struct RecordingEvents : SmtpSessionEvents {
    std::vector<std::string> log;
    // The last two lines begin with a dot, which SMTP requires to be doubled; otherwise the single
    // dot would end the message early.
    std::vector<std::string> bodyLines = {"Subject: fixed", "", "Hello.", ".", "..."};
    // Stays false when the session fails before it asks for the body, which the group tests rely
    // on.
    bool groupSeen = false;
    void Log(const std::string& line) override { log.push_back(line); }
    // Stops at the first line that can't be sent. It leaves `failure` alone, so a failure text in
    // the result after a drop does not come from here.
    bool WriteMessage(SmtpLineSink& connection, bool group, std::string& failure) override {
        groupSeen = group;
        for (const std::string& line : bodyLines)
            if (!SmtpSendLine(connection, line)) return false;
        return true;
    }
    // Compares whole lines, so a test has to give the entry in full.
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

// A valid single-recipient account with log-in switched on. Tests change single fields of the
// returned copy to reach other paths.
SmtpSessionSettings TestSettings(int port) {
    SmtpSessionSettings s;
    s.localHost = "testhost";
    s.port = port;
    s.authenticate = true;
    s.logInName = "tester";
    s.password = Password;
    s.sender = "me@example.org";
    s.toAddress = "bob@example.org";
    return s;
}

// Steps for the usual parts of a conversation.
SmtpStep Accept() { return {SmtpStep::Accept, ""}; }
SmtpStep Reply(const std::string& text) { return {SmtpStep::Reply, text}; }
// The beginning of the client's line is enough: "EHLO" also takes "EHLO testhost". Scripts give
// the full text where the details matter.
SmtpStep Expect(const std::string& text) { return {SmtpStep::Expect, text}; }
SmtpStep Drop() { return {SmtpStep::Drop, ""}; }

// Appends the pieces in the given order. An empty piece adds nothing, which lets a case leave out
// a stage.
std::vector<SmtpStep> Join(std::initializer_list<std::vector<SmtpStep>> pieces) {
    std::vector<SmtpStep> all;
    for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// From the connection to an accepted log-in, so the client's next line is MAIL FROM. The EHLO
// reply offers no PIPELINING; after this piece, recipients are therefore answered one at a time.
const std::vector<SmtpStep> GreetLogin = {
    Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost"), Reply("250-hi\r\n250 AUTH LOGIN\r\n"),
    Expect("AUTH LOGIN"), Reply("334 VXNlcm5hbWU6\r\n"), Expect("dGVzdGVy"), Reply("334 UGFzc3dvcmQ6\r\n"),
    Expect(Base64Encode(Password)), Reply("235 ok\r\n")};
// One recipient, up to the server's 354. What follows has to deal with the body: read it, or drop
// the line.
const std::vector<SmtpStep> Envelope = {Expect("MAIL FROM: <me@example.org>"), Reply("250 ok\r\n"),
                                        Expect("RCPT TO: <bob@example.org>"), Reply("250 ok\r\n"),
                                        Expect("DATA"), Reply("354 go\r\n")};

}  // namespace

// Walks the dialogue stage by stage and breaks it at each one. A refused EHLO is not yet a
// failure: the client quits, connects again and tries HELO, so those scripts hold two Accept
// steps. After HELO no log-in takes place, although the settings ask for one. In a reply of
// several lines the last line decides, but the error text keeps them all.
TEST(SmtpSession, CheckpointsAgainstAScriptedServer) {
    // The length is given because the text begins with a zero byte; without it the string would be
    // empty. One zero, six letters and one zero make 8.
    const std::string plainBlob = Base64Encode(std::string("\0tester\0", 8) + Password);
    struct Case {
        const char* name;
        std::vector<SmtpStep> script;
        // Failed means the dialogue stopped before the message was over. A message whose end is
        // answered with 554, or not answered at all, is Refused and carries no checkpoint or error
        // text.
        SmtpOutcome outcome;
        const char* checkpoint;  // "%p" stands for the port
        const char* errorText;
        bool failure;            // a broken line rather than server words
        // Set only by the cases that get as far as the end of the data. Silence there leaves 0,
        // which must not be taken for acceptance.
        int replyCode = 0;
    } cases[] = {
        {"greeting refused", {Accept(), Reply("554 no service here\r\n")}, SmtpOutcome::Failed,
         "02B) Can't open port %p", "554 no service here", false},
        {"greeting in two lines, the last refused", {Accept(), Reply("220-first\r\n554 go away\r\n")},
         SmtpOutcome::Failed, "02B) Can't open port %p", "220-first\r\n554 go away", false},
        {"drop after the greeting", {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Drop()}, SmtpOutcome::Failed,
         "03b", "", true},
        {"EHLO refused, then HELO refused",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost"), Reply("500 what\r\n"), Expect("QUIT"),
          Reply("221 bye\r\n"), Drop(), Accept(), Reply("220 again\r\n"), Expect("HELO testhost"),
          Reply("502 no\r\n")},
         SmtpOutcome::Failed, "03b", "Connection error: 502 no\r\nLocal Host is: testhost", false},
        {"EHLO refused, HELO accepted without a log-in",
         Join({{Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost"), Reply("502 no\r\n"), Expect("QUIT"),
                Reply("221 bye\r\n"), Drop(), Accept(), Reply("220 again\r\n"), Expect("HELO testhost"),
                Reply("250 hi\r\n")},
               Envelope,
               {{SmtpStep::ReadData, ""}, Reply("250 ok\r\n"), Expect("QUIT"), Reply("221 bye\r\n")}}),
         SmtpOutcome::Sent, "", "", false, 250},
        {"drop after AUTH LOGIN",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250-hi\r\n250 AUTH LOGIN\r\n"), Expect("AUTH LOGIN"),
          Drop()},
         SmtpOutcome::Failed, "03F)", "", true},
        {"AUTH LOGIN refused",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250-hi\r\n250 AUTH LOGIN\r\n"), Expect("AUTH LOGIN"),
          Reply("504 not here\r\n")},
         SmtpOutcome::Failed, "03F)", "504 not here", false},
        {"log-in name refused",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250 AUTH LOGIN\r\n"), Expect("AUTH LOGIN"),
          Reply("334 VXNlcm5hbWU6\r\n"), Expect("dGVzdGVy"), Reply("535 who\r\n")},
         SmtpOutcome::Failed, "03D", "No Permission:  535 who", false},
        {"password refused in a multi-line reply",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250 AUTH LOGIN\r\n"), Expect("AUTH LOGIN"),
          Reply("334 VXNlcm5hbWU6\r\n"), Expect("dGVzdGVy"), Reply("334 UGFzc3dvcmQ6\r\n"), Expect(Base64Encode(Password)),
          Reply("535-5.7.8 not accepted\r\n535 5.7.8 see the help\r\n")},
         SmtpOutcome::Failed, "03E)", "535-5.7.8 not accepted\r\n535 5.7.8 see the help", false},
        {"AUTH PLAIN refused",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250-hi\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n"),
          Expect("AUTH PLAIN"), Reply("535 no plain\r\n")},
         SmtpOutcome::Failed, "03g", "No Permission:   535 no plain", false},
        {"PLAIN credentials refused",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250 AUTH PLAIN\r\n"), Expect("AUTH PLAIN"),
          Reply("334 \r\n"), Expect(plainBlob), Reply("535 bad\r\n")},
         SmtpOutcome::Failed, "03f", "No Permission:  535 bad", false},
        {"AUTH CRAM-MD5 refused",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250 AUTH CRAM-MD5 LOGIN\r\n"), Expect("AUTH CRAM-MD5"),
          Reply("504 not now\r\n")},
         SmtpOutcome::Failed, "03i", "No Permission:  504 not now", false},
        {"CRAM-MD5 answer refused",
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO"), Reply("250 AUTH CRAM-MD5\r\n"), Expect("AUTH CRAM-MD5"),
          Reply("334 PDEyMzRAbG9vcGJhY2s+\r\n"), Expect("dGVzdGVy"), Reply("535 wrong\r\n")},
         SmtpOutcome::Failed, "03h", "No Permission:  535 wrong", false},
        {"MAIL FROM refused",
         Join({GreetLogin, {Expect("MAIL FROM: <me@example.org>"), Reply("451 try later\r\n")}}), SmtpOutcome::Failed,
         "05", "MAIL FROM error: 451 try later", false},
        {"RCPT TO refused",
         Join({GreetLogin, {Expect("MAIL FROM"), Reply("250 ok\r\n"), Expect("RCPT TO: <bob@example.org>"),
                            Reply("550 no such user\r\n")}}),
         SmtpOutcome::Failed, "07B", "RCPT TO error: 550 no such user\r\nbob@example.org", false},
        {"DATA refused",
         Join({GreetLogin, {Expect("MAIL FROM"), Reply("250 ok\r\n"), Expect("RCPT TO"), Reply("250 ok\r\n"),
                            Expect("DATA"), Reply("554 no data\r\n")}}),
         SmtpOutcome::Failed, "08", "DATA error: 554 no data", false},
        {"end of data refused",
         Join({GreetLogin, Envelope, {{SmtpStep::ReadData, ""}, Reply("554 5.7.1 spam\r\n"), Expect("QUIT"),
                                      Reply("221 bye\r\n")}}),
         SmtpOutcome::Refused, "", "", false, 554},
        {"no reply to the end of data",
         Join({GreetLogin, Envelope, {{SmtpStep::ReadData, ""}, {SmtpStep::Silent, "", 10000}}}), SmtpOutcome::Refused,
         "", "", false, 0},
        {"sent",
         Join({GreetLogin, Envelope, {{SmtpStep::ReadData, ""}, Reply("250 queued as 12\r\n"), Expect("QUIT"),
                                      Reply("221 bye\r\n")}}),
         SmtpOutcome::Sent, "", "", false, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server(c.script);
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
        RecordingEvents events;
        SmtpSessionResult r = RunSmtpSession(channel, TestSettings(server.Port()), events);
        // The client can return while the script is still playing its last steps, so the server's
        // findings are read only after this.
        ASSERT_TRUE(server.Wait(20000));
        EXPECT_EQ(server.Mismatch(), "");
        EXPECT_EQ(r.outcome, c.outcome);
        std::string mark = c.checkpoint;
        // The port is known only once the server runs, so it is put into the expected mark here.
        // Marks without "%p" stay as they are.
        if (size_t at = mark.find("%p"); at != std::string::npos) mark.replace(at, 2, std::to_string(server.Port()));
        EXPECT_EQ(r.checkpoint, mark);
        EXPECT_EQ(r.errorText, c.errorText);
        // Only the presence of a failure text is checked, not its wording. Server words go to
        // errorText instead, and a broken line leaves that empty.
        EXPECT_EQ(!r.failure.empty(), c.failure) << r.failure;
        EXPECT_EQ(r.replyCode, c.replyCode);
        // Holds for every outcome in the table, so a caller has no connection to clean up after a
        // failure.
        EXPECT_FALSE(channel.IsOpen());
        // No secret in any log line or error text.
        for (const std::string& line : events.log) {
            EXPECT_EQ(line.find(Password), std::string::npos) << line;
            EXPECT_EQ(line.find(Base64Encode(Password)), std::string::npos) << line;
            // The blob needs its own check. Eight bytes stand before the password, which is not a
            // multiple of three, so Base64 groups its letters differently and the plain encoding
            // above would not be found inside.
            EXPECT_EQ(line.find(plainBlob), std::string::npos) << line;
        }
    }
}

// Pins down every line sent and every line logged for a good send, in order. A change to the
// wording of the log shows up here.
TEST(SmtpSession, WholeConversationAndItsLog) {
    ScriptedSmtpServer server(Join({GreetLogin, Envelope, {{SmtpStep::ReadData, ""}, Reply("250 queued\r\n"),
                                                           Expect("QUIT"), Reply("221 bye\r\n")}}));
    SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
    RecordingEvents events;
    SmtpSessionResult r = RunSmtpSession(channel, TestSettings(server.Port()), events);
    ASSERT_TRUE(server.Wait(20000));
    EXPECT_EQ(r.outcome, SmtpOutcome::Sent);
    EXPECT_EQ(r.finalReply, "250 queued");
    EXPECT_EQ(r.method, SmtpAuthLogin);
    const std::vector<std::string> sent = server.Received();
    // The body's "." has gone out as ".." and its "..." as "....", so the single "." after them
    // can only be the end of the message.
    const std::vector<std::string> expectedSent = {
        "EHLO testhost", "AUTH LOGIN", "dGVzdGVy", Base64Encode(Password), "MAIL FROM: <me@example.org>",
        "RCPT TO: <bob@example.org>", "DATA", "Subject: fixed", "", "Hello.", "..", "....", ".", "QUIT"};
    EXPECT_EQ(sent, expectedSent);
    // The password is logged as asterisks. The body's lines don't appear; one entry stands for the
    // end of the message. Replies after the data carry a longer row of dots than those before it.
    const std::vector<std::string> expectedLog = {
        "Server reply .. 220 ready",     "Greeting ...... EHLO testhost",
        "Server reply .. 250-hi",        "Server reply .. 250 AUTH LOGIN",
        "Selected # .... 1",             "Authentication. AUTH LOGIN",
        "Handshake ..... 334 VXNlcm5hbWU6", "Sending user .. dGVzdGVy",
        "Server reply .. 334 UGFzc3dvcmQ6", "Sending Pwd ... ********",
        "Server reply .. 235 ok",        "Sender is ..... me@example.org",
        "Server reply .. 250 ok",        "Send msg to ... bob@example.org",
        "Server reply .. 250 ok",        "Request ....... DATA",
        "Server reply .. 354 go",        "Sending .......... End of Message.",
        "Server reply ..... 250 queued", "Sending .......... QUIT",
        "Server reply ..... 221 bye"};
    EXPECT_EQ(events.log, expectedLog);
}

// The order of preference is CRAM-MD5, LOGIN, PLAIN, whatever order the server lists them in.
// "AUTH" may be followed by a blank or "=", in either case of letters, and all such lines are
// read: in the second case CRAM-MD5 wins although a later line names only LOGIN.
TEST(SmtpSession, MechanismChoiceReadsOnlyAuthLines) {
    struct Case {
        std::vector<std::string> lines;
        // A server that offers only unknown mechanisms gives SmtpAuthNone, the same as one that
        // offers none.
        int method;
    } cases[] = {
        {{"250-host", "250 AUTH LOGIN PLAIN CRAM-MD5"}, SmtpAuthCramMd5},
        {{"250-host", "250-AUTH CRAM-MD5", "250 AUTH=LOGIN"}, SmtpAuthCramMd5},
        {{"250-host", "250-AUTH PLAIN LOGIN", "250 SIZE 1000"}, SmtpAuthLogin},
        {{"250-host", "250 auth plain"}, SmtpAuthPlain},
        {{"250-host", "250-AUTH=PLAIN", "250 HELP"}, SmtpAuthPlain},
        // Words outside AUTH lines name no mechanism.
        {{"250-PLAINTEXT-LOGIN.example.org", "250-X-CRAM-MD5-NOTE", "250 8BITMIME"}, SmtpAuthNone},
        {{"250-host", "250 AUTHENTICATE LOGIN"}, SmtpAuthNone},
        {{"250-host", "250 AUTH DIGEST-MD5 XOAUTH2"}, SmtpAuthNone},
    };
    // The cases have no names, so the last reply line marks the one that went wrong.
    for (const Case& c : cases) EXPECT_EQ(ChooseAuthMethod(c.lines), c.method) << c.lines.back();
}

// Guards against a reply buffer of fixed size and against choosing the log-in method before the
// EHLO reply is complete. Had the client stopped at the first AUTH line, it would have taken LOGIN
// and missed the script's next step.
TEST(SmtpSession, LongCramChallengeAndSlowMultiLineReplies) {
    std::string challenge = "<";
    // With the brackets and the host this gives 3011 bytes, or 4016 characters in Base64, all on
    // one reply line.
    for (int i = 0; i < 3000; ++i) challenge += static_cast<char>('a' + i % 26);
    challenge += "@loopback>";
    // The digest depends on every byte of the challenge, so a challenge cut short would give
    // another answer and fail the script's Expect.
    const std::string answer = Base64Encode("tester " + HmacMd5(challenge, Password));
    ScriptedSmtpServer server(Join({{Accept(), Reply("220-one\r\n220-two\r\n"), {SmtpStep::Pause, "", 200},
                                     Reply("220 three\r\n"), Expect("EHLO testhost"),
                                     // The EHLO reply comes slowly, its last line in two pieces: the
                                     // method is chosen from every line.
                                     Reply("250-hi\r\n250-AUTH LOGIN PLAIN\r\n"), {SmtpStep::Pause, "", 300},
                                     Reply("250 AUTH=CR"), {SmtpStep::Pause, "", 200}, Reply("AM-MD5\r\n"),
                                     Expect("AUTH CRAM-MD5"), Reply("334 " + Base64Encode(challenge) + "\r\n"),
                                     Expect(answer), Reply("235 welcome\r\n")},
                                    Envelope,
                                    {{SmtpStep::ReadData, ""}, Reply("250 ok\r\n"), Expect("QUIT"), Drop()}}));
    SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
    RecordingEvents events;
    SmtpSessionResult r = RunSmtpSession(channel, TestSettings(server.Port()), events);
    ASSERT_TRUE(server.Wait(20000));
    EXPECT_EQ(server.Mismatch(), "");
    // The server drops the line after QUIT without a reply. The message was accepted before that,
    // so it still counts as sent.
    EXPECT_EQ(r.outcome, SmtpOutcome::Sent);
    EXPECT_EQ(r.method, SmtpAuthCramMd5);
    EXPECT_TRUE(events.Logged("10) 334 " + Base64Encode(challenge)));
    EXPECT_TRUE(events.Logged("Log in ........ 235 welcome"));
    // The challenge is the server's and may be logged; the answer is made from the password and
    // must not be.
    for (const std::string& line : events.log) EXPECT_EQ(line.find(answer), std::string::npos);
}

// The replies to EHLO and HELO are read line by line as they arrive: however the server cuts
// them into packets, and however long it pauses between them, the dialogue and its log stay the
// same as when each reply comes in one piece.
TEST(SmtpSession, GreetingRepliesCutIntoPiecesGiveTheSameDialogue) {
    const SmtpStep pause = {SmtpStep::Pause, "", 300};
    const SmtpStep longPause = {SmtpStep::Pause, "", 1500};  // longer than any fixed wait would be
    // What follows an accepted EHLO: log-in, envelope, body and goodbye. It is the same for each
    // EHLO case, so differences can come only from the greeting.
    const std::vector<SmtpStep> tail =
        Join({{Expect("AUTH LOGIN"), Reply("334 VXNlcm5hbWU6\r\n"), Expect("dGVzdGVy"), Reply("334 UGFzc3dvcmQ6\r\n"),
               Expect(Base64Encode(Password)), Reply("235 ok\r\n")},
              Envelope,
              {{SmtpStep::ReadData, ""}, Reply("250 queued\r\n"), Expect("QUIT"), Reply("221 bye\r\n")}});
    // The same ending without a log-in, because a HELO reply offers none.
    const std::vector<SmtpStep> heloTail =
        Join({Envelope, {{SmtpStep::ReadData, ""}, Reply("250 queued\r\n"), Expect("QUIT"), Reply("221 bye\r\n")}});
    // Up to the EHLO; the case then adds its own refusal, cut as it likes.
    const std::vector<SmtpStep> refusal = {Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost")};
    // After the refusal the client says QUIT and opens a second connection, on which it greets
    // with HELO.
    const std::vector<SmtpStep> again = {Expect("QUIT"), Reply("221 bye\r\n"), Drop(),
                                         Accept(), Reply("220 again\r\n"), Expect("HELO testhost")};
    struct Case {
        const char* name;
        // False makes the client greet with HELO at once; with true it comes to HELO only after a
        // refused EHLO.
        bool authenticate;
        std::vector<SmtpStep> greeting;  // from the connection to the end of the reply that is taken
        bool helo;                       // HELO is what the server takes
        // Must appear as an unbroken run. A line logged in pieces, or a stray entry between two
        // lines, breaks it.
        std::vector<std::string> replyLog;  // the taken reply's lines in the log, whole
    } cases[] = {
        {"multi-line EHLO reply in one piece", true,
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost"),
          Reply("250-hi\r\n250-PIPELINING\r\n250 AUTH LOGIN\r\n")},
         false, {"Server reply .. 250-hi", "Server reply .. 250-PIPELINING", "Server reply .. 250 AUTH LOGIN"}},
        {"a line a packet, pauses between", true,
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost"), Reply("250-hi\r\n"), pause,
          Reply("250-PIPELINING\r\n"), longPause, Reply("250 AUTH LOGIN\r\n")},
         false, {"Server reply .. 250-hi", "Server reply .. 250-PIPELINING", "Server reply .. 250 AUTH LOGIN"}},
        {"lines cut inside, and between CR and LF", true,
         {Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost"), Reply("25"), pause, Reply("0-hi\r"), pause,
          Reply("\n250-PIPE"), pause, Reply("LINING\r\n250"), pause, Reply(" AUTH LOGIN\r"), pause, Reply("\n")},
         false, {"Server reply .. 250-hi", "Server reply .. 250-PIPELINING", "Server reply .. 250 AUTH LOGIN"}},
        {"HELO answered in pieces after a long pause", false,
         {Accept(), Reply("220 ready\r\n"), Expect("HELO testhost"), longPause, Reply("250 h"), pause,
          Reply("i\r\n")},
         true, {"Server reply .. 250 hi"}},
        {"EHLO refused slowly, HELO answered in pieces", true,
         Join({refusal, {Reply("500-unknown\r\n"), pause, Reply("500 command\r\n")}, again,
               {Reply("25"), pause, Reply("0 hi\r\n")}}),
         true,
         {"Server reply .. 500-unknown", "Server reply .. 500 command", "02S) 221 bye", "02-> GOTO TryHELO",
          "Server reply .. 220 again", "Greeting ...... HELO testhost", "Server reply .. 250 hi"}},
    };
    // The log from the taken greeting on, of the first case that greets with EHLO and with HELO.
    std::vector<std::string> wholeReplyLog[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The greeting decides the ending: a server that took HELO must not see a log-in.
        ScriptedSmtpServer server(Join({c.greeting, c.helo ? heloTail : tail}));
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 5000);
        RecordingEvents events;
        SmtpSessionSettings settings = TestSettings(server.Port());
        settings.authenticate = c.authenticate;
        SmtpSessionResult r = RunSmtpSession(channel, settings, events);
        ASSERT_TRUE(server.Wait(20000));
        EXPECT_EQ(server.Mismatch(), "");
        EXPECT_EQ(r.outcome, SmtpOutcome::Sent);
        EXPECT_EQ(r.finalReply, "250 queued");
        const auto& log = events.log;
        EXPECT_NE(std::search(log.begin(), log.end(), c.replyLog.begin(), c.replyLog.end()), log.end())
            << ::testing::PrintToString(log);
        EXPECT_EQ(r.method, c.helo ? SmtpAuthNone : SmtpAuthLogin);
        const std::string greeting = c.helo ? "Greeting ...... HELO testhost" : "Greeting ...... EHLO testhost";
        // Searched from the back, so that it finds the last greeting of this kind, the one whose
        // reply was taken.
        const auto taken = std::find(log.rbegin(), log.rend(), greeting);
        ASSERT_NE(taken, log.rend());
        // base() of a reverse iterator points one past the element found, so one step back keeps
        // the greeting line itself in the slice.
        const std::vector<std::string> fromTaken(taken.base() - 1, log.end());
        std::vector<std::string>& first = wholeReplyLog[c.helo ? 1 : 0];
        // The first case of each kind becomes the yardstick and passes against itself; later ones
        // must match it line for line. EHLO and HELO have a slot each because their logs differ.
        if (first.empty()) first = fromTaken;
        EXPECT_EQ(fromTaken, first);
    }
}

// With log-in switched off the client does not even ask what the server offers: HELO comes first
// and MAIL FROM straight after it.
TEST(SmtpSession, AccountWithoutAuthenticationGreetsWithHeloAndNeverLogsIn) {
    ScriptedSmtpServer server(Join({{Accept(), Reply("220 ready\r\n"), Expect("HELO testhost"), Reply("250 hi\r\n")},
                                    Envelope,
                                    {{SmtpStep::ReadData, ""}, Reply("250 ok\r\n"), Expect("QUIT"), Reply("221 bye\r\n")}}));
    SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
    RecordingEvents events;
    SmtpSessionSettings settings = TestSettings(server.Port());
    settings.authenticate = false;
    SmtpSessionResult r = RunSmtpSession(channel, settings, events);
    ASSERT_TRUE(server.Wait(20000));
    EXPECT_EQ(server.Mismatch(), "");
    EXPECT_EQ(r.outcome, SmtpOutcome::Sent);
    // The skipped log-in leaves a line of its own in the log, so a reader can tell it from a lost
    // one.
    EXPECT_TRUE(events.Logged("Authentication. No authentication required"));
}

// The server hangs up right after its 354, while the client is still writing. This is Failed, not
// Refused: the end of the message was never reached, so there was nothing for the server to
// answer.
TEST(SmtpSession, DropInTheMiddleOfTheData) {
    ScriptedSmtpServer server(Join({GreetLogin, Envelope, {Drop()}}));
    SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
    RecordingEvents events;
    // With line ends that is 200000 * 78 = 15.6 million bytes. A short body could be swallowed by
    // the buffers, and the drop would then be noticed only later, at another stage.
    events.bodyLines.assign(200000, std::string(76, 'x'));  // far more than the socket buffers hold
    SmtpSessionResult r = RunSmtpSession(channel, TestSettings(server.Port()), events);
    ASSERT_TRUE(server.Wait(20000));
    EXPECT_EQ(r.outcome, SmtpOutcome::Failed);
    EXPECT_EQ(r.checkpoint, "09");
    EXPECT_NE(r.failure, "");
    // With no words from the server, the box speaks of a missing response instead of a report.
    EXPECT_EQ(SmtpErrorBoxText(r.checkpoint, r.errorText),
              "CheckPoint : 09\r\nNo response from your Server...\r\n\r\nBad connection..?");
}

// No stage of the dialogue has begun when the connection fails, so the checkpoint stays empty and
// only the failure text tells what happened.
TEST(SmtpSession, UnreachableServerIsABrokenLineWithoutMark) {
    // A port nobody listens on: take a free one and close it again.
    int port;
    {
        // The inner block ends the probe's life before the channel is made; while the probe
        // listened, the connection would succeed.
        ScriptedSmtpServer probe({});
        port = probe.Port();
    }
    SmtpSocketChannel channel("127.0.0.1", port, 3000);
    RecordingEvents events;
    SmtpSessionResult r = RunSmtpSession(channel, TestSettings(port), events);
    EXPECT_EQ(r.outcome, SmtpOutcome::Failed);
    EXPECT_EQ(r.checkpoint, "");
    EXPECT_NE(r.failure, "");
    // Checks the box's other wording, used when there are server words to show. It needs no
    // connection.
    EXPECT_EQ(SmtpErrorBoxText("07B", "RCPT TO error: 550 x"), "CheckPoint : 07B\r\nYour Server reports :\r\n\r\nRCPT TO error: 550 x");
}

// When toAddress is the path of a group file, each entry in it becomes a recipient. The failures
// have marks of their own: 06 for an entry without an address, 07a for a refused one, 07c for a
// file that isn't there.
TEST(SmtpSession, GroupFileEntriesAndItsFailures) {
    const std::string folder = testing_support::NewTempFolderPath("smtpgroup");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string good = folder + "friends.txt";
    // Covers the forms an entry may take: a line starting with ";" and an empty line are skipped,
    // leading blanks and angle brackets are dropped, and a blank or tab ends the address. The name
    // after it is not sent, and the address goes out in lower case.
    testing_support::WriteBytes(good, "; my friends\r\n\r\n  <Ann@Example.org>   Ann Smith\r\nbob@example.org\tBob\r\n"
                                      "carl+news@mail.example.net\r\n");
    // The good entry comes first, and its RCPT is sent before the bad one is reported. Without
    // DATA nobody gets the message.
    const std::string bad = folder + "bad.txt";
    testing_support::WriteBytes(bad, "ann@example.org\r\nJust A Name\r\n");
    struct Case {
        const char* name;
        std::string path;
        // The script from the first RCPT on. It is empty for the missing file, which is reported
        // only after MAIL FROM has been accepted.
        std::vector<SmtpStep> recipients;
        SmtpOutcome outcome;
        const char* checkpoint;
        std::string errorText;
    } cases[] = {
        {"every entry",
         good,
         {Expect("RCPT TO: <ann@example.org>"), Reply("250 ok\r\n"), Expect("RCPT TO: <bob@example.org>"),
          Reply("250 ok\r\n"), Expect("RCPT TO: <carl+news@mail.example.net>"), Reply("250 ok\r\n"), Expect("DATA"),
          Reply("354 go\r\n"), {SmtpStep::ReadData, ""}, Reply("250 ok\r\n"), Expect("QUIT"), Reply("221 bye\r\n")},
         SmtpOutcome::Sent, "", ""},
        {"an entry without an address",
         bad, {Expect("RCPT TO: <ann@example.org>"), Reply("250 ok\r\n")}, SmtpOutcome::Failed, "06",
         "Invalid Email Address: Just A Name"},
        {"a refused entry",
         good, {Expect("RCPT TO: <ann@example.org>"), Reply("550 gone\r\n")}, SmtpOutcome::Failed, "07a",
         "RCPT TO error: 550 gone"},
        {"a missing file", folder + "none.txt", {}, SmtpOutcome::Failed, "07c",
         "Group file " + folder + "none.txt not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server(Join({GreetLogin, {Expect("MAIL FROM"), Reply("250 ok\r\n")}, c.recipients}));
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
        RecordingEvents events;
        SmtpSessionSettings settings = TestSettings(server.Port());
        settings.toAddress = c.path;
        SmtpSessionResult r = RunSmtpSession(channel, settings, events);
        ASSERT_TRUE(server.Wait(20000));
        EXPECT_EQ(server.Mismatch(), "");
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.checkpoint, c.checkpoint);
        EXPECT_EQ(r.errorText, c.errorText);
        // In this table the flag is set only on success, although all four cases name a group
        // file.
        EXPECT_EQ(r.groupRecipients, c.outcome == SmtpOutcome::Sent);
        EXPECT_EQ(events.groupSeen, c.outcome == SmtpOutcome::Sent);
    }
    testing_support::DeleteTree(folder);
}

// An address is placed between "<" and ">" on a command line, so a ">", a blank or a line break in
// it could end the address or begin another command. Such an address is turned down before its
// command is sent.
TEST(SmtpSession, RecipientsAndSenderThatCouldBreakACommandAreRefused) {
    struct Case {
        std::string sender, to;
        const char* checkpoint;
    } cases[] = {
        {"me@example.org", "bob@example.org>\r\nRCPT TO: <eve@example.org", "07B"},
        {"me@example.org", "bob smith@example.org", "07B"},
        {"me@example.org\r\nRSET", "bob@example.org", "05"},
        {"me@example.org> X", "bob@example.org", "05"},
    };
    for (const Case& c : cases) {
        // A bad sender stops the dialogue before MAIL FROM, so that script ends with the log-in. A
        // bad recipient is met only after MAIL FROM has been accepted.
        const bool senderBad = std::string(c.checkpoint) == "05";
        ScriptedSmtpServer server(
            Join({GreetLogin, senderBad ? std::vector<SmtpStep>{} : std::vector<SmtpStep>{Expect("MAIL FROM"), Reply("250 ok\r\n")}}));
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
        RecordingEvents events;
        SmtpSessionSettings settings = TestSettings(server.Port());
        settings.sender = c.sender;
        settings.toAddress = c.to;
        SmtpSessionResult r = RunSmtpSession(channel, settings, events);
        ASSERT_TRUE(server.Wait(20000));
        EXPECT_EQ(r.outcome, SmtpOutcome::Failed) << c.to;
        EXPECT_EQ(r.checkpoint, c.checkpoint) << c.to;
        // Asking rfind to start at 0 tests only the beginning of the line, so it says whether the
        // line is a RCPT command.
        for (const std::string& line : server.Received()) EXPECT_EQ(line.rfind("RCPT", 0), std::string::npos) << line;
    }
}

// Shows that a full server, not just a script, accepts each kind of log-in. The last case offers
// all three and must end with CRAM-MD5.
TEST(SmtpSession, RealServerTakesTheMessageWithEachMechanism) {
    struct Case {
        const char* mechanisms;
        int method;
    } cases[] = {
        {"LOGIN", SmtpAuthLogin}, {"PLAIN", SmtpAuthPlain}, {"CRAM-MD5", SmtpAuthCramMd5}, {"LOGIN,PLAIN,CRAM-MD5", SmtpAuthCramMd5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mechanisms);
        AiosmtpdServer::Options options;
        options.mechanisms = c.mechanisms;
        AiosmtpdServer server(options);
        ASSERT_TRUE(server.Start()) << server.Error();
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 20000);
        RecordingEvents events;
        // Several lines begin with a dot. The client doubles the dot and the server takes it off
        // again, so the stored message must equal the original lines.
        events.bodyLines = {"Subject: fixed body", "Content-Type: text/plain", "", "First line.", ".", "...",
                            ".leading dot", "Last line."};
        SmtpSessionResult r = RunSmtpSession(channel, TestSettings(server.Port()), events);
        EXPECT_EQ(r.outcome, SmtpOutcome::Sent) << r.checkpoint << " " << r.errorText << " " << r.failure;
        EXPECT_EQ(r.method, c.method);
        ASSERT_TRUE(server.WaitForMessage(1));
        std::string expected;
        // Each line gets CR LF, the last one too, which is how the server has received them.
        for (const std::string& line : events.bodyLines) expected += line + "\r\n";
        EXPECT_EQ(server.Message(1), expected);
        const std::vector<std::string> envelope = {"MAIL FROM:me@example.org", "RCPT TO:bob@example.org", "AUTH:tester",
                                                   "HELO:testhost"};
        EXPECT_EQ(server.Envelope(1), envelope);
    }
}

// Two sessions with one server: the first fails at the log-in and leaves no message, so the group
// mail after it is still message 1.
TEST(SmtpSession, RealServerRefusesAWrongPasswordAndTakesGroupMail) {
    AiosmtpdServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    {
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 20000);
        RecordingEvents events;
        SmtpSessionSettings settings = TestSettings(server.Port());
        settings.password = "wrong password";
        SmtpSessionResult r = RunSmtpSession(channel, settings, events);
        EXPECT_EQ(r.outcome, SmtpOutcome::Failed);
        // 03h is the mark for a refused CRAM-MD5 answer, so that is the method this server was
        // offered an answer with.
        EXPECT_EQ(r.checkpoint, "03h");
        EXPECT_EQ(r.errorText.rfind("No Permission:  535", 0), 0u) << r.errorText;
    }
    const std::string folder = testing_support::NewTempFolderPath("smtpgroup");
    CreateDirectoryA(folder.c_str(), nullptr);
    // The file has capitals in its addresses while the expected envelope is in lower case, so the
    // check covers the conversion as well as the order of all 25 recipients.
    std::string group = "; the club\r\n";
    std::vector<std::string> expected = {"MAIL FROM:me@example.org"};
    for (int i = 1; i <= 25; ++i) {
        group += "Member" + std::to_string(i) + "@Example.org  Member " + std::to_string(i) + "\r\n";
        expected.push_back("RCPT TO:member" + std::to_string(i) + "@example.org");
    }
    // The envelope lists the log-in name and the greeting after the recipients, so they are added
    // once the loop is done.
    expected.push_back("AUTH:tester");
    expected.push_back("HELO:testhost");
    testing_support::WriteBytes(folder + "club.txt", group);
    SmtpSocketChannel channel("127.0.0.1", server.Port(), 20000);
    RecordingEvents events;
    SmtpSessionSettings settings = TestSettings(server.Port());
    settings.toAddress = folder + "club.txt";
    SmtpSessionResult r = RunSmtpSession(channel, settings, events);
    EXPECT_EQ(r.outcome, SmtpOutcome::Sent) << r.checkpoint << " " << r.errorText;
    ASSERT_TRUE(server.WaitForMessage(1));
    EXPECT_EQ(server.Envelope(1), expected);
    testing_support::DeleteTree(folder);
}

// The ssl setting alone is enough to greet with EHLO and log in, even with authenticate off; the
// same account without ssl would say HELO. The script is plain text: only the choice of greeting
// is tested here, not encryption.
TEST(SmtpSession, SslAccountGreetsWithEhloAndLogsInWhenOffered) {
    ScriptedSmtpServer server(Join({GreetLogin, Envelope,
                                    {{SmtpStep::ReadData, ""}, Reply("250 ok\r\n"), Expect("QUIT"), Reply("221 bye\r\n")}}));
    SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
    RecordingEvents events;
    SmtpSessionSettings settings = TestSettings(server.Port());
    settings.authenticate = false;
    settings.ssl = true;
    SmtpSessionResult r = RunSmtpSession(channel, settings, events);
    ASSERT_TRUE(server.Wait(20000));
    EXPECT_EQ(server.Mismatch(), "");
    EXPECT_EQ(r.outcome, SmtpOutcome::Sent);
    EXPECT_EQ(r.method, SmtpAuthLogin);
}

namespace {

// A group file of `count` members: member1@example.org ...
std::string GroupFile(const std::string& folder, int count) {
    std::string group = "; the club\r\n";
    for (int i = 1; i <= count; ++i) group += "member" + std::to_string(i) + "@example.org  Member " + std::to_string(i) + "\r\n";
    const std::string path = folder + "club" + std::to_string(count) + ".txt";
    testing_support::WriteBytes(path, group);
    return path;
}

// Both ends are included, so Rcpts(3, 3) gives one step. It adds no replies: the caller puts them
// after the whole run for a pipelining server, or after each step for one that answers singly.
std::vector<SmtpStep> Rcpts(int from, int to) {
    std::vector<SmtpStep> steps;
    for (int i = from; i <= to; ++i) steps.push_back(Expect("RCPT TO: <member" + std::to_string(i) + "@example.org>"));
    return steps;
}

// Differs from GreetLogin only in the PIPELINING line of the EHLO reply, which is what lets the
// client send recipients in a batch.
const std::vector<SmtpStep> GreetLoginPipelining = {
    Accept(), Reply("220 ready\r\n"), Expect("EHLO testhost"), Reply("250-hi\r\n250-PIPELINING\r\n250 AUTH LOGIN\r\n"),
    Expect("AUTH LOGIN"), Reply("334 VXNlcm5hbWU6\r\n"), Expect("dGVzdGVy"), Reply("334 UGFzc3dvcmQ6\r\n"),
    Expect(Base64Encode(Password)), Reply("235 ok\r\n")};

// Ends the session, so it belongs after the last transaction; an earlier one has to stop at the
// reply to its data.
const std::vector<SmtpStep> DataAndQuit = {Expect("DATA"), Reply("354 go\r\n"), {SmtpStep::ReadData, ""},
                                           Reply("250 ok\r\n"), Expect("QUIT"), Reply("221 bye\r\n")};

}  // namespace

// Sending in batches must change the timing only. Both scripts are run with the same group file
// and their logs compared.
TEST(SmtpSession, RecipientsGoInBatchesWhereTheServerPipelinesAndTheLogStaysTheSame) {
    const std::string folder = testing_support::NewTempFolderPath("smtppipe");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string group = GroupFile(folder, 3);
    // Pipelined, the server reads all three RCPTs before it answers any: a client that waited
    // for each reply would time out here.
    const std::vector<SmtpStep> batched = Join({GreetLoginPipelining, {Expect("MAIL FROM"), Reply("250 ok\r\n")},
                                                Rcpts(1, 3), {Reply("250 a\r\n250 b\r\n250 c\r\n")}, DataAndQuit});
    // The same replies, a, b and c, but each given before the next RCPT is expected.
    const std::vector<SmtpStep> oneByOne =
        Join({GreetLogin, {Expect("MAIL FROM"), Reply("250 ok\r\n")}, {Expect("RCPT"), Reply("250 a\r\n")},
              {Expect("RCPT"), Reply("250 b\r\n")}, {Expect("RCPT"), Reply("250 c\r\n")}, DataAndQuit});
    std::vector<std::vector<std::string>> logs;
    // The batched run comes first, so logs[0] belongs to it.
    for (const auto* script : {&batched, &oneByOne}) {
        ScriptedSmtpServer server(*script);
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
        RecordingEvents events;
        SmtpSessionSettings settings = TestSettings(server.Port());
        settings.toAddress = group;
        SmtpSessionResult r = RunSmtpSession(channel, settings, events);
        ASSERT_TRUE(server.Wait(20000));
        EXPECT_EQ(server.Mismatch(), "");
        EXPECT_EQ(r.outcome, SmtpOutcome::Sent) << r.checkpoint << " " << r.failure;
        // The envelope's part of the log: from the sender up to DATA.
        const auto from = std::find(events.log.begin(), events.log.end(), "Sender is ..... me@example.org");
        // Searched from the sender's line on. The slice leaves out both end lines and with them
        // the greeting, where the two logs rightly differ.
        const auto to = std::find(from, events.log.end(), "Request ....... DATA");
        logs.emplace_back(from + 1, to);
    }
    EXPECT_EQ(logs[0], logs[1]);
    // The replies differ in their letters to show the pairing: although they arrive together, each
    // is logged under its own recipient.
    EXPECT_EQ(logs[0], (std::vector<std::string>{"Server reply .. 250 ok", "Send msg to ... member1@example.org",
                                                 "Server reply .. 250 a", "Send msg to ... member2@example.org",
                                                 "Server reply .. 250 b", "Send msg to ... member3@example.org",
                                                 "Server reply .. 250 c"}));
    testing_support::DeleteTree(folder);
}

// A 452 after some recipients were taken means the server wants no more in this transaction. The
// client sends the message to those it has, then starts again with MAIL FROM for the rest on the
// same connection. With members 1 and 2 taken, 3 to 5 follow. When pipelined, all five have gone
// out already, and the three that got 452 are repeated. If even the first is refused, a new
// transaction would gain nothing, so it fails.
TEST(SmtpSession, RecipientLimitSendsTheRestInAFurtherTransaction) {
    const std::string folder = testing_support::NewTempFolderPath("smtplimit");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string group = GroupFile(folder, 5);
    struct Case {
        const char* name;
        std::vector<SmtpStep> script;
        SmtpOutcome outcome;
        const char* checkpoint;
        std::string errorText;
        // Counts the transactions begun: the failed case has 1 although no message went out.
        int transactions;
    } cases[] = {
        {"two taken, the third over the limit",
         Join({GreetLogin, {Expect("MAIL FROM"), Reply("250 ok\r\n")}, {Expect("RCPT TO: <member1"), Reply("250 ok\r\n")},
               {Expect("RCPT TO: <member2"), Reply("250 ok\r\n")},
               {Expect("RCPT TO: <member3"), Reply("452 4.5.3 Too many recipients\r\n")},
               {Expect("DATA"), Reply("354 go\r\n"), {SmtpStep::ReadData, ""}, Reply("250 first\r\n")},
               {Expect("MAIL FROM: <me@example.org>"), Reply("250 ok\r\n")}, Rcpts(3, 3), {Reply("250 ok\r\n")},
               Rcpts(4, 4), {Reply("250 ok\r\n")}, Rcpts(5, 5), {Reply("250 ok\r\n")}, DataAndQuit}),
         SmtpOutcome::Sent, "", "", 2},
        {"pipelined: every reply after the limit is 452",
         Join({GreetLoginPipelining, {Expect("MAIL FROM"), Reply("250 ok\r\n")}, Rcpts(1, 5),
               {Reply("250 ok\r\n250 ok\r\n452 too many\r\n452 too many\r\n452 too many\r\n")},
               {Expect("DATA"), Reply("354 go\r\n"), {SmtpStep::ReadData, ""}, Reply("250 first\r\n")},
               {Expect("MAIL FROM"), Reply("250 ok\r\n")}, Rcpts(3, 5), {Reply("250 ok\r\n250 ok\r\n250 ok\r\n")},
               DataAndQuit}),
         SmtpOutcome::Sent, "", "", 2},
        {"452 to the first recipient is a failure",
         Join({GreetLogin, {Expect("MAIL FROM"), Reply("250 ok\r\n")}, {Expect("RCPT"), Reply("452 no room\r\n")}}),
         SmtpOutcome::Failed, "07a", "RCPT TO error: 452 no room", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server(c.script);
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 3000);
        RecordingEvents events;
        SmtpSessionSettings settings = TestSettings(server.Port());
        settings.toAddress = group;
        SmtpSessionResult r = RunSmtpSession(channel, settings, events);
        ASSERT_TRUE(server.Wait(20000));
        EXPECT_EQ(server.Mismatch(), "");
        EXPECT_EQ(r.outcome, c.outcome) << r.failure;
        EXPECT_EQ(r.checkpoint, c.checkpoint);
        EXPECT_EQ(r.errorText, c.errorText);
        EXPECT_EQ(r.transactions, c.transactions);
        // The log entry must be there exactly when the group was split. Both split cases take 2 of
        // the 5 members, so one text with 2 and 3 serves them.
        EXPECT_EQ(c.transactions > 1, events.Logged("Recipients .... the server took 2; 3 more go in a further transaction."));
    }
    testing_support::DeleteTree(folder);
}

// The same split against a full server, with and without pipelining: 150 members and a limit of
// 100 give transactions of 100 and 50.
TEST(SmtpSession, RealServerWithARecipientLimitGetsTheGroupInTwoTransactions) {
    const std::string folder = testing_support::NewTempFolderPath("smtplimitreal");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string group = GroupFile(folder, 150);
    for (const bool pipelining : {false, true}) {
        SCOPED_TRACE(pipelining);
        AiosmtpdServer::Options options;
        options.pipelining = pipelining;
        options.maxRecipients = 100;
        AiosmtpdServer server(options);
        ASSERT_TRUE(server.Start()) << server.Error();
        SmtpSocketChannel channel("127.0.0.1", server.Port(), 20000);
        RecordingEvents events;
        SmtpSessionSettings settings = TestSettings(server.Port());
        settings.toAddress = group;
        SmtpSessionResult r = RunSmtpSession(channel, settings, events);
        EXPECT_EQ(r.outcome, SmtpOutcome::Sent) << r.checkpoint << " " << r.errorText << " " << r.failure;
        EXPECT_EQ(r.transactions, 2);
        EXPECT_TRUE(events.Logged("Recipients .... the server took 100; 50 more go in a further transaction."));
        // Waiting for the second message makes sure both envelopes can be read below.
        ASSERT_TRUE(server.WaitForMessage(2));
        std::vector<std::string> recipients;
        // Joins the recipients of both envelopes in the order they were sent; the sender, log-in
        // and greeting lines are left out.
        for (int n : {1, 2})
            for (const std::string& line : server.Envelope(n))
                if (line.rfind("RCPT TO:", 0) == 0) recipients.push_back(line);
        ASSERT_EQ(150u, recipients.size());
        // Comparing by position shows that nobody was lost, sent twice or moved at the seam
        // between member 100 and member 101.
        for (int i = 1; i <= 150; ++i) EXPECT_EQ("RCPT TO:member" + std::to_string(i) + "@example.org", recipients[i - 1]);
        // Both halves of the group have to get the same message, byte for byte.
        EXPECT_EQ(server.Message(1), server.Message(2));
        EXPECT_EQ(2, server.MessageCount());
    }
    testing_support::DeleteTree(folder);
}
