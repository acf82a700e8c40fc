// The line channel against a loopback server that plays bytes: line ends with and without CR,
// replies in pieces, multi-line blocks, batched writes, the time-out, Stop and the line bound.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "base/line_channel.h"
#include "support/pop3_peers.h"

using pop3peers::ScriptedPop3Server;

// Lines are delimited by LF alone and CR characters are dropped wherever they stand, so "c\rd"
// reads as "cd". The cuts are offsets at which the server divides its bytes: in "+OK split\r\n", 9
// falls before the CR and 10 between CR and LF.
TEST(LineChannel, LinesEndAtLfWithOrWithoutCrAndMayComeInPieces) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<size_t> cuts;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "+OK one\r\n-ERR two\r\n", {}, {"+OK one", "-ERR two"}},
        {"bare LF", "+OK one\n+OK two\n", {}, {"+OK one", "+OK two"}},
        {"mixed, a CR inside dropped", "a\r\nb\nc\rd\r\n", {}, {"a", "b", "cd"}},
        {"split in the line and between CR and LF", "+OK split\r\n+OK next\r\n", {2, 9, 10, 14}, {"+OK split", "+OK next"}},
        {"empty lines", "\r\n\n+OK\r\n", {1}, {"", "", "+OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        // Silent keeps the connection open after the last byte, so a reader that wanted more than
        // the line end would run into the time-out.
        server.SendSplit(c.bytes, c.cuts, 20).Silent();
        ASSERT_TRUE(server.Start());
        LineChannel channel(5000);
        ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
        for (const std::string& want : c.lines) {
            // The old text shows that ReadLine replaces what the string held, where ReadBlock
            // appends.
            std::string line = "old";
            ASSERT_TRUE(channel.ReadLine(line));
            EXPECT_EQ(want, line);
        }
        // Nothing may be left over once the last line is out, not even an LF whose CR came in an
        // earlier piece.
        EXPECT_EQ(0u, channel.Buffered());
    }
}

// The end is looked for in the line as received, before a dot is taken off: ".." comes out as "."
// and does not end the block. A dot is removed only where a second one follows, so ".x" stays
// whole.
TEST(LineChannel, BlocksEndAtTheDotLineAndComeOutWithCrLf) {
    struct Case {
        const char* name;
        std::string bytes;
        bool unstuff;
        std::string block;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n.\r\n", true, "a\r\nb\r\n"},
        {"bare LF lines get CR LF", "Subject: x\n\nbody\n.\n", true, "Subject: x\r\n\r\nbody\r\n"},
        {"stuffed dots undone", "..one\r\n...\r\n..\r\na..b\r\n.\r\n", true, ".one\r\n..\r\n.\r\na..b\r\n"},
        {"kept when not unstuffing", "..one\r\n.\r\n", false, "..one\r\n"},
        {"a dot that starts a longer line ends nothing", ".x\r\n. \r\n.\r\n", true, ".x\r\n. \r\n"},
        {"empty block", ".\r\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        // Every byte in a segment of its own, and then the line after the block.
        std::vector<size_t> cuts;
        // Cuts at 1 to size - 1 put the dot, the CR and the LF of the last line into separate
        // pieces, so the end must be recognised across reads.
        for (size_t i = 1; i < c.bytes.size(); ++i) cuts.push_back(i);
        server.SendSplit(c.bytes, cuts, 1).Send("+OK after\r\n").Silent();
        ASSERT_TRUE(server.Start());
        LineChannel channel(5000);
        ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
        // ReadBlock appends: the text already in the string has to survive in front of the block.
        std::string block = "kept:";
        ASSERT_TRUE(channel.ReadBlock(block, c.unstuff));
        EXPECT_EQ("kept:" + c.block, block);
        std::string line;
        // The next line must still be there, which shows that ReadBlock took nothing beyond the
        // dot line.
        ASSERT_TRUE(channel.ReadLine(line));
        EXPECT_EQ("+OK after", line);
    }
}

// Megabytes of lines of many lengths, a line longer than the buffer and a big block: the unread
// part of a line moves to the front of the buffer and the buffer grows, and no byte is lost.
TEST(LineChannel, LongStreamsKeepEveryByteWhileTheBufferMovesAndGrows) {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(std::string(static_cast<size_t>(i) * 7919 % 90000, static_cast<char>('a' + i % 26)));
    // This length has to stay within LineChannel::kMaxLine, or the read fails with LineTooLong.
    lines.push_back(std::string(3u << 20, 'L'));  // three megabytes in one line
    std::string block;
    // A number opens each line, so none starts with a dot: unstuffing changes nothing and the
    // block cannot end early.
    for (int i = 0; i < 2000; ++i) block += std::to_string(i) + std::string(static_cast<size_t>(i) % 1500, 'b') + "\r\n";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    bytes += block + ".\r\nrest of the stream";
    ScriptedPop3Server server;
    server.Send(bytes).Silent();
    ASSERT_TRUE(server.Start());
    LineChannel channel(10000);
    ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
    std::string line;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(channel.ReadLine(line)) << i;
        ASSERT_EQ(lines[i].size(), line.size()) << i;
        EXPECT_EQ(lines[i], line) << i;
    }
    std::string got;
    ASSERT_TRUE(channel.ReadBlock(got, true));
    // A plain comparison keeps a failure from printing more than a megabyte twice.
    EXPECT_TRUE(got == block);
    std::string rest;
    // The tail has 18 characters and no line end, so ReadLine could not deliver it. ReadSome adds
    // to the string and may bring less than the whole, hence the loop.
    while (rest.size() < 18 && channel.ReadSome(rest, 4)) {
    }
    EXPECT_EQ("rest of the stream", rest);
}

TEST(LineChannel, WrittenLinesGoOutTogetherBeforeTheNextRead) {
    ScriptedPop3Server server;
    // The server answers after the third command. A Write that waited for its reply, or a ReadLine
    // that left written lines unsent, would leave both sides waiting until the time-out.
    server.Expect("TOP 1 20").Expect("TOP 2 20").Expect("TOP 3 20").Send("+OK\r\n+OK\r\n+OK\r\n").Silent();
    ASSERT_TRUE(server.Start());
    LineChannel channel(5000);
    ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(channel.Write("TOP " + std::to_string(n) + " 20"));
    std::string line;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(channel.ReadLine(line));
        EXPECT_EQ("+OK", line);
    }
    EXPECT_EQ("", server.Mismatch());
}

// The hook is called again and again during a wait, with true on the first call of that wait, and
// ends the wait by returning false. The lower bound of 550 ms for a 600 ms time-out leaves room
// for the coarse steps of GetTickCount.
TEST(LineChannel, SilenceEndsAfterTheTimeoutOrAtStopWithTheHookRunning) {
    struct Case {
        const char* name;
        int stopAfterCalls;  // the hook says stop on this call; 0: never
        LineChannel::Failure failure;
        DWORD atLeastMs, atMostMs;
    } cases[] = {
        {"time-out", 0, LineChannel::Failure::TimedOut, 550, 3000},
        {"stop", 3, LineChannel::Failure::Stopped, 100, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        server.Send("+OK hello\r\n").Silent();
        ASSERT_TRUE(server.Start());
        LineChannel channel(600);
        int calls = 0, firsts = 0;
        channel.SetWaitHook([&](bool first) {
            ++calls;
            firsts += first;
            return c.stopAfterCalls == 0 || calls < c.stopAfterCalls;
        });
        ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
        std::string line;
        ASSERT_TRUE(channel.ReadLine(line));
        // Connecting and reading the greeting may have called the hook too. The counts start
        // afresh so that they belong to the silent read alone.
        calls = firsts = 0;
        const DWORD start = GetTickCount();
        EXPECT_FALSE(channel.ReadLine(line));
        // Unsigned subtraction stays right even if the tick count wraps to zero in between.
        const DWORD took = GetTickCount() - start;
        EXPECT_EQ(c.failure, channel.LastFailure());
        EXPECT_TRUE(channel.Failed());
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LE(took, c.atMostMs);
        EXPECT_GE(calls, 3) << "the hook runs while the wait goes on";
        EXPECT_EQ(1, firsts);
        // A connection that failed stays open for a last word, but is not read again.
        EXPECT_TRUE(channel.IsOpen());
        // The failure is remembered: a second read has to return at once, where a new wait would
        // last up to 600 ms.
        const DWORD again = GetTickCount();
        EXPECT_FALSE(channel.ReadLine(line));
        EXPECT_LT(GetTickCount() - again, 200u);
        channel.WriteWithoutWaiting("QUIT");
        channel.Close();
        // The server's record of commands is looked at only after it has had time to finish, or
        // QUIT might not be in it yet.
        server.WaitDone(3000);
        EXPECT_EQ("QUIT", server.Commands().back());
    }
}

// Waiting for bytes never lasts long here, so a hook called only when a wait runs out would
// starve. The test measures the longest gap between calls, and how soon a false from the hook ends
// a read that still receives data.
TEST(LineChannel, TheHookKeepsItsPaceWhileAReplyTricklesAndItsStopEndsTheRead) {
    // 64 bytes every 10 ms: bytes always come within 50 ms, and the reply takes some 1.5 s.
    std::string reply = "+OK\r\n";
    while (reply.size() < 9000) reply += std::string(60, 'x') + "\r\n";
    reply += ".\r\n";
    std::vector<size_t> cuts;
    // The reply has 9060 bytes, so the cuts run from 64 to 9024 and make 142 pieces.
    for (size_t at = 64; at < reply.size(); at += 64) cuts.push_back(at);
    struct Case {
        const char* name;
        bool block;          // ReadBlock, else ReadLine after ReadLine
        DWORD stopAfterMs;   // the hook says stop from then on; 0: never
    } cases[] = {
        {"lines", false, 0},
        {"block", true, 0},
        {"block, stopped", true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        server.SendSplit(reply, cuts, 10).Silent();
        ASSERT_TRUE(server.Start());
        LineChannel channel(5000);
        ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
        const DWORD start = GetTickCount();
        DWORD last = start, longest = 0, stoppedAt = 0;
        int calls = 0;
        // Set after connecting, so the gaps measured belong to the reply. The first gap counts
        // from start, which also catches a hook that is called late.
        channel.SetWaitHook([&](bool) {
            const DWORD now = GetTickCount();
            longest = std::max(longest, now - last);
            last = now;
            ++calls;
            if (c.stopAfterMs && now - start >= c.stopAfterMs) {
                // Keeps the time of the first stop, since the hook may be asked again and goes on
                // returning false.
                if (!stoppedAt) stoppedAt = now;
                return false;
            }
            return true;
        });
        bool read = true;
        if (c.block) {
            std::string status, block;
            read = channel.ReadLine(status) && channel.ReadBlock(block, true);
        } else {
            std::string line;
            while (read && line != ".") read = channel.ReadLine(line);
        }
        const DWORD ended = GetTickCount();
        // Bounds with room for a loaded machine: a hook that waits for a pause in the bytes is
        // not called for the whole reply (some 1.5 s).
        EXPECT_LE(longest, 400u) << "the hook waited for a pause in the bytes";
        if (c.stopAfterMs) {
            EXPECT_FALSE(read);
            EXPECT_EQ(LineChannel::Failure::Stopped, channel.LastFailure());
            // The read must end soon after the stop. With a stop at 400 ms it is over by 800 ms,
            // well before the reply itself would be.
            EXPECT_LE(ended - stoppedAt, 250u);
            EXPECT_LE(ended - start, c.stopAfterMs + 400);
        } else {
            EXPECT_TRUE(read);
            // One call per 200 ms is the least accepted: a read of 1500 ms needs 7.
            EXPECT_GE(calls, static_cast<int>((ended - start) / 200));
        }
    }
}

TEST(LineChannel, HangUpLineLimitAndClosedPort) {
    {
        // A last line cut by the hang-up: a line only when asked for.
        for (bool cutIsLine : {false, true}) {
            // The hang-up is recorded as Closed in both runs, even where the cut line was handed
            // out as a success. The read after that fails either way.
            ScriptedPop3Server server;
            server.Send("+OK whole\r\n+OK cut").Drop();
            ASSERT_TRUE(server.Start());
            LineChannel channel(5000);
            channel.SetCutLineIsLine(cutIsLine);
            ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
            std::string line;
            ASSERT_TRUE(channel.ReadLine(line));
            EXPECT_EQ(cutIsLine, channel.ReadLine(line));
            if (cutIsLine) EXPECT_EQ("+OK cut", line);
            EXPECT_EQ(LineChannel::Failure::Closed, channel.LastFailure());
            EXPECT_FALSE(channel.ReadLine(line));
        }
    }
    {
        ScriptedPop3Server server;
        // No line end is ever sent, so the limit has to act on the bytes gathered so far. Waiting
        // for the LF would end in TimedOut instead.
        server.Send(std::string(LineChannel::kMaxLine + 1000, 'x')).Silent();
        ASSERT_TRUE(server.Start());
        LineChannel channel(5000);
        ASSERT_TRUE(channel.Connect("127.0.0.1", server.Port()));
        std::string line;
        EXPECT_FALSE(channel.ReadLine(line));
        EXPECT_EQ(LineChannel::Failure::LineTooLong, channel.LastFailure());
    }
    LineChannel channel(2000);
    // Nobody listens on this port, so the connection is refused. The Write that follows fails for
    // a reason of its own, and NotConnected replaces Unreachable.
    EXPECT_FALSE(channel.Connect("127.0.0.1", pop3peers::FreeLoopbackPort()));
    EXPECT_EQ(LineChannel::Failure::Unreachable, channel.LastFailure());
    EXPECT_EQ(WSAECONNREFUSED, channel.LastError());
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_FALSE(channel.Write("NOOP"));
    EXPECT_EQ(LineChannel::Failure::NotConnected, channel.LastFailure());
}
