// omail.idx text, the merge of a folder listing with it, and message file names. Pure code:
// these tests also run natively.
#include "mailbox/index_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The closing backslash is needed, as file names are appended to the folder directly.
const std::string Inbox = "C:\\OML\\OM_Data\\MAILBOX\\Inbox\\";

// A generated received message n: its own sender, subject and a date n minutes after
// 1 Jan 2009 00:00 UTC (the tests run with the local offset 0, so no conversion).
struct Generated {
    std::string Name, Text, Line;
    uint64_t Size;
};

// Makes the message and the index line expected for it from the same n, so a higher n is a later
// message. For 1500 the minute is 0, the hour 1 and the day 2, which gives the key 2009010201:00.
// From 44640 on the day would pass 31.
Generated MakeMessage(const std::string& folder, int n) {
    int minute = n % 60, hour = (n / 60) % 24, day = 1 + n / 1440;
    char name[32], date[64], when[32], key[32];
    std::snprintf(name, sizeof name, "msg%05d.eml", n);
    // The seconds are in the header, but the expected date and key stop at the minute.
    std::snprintf(date, sizeof date, "Thu, %d Jan 2009 %02d:%02d:17 +0000", day, hour, minute);
    std::snprintf(when, sizeof when, "Jan %02d, 2009. %02d:%02d", day, hour, minute);
    std::snprintf(key, sizeof key, "200901%02d%02d:%02d", day, hour, minute);
    Generated g;
    g.Name = name;
    g.Text = "From: \"Sender " + std::to_string(n) + "\" <s" + std::to_string(n) +
             "@example.com>\r\nSubject: Message " + std::to_string(n) + "\r\nDate: " + date +
             "\r\n\r\nBody of the message.\r\n";
    // The size is made up and does not match the length of the text. Message 1 has 2237 bytes and
    // is shown as 2 K. A test that wants this size has to pass it to Add.
    g.Size = 1000 + 1237ull * n;
    g.Line = "\"" + folder + g.Name + "\",\"" + MessageSizeText(g.Size) + "\",\"Sender " +
             std::to_string(n) + "\",\"Message " + std::to_string(n) + "\",\"" + when + "\",\"" +
             key + "\"\r\n";
    return g;
}

// A folder in memory: its files by name (contents and attributes), and a reader that counts
// what it opens.
struct FakeFolder {
    std::string Path = Inbox;
    std::vector<MailboxFolderEntry> Listing;
    std::map<std::string, std::string> Contents;
    std::map<std::string, uint64_t> Sizes;  // as the file system tells, without the bytes
    std::map<std::string, int> Opened;
    int Reads = 0;
    std::string Index;
    bool HasIndex = false;

    // The value ~0ull stands for no size given, and then the length of the text is used. Giving a
    // size lets a short text stand for a large message.
    void Add(const std::string& name, const std::string& text, uint32_t attributes = 0,
             uint64_t size = ~0ull) {
        if (size == ~0ull) size = text.size();
        Listing.push_back({name, size, attributes});
        Contents[Path + name] = text;
        Sizes[Path + name] = size;
    }
    // Names are unique in the folder, so the entry that moves into the erased place needs no
    // second look. Sizes keeps its entry, which the reader does not reach once Contents has none.
    void Remove(const std::string& name) {
        for (size_t i = 0; i < Listing.size(); ++i)
            if (Listing[i].Name == name) Listing.erase(Listing.begin() + i);
        Contents.erase(Path + name);
    }
    // Runs one update and carries out its answer on the index in memory, so the next call starts
    // from what this one left. Files named in DeleteFiles stay in the folder.
    MailboxIndexUpdate List() {
        MessageHeadReader reader = [this](const std::string& path) {
            // Counted before the file is looked up, so a failed attempt to open is a read too.
            ++Reads;
            ++Opened[path];
            MessageHeadRead r;
            auto it = Contents.find(path);
            // A file that is listed but has no contents acts as one that cannot be opened.
            if (it == Contents.end()) return r;
            r.Opened = true;
            r.Size = Sizes[path];
            r.Head = MessageHeadOf(it->second);
            return r;
        };
        // A missing index is passed as a null pointer, which is not the same as an index with
        // empty text.
        MailboxIndexUpdate u = UpdateMailboxIndex(Path, HasIndex ? &Index : nullptr, Listing, reader, 0);
        // The comma keeps both assignments under the one if.
        if (u.WriteIndex) Index = u.IndexText, HasIndex = true;
        if (u.DeleteIndex) Index.clear(), HasIndex = false;
        return u;
    }
};

// Order holds positions in Records, so the order on screen has to be read through it and not from
// Records itself.
std::vector<std::string> NamesInOrder(const MailboxIndex& table) {
    std::vector<std::string> out;
    for (size_t i : table.Order) out.push_back(std::string(FileNameOfPath(table.Records[i].Path)));
    return out;
}

}  // namespace

TEST(MessageSizeText, NearestKilobyteAtLeastOneWithThousands) {
    // One rule for the mailbox list and the main window's header rows: a message under 1 KB is
    // never "0 K", halves go to the even number.
    struct { uint64_t bytes; const char* text; } rows[] = {
        {0, "1 K"},          {1, "1 K"},           {300, "1 K"},         {1023, "1 K"},
        {1024, "1 K"},       {1535, "1 K"},        {1536, "2 K"},        {2560, "2 K"},
        {2561, "3 K"},       {3584, "4 K"},        {999 * 1024 + 511, "999 K"},
        {999 * 1024 + 1023, "1,000 K"},            {1000 * 1024, "1,000 K"}, {1048576, "1,024 K"},
        {1024ull * 1234567, "1,234,567 K"},        {5000000000ull, "4,882,812 K"},
    };
    // 2560 bytes are exactly 2.5 K and go down to 2, 3584 are 3.5 K and go up to 4, while 2561 are
    // past the half and give 3. In the last row 4,882,812.5 goes down to the even number.
    for (const auto& r : rows) EXPECT_EQ(r.text, MessageSizeText(r.bytes)) << r.bytes;
}

// The cut falls between the CR and the LF that end the last field, so the head closes with "b\r"
// and a later blank line in the body plays no part. A text without a blank line comes back whole,
// up to the limit.
TEST(MessageHeadOf, CutAfterTheCrOfTheFirstBlankLine) {
    EXPECT_EQ("From: a\r\nSubject: b\r", MessageHeadOf("From: a\r\nSubject: b\r\n\r\nbody\r\n\r\nmore"));
    EXPECT_EQ("From: a\r\n", MessageHeadOf("From: a\r\n"));
    // Only the first 8192 bytes count: a blank line after them does not cut.
    std::string longHead = "X: " + std::string(9000, 'a') + "\r\n\r\nbody";
    EXPECT_EQ(longHead.substr(0, MessageHeadLimit), MessageHeadOf(longHead));
}

TEST(MailboxFolders, KindsAndMessageFiles) {
    const std::string outbox = "C:\\OML\\OM_Data\\MAILBOX\\Outbox\\";
    const std::string forward = "C:\\OML\\OM_Data\\mailbox\\outbox\\Forward\\";
    const std::string otherOutbox = "D:\\Backup\\Outbox\\";
    const std::string sent = "C:\\OML\\OM_Data\\MAILBOX\\sent\\";
    // The whole path decides and not just the last folder's name: Outbox\Forward counts in another
    // case too, but an Outbox outside the data folder does not. The rows below show that this
    // settles whether an .htm page is a message.
    EXPECT_TRUE(IsOutboxIndexFolder(outbox));
    EXPECT_TRUE(IsOutboxIndexFolder(forward));
    EXPECT_FALSE(IsOutboxIndexFolder(otherOutbox));
    EXPECT_TRUE(IsSentFolder(sent));
    EXPECT_FALSE(IsSentFolder(Inbox));

    // The folder is held by reference, so a row must name a string that outlives the table.
    struct { const std::string& folder; const char* name; bool message; } rows[] = {
        {Inbox, "a.eml", true},   {Inbox, "A.EML", true},     {Inbox, "a.nws", true},
        {Inbox, "a.Mht", true},   {Inbox, "a.htm", false},    {Inbox, "a.emlx", false},
        {Inbox, "omail.idx", false}, {outbox, "a.htm", true}, {forward, "a.HTM", true},
        {otherOutbox, "a.htm", false}, {Inbox, "a.txt", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.message, IsMailboxMessageFile(r.folder, r.name)) << r.folder << r.name;

    // Whom a row names, as the index fills it: the addressee in sent folders and outbox pages.
    struct { std::string path; bool addressee; } whom[] = {
        {sent + "--Winter par 20261217 432001.eml", true}, {sent + "Archive\\a.nws", true},
        {"C:\\OML\\OM_DATA\\MAILBOX\\SENT\\a.mht", true}, {outbox + "09-01-05 142233.htm", true},
        {forward + "a.htm", true}, {outbox + "a.eml", false}, {otherOutbox + "a.htm", false},
        {Inbox + "--09-01-05 1422001 Sent.eml", false}, {"a.eml", false},
    };
    // A folder below Sent still counts as sent. In the outbox only the pages name the addressee,
    // so a.eml there does not, and the word Sent in a file name changes nothing.
    for (const auto& w : whom) EXPECT_EQ(w.addressee, CorrespondentIsAddressee(w.path)) << w.path;
}

TEST(MailboxFolders, PlainMessageFileNamesOnly) {
    struct { const char* name; bool plain; } rows[] = {
        {"--09-01-05 1422333 Hello.eml", true}, {"a.eml", true},
        {"", false}, {"..", false}, {"..\\Sent\\a.eml", false}, {"sub\\a.eml", false},
        {"a/b.eml", false}, {"C:a.eml", false}, {"a.eml:stream.eml", false},
        {"con.eml", false}, {"NUL.eml", false}, {"com1.eml", false}, {"lpt9.x.eml", false},
        {"console.eml", true}, {"a.eml ", false}, {"a.eml.", false}, {" a.eml", false},
        {"a\x01.eml", false}, {"a\".eml", false}, {"a?.eml", false}, {"a.txt", false},
    };
    // A name must hold no folder, drive or stream part, no control or wildcard character, and no
    // blank or dot at an edge where Windows would drop it. A device name is refused by what stands
    // before the first dot, so lpt9.x.eml fails while console.eml passes.
    for (const auto& r : rows) EXPECT_EQ(r.plain, IsPlainMessageFileName(Inbox, r.name)) << r.name;
}

// A double quote ends an item, so one inside a value is written as a single quote. Outer blanks
// are trimmed, and a comma may stay because the item is quoted.
TEST(MailboxIndexLine, QuotesTrimsAndNeverBreaksALine) {
    MailboxIndexRecord r{Inbox + "a.eml", "  3 K ", " \"Ann\" ", "Say \"hi\", then go", "Jan 05, 2009. 14:22",
                         "2009010514:22"};
    EXPECT_EQ("\"" + Inbox + "a.eml\",\"3 K\",\"'Ann'\",\"Say 'hi', then go\",\"Jan 05, 2009. 14:22\","
              "\"2009010514:22\"\r\n",
              MailboxIndexLine(r));

    // Whatever bytes a header leaves in any field, the record stays one line of six items, and
    // reading it back gives the same record that writing it again reproduces.
    const std::string forged = "x\r\n\"" + Inbox + "evil.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\"\r\n";
    // The length is given because the second byte is a NUL, where the constructor would otherwise
    // stop. The eleven bytes end with the double quote.
    const std::string nasty = std::string("a\0b\tc\x0b\x0c\x1f\x7f\xff\"", 11) + forged;
    // The path, field 0, keeps its good value: the parser drops a line whose path is outside the
    // folder, and there would be no record to read back.
    for (int field = 1; field < 6; ++field) {
        MailboxIndexRecord rec{Inbox + "a.eml", "1 K", "Ann", "Hello", "Jan 05, 2009. 14:22", "2009010514:22"};
        std::string* fields[] = {&rec.Path, &rec.SizeText, &rec.Correspondent, &rec.Subject,
                                 &rec.DateText, &rec.SortKey};
        *fields[field] = nasty;
        std::string line = MailboxIndexLine(rec);
        // The first line break character must be the CR of the closing pair, two from the end.
        EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 2) << field;
        // Starts at 9, so the 0 expected below must have been set by the parser.
        size_t skipped = 9;
        std::vector<MailboxIndexRecord> back = ParseMailboxIndex(line, Inbox, &skipped);
        ASSERT_EQ(1u, back.size()) << field;
        EXPECT_EQ(0u, skipped);
        EXPECT_EQ(Inbox + "a.eml", back[0].Path);
        EXPECT_EQ(line, MailboxIndexLine(back[0])) << field;
    }
}

TEST(ParseMailboxIndex, TakesWellFormedLinesOfThisFolderOnly) {
    const std::string good1 = "\"" + Inbox + "one.eml\",\"1 K\",\"Ann\",\"Hi, you\",\"Jan 05, 2009. 14:22\",\"2009010514:22\"";
    const std::string good2 = "\"" + Inbox + "two.eml\",\"2 K\",\"Bob\",\"\",\"\",\"\"";
    struct { const char* why; std::string line; } bad[] = {
        {"five items", "\"" + Inbox + "x.eml\",\"1 K\",\"a\",\"b\",\"c\""},
        {"seven items", "\"" + Inbox + "x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\",\"e\""},
        {"unquoted item", "\"" + Inbox + "x.eml\",1 K,\"a\",\"b\",\"c\",\"d\""},
        {"open quote", "\"" + Inbox + "x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d"},
        {"text after the last item", "\"" + Inbox + "x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\"x"},
        {"another folder", "\"C:\\OML\\OM_Data\\MAILBOX\\Inbox2\\x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"outside the data", "\"C:\\Windows\\system.ini\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"climbing out", "\"" + Inbox + "..\\Sent\\x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"sub-folder", "\"" + Inbox + "sub\\x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"stream", "\"" + Inbox + "x.eml:y.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"not a message", "\"" + Inbox + "x.exe\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"folder alone", "\"" + Inbox + "\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"device", "\"" + Inbox + "CON.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
        {"too long", "\"" + Inbox + std::string(300, 'n') + ".eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\""},
    };
    for (const auto& b : bad) {
        for (const char* eol : {"\r\n", "\n"}) {
            // The bad line stands between two good ones, so the parser must drop it alone and find
            // its place again. An open quote in particular has to end with its line and not
            // swallow the record after it.
            std::string text = good1 + eol + b.line + eol + good2 + eol;
            size_t skipped = 0;
            std::vector<MailboxIndexRecord> records = ParseMailboxIndex(text, Inbox, &skipped);
            ASSERT_EQ(2u, records.size()) << b.why;
            EXPECT_EQ(1u, skipped) << b.why;
            EXPECT_EQ(Inbox + "one.eml", records[0].Path);
            EXPECT_EQ("Hi, you", records[0].Subject);
            EXPECT_EQ(Inbox + "two.eml", records[1].Path);
        }
    }
    // Blank lines, blanks around items, the folder in another case and a last line without
    // its line break are all fine.
    std::string loose = "\r\n  \"c:\\oml\\om_data\\mailbox\\inbox\\one.eml\" , \"1 K\",\"a\",\"b\",\"c\",\"d\"  \r\n\r\n" + good2;
    size_t skipped = 9;
    std::vector<MailboxIndexRecord> records = ParseMailboxIndex(loose, Inbox, &skipped);
    EXPECT_EQ(2u, records.size());
    EXPECT_EQ(0u, skipped);
    // The folder is given with or without its backslash.
    EXPECT_EQ(1u, ParseMailboxIndex(good1, Inbox.substr(0, Inbox.size() - 1)).size());
}

TEST(MailboxIndexOrder, NewestFirstUndatedLast) {
    std::vector<MailboxIndexRecord> records(6);
    const char* keys[] = {"2009010414:22", "", "2009010514:22", "2007030509:14", "2007030509:14:37", "2009010514:22"};
    for (size_t i = 0; i < 6; ++i) records[i].SortKey = keys[i];
    // The longer of two keys that start alike is the newer; equal keys keep their record order.
    std::vector<size_t> expected = {2, 5, 0, 4, 3, 1};
    // Keys run from the year down to the minute in fixed widths, so comparing them as text
    // compares the dates. Records 2 and 5 share a key and keep their order, 4 comes before 3 by
    // its extra seconds, and 1 has no key and goes last.
    EXPECT_EQ(expected, MailboxIndexOrder(records));
}

// The index text is itself written in display order, so b.eml, listed second but dated a day
// later, gives the first line.
TEST(UpdateMailboxIndex, NewestFirstWhateverTheFileNames) {
    FakeFolder f;
    f.Add("a.eml", "From: x@example.com\r\nSubject: Older\r\nDate: Sun, 4 Jan 2009 10:00:00 +0000\r\n\r\n");
    f.Add("b.eml", "From: y@example.com\r\nSubject: Newer\r\nDate: Mon, 5 Jan 2009 09:00:00 +0000\r\n\r\n");
    MailboxIndexUpdate u = f.List();
    EXPECT_TRUE(u.WriteIndex);
    EXPECT_EQ(2u, u.Table.Count);
    EXPECT_EQ("\"" + Inbox + "b.eml\",\"1 K\",\"y@example.com\",\"Newer\",\"Jan 05, 2009. 09:00\",\"2009010509:00\"\r\n"
              "\"" + Inbox + "a.eml\",\"1 K\",\"x@example.com\",\"Older\",\"Jan 04, 2009. 10:00\",\"2009010410:00\"\r\n",
              u.IndexText);
}

TEST(FillIndexRecord, ReceivedDatesInLocalTimeSentDatesAsWritten) {
    // The head ends at the CR of its last line, as the index reads it.
    const std::string head = MessageHeadOf(
        "From: a@example.com\r\nTo: Bob <b@example.com>\r\nSubject: Late\r\n"
        "Date: Mon, 5 Mar 2007 21:14:00 -0500\r\n\r\nbody");
    MailboxIndexRecord received{Inbox + "a.eml", "1 K", "", "", "", ""};
    // 21:14 at -0500 is 02:14 UTC on the next day, and the offset of 60 minutes makes it 03:14 on
    // 6 March. Date text and key must both move to the new day.
    FillIndexRecord(received, Inbox, head, 60);
    EXPECT_EQ("a@example.com", received.Correspondent);
    EXPECT_EQ("Mar 06, 2007. 03:14", received.DateText);
    EXPECT_EQ("2007030603:14", received.SortKey);

    const std::string sent = "C:\\OML\\OM_Data\\MAILBOX\\Sent\\";
    MailboxIndexRecord copy{sent + "a.eml", "1 K", "", "", "", ""};
    // In the sent folder the same head gives the addressee and the time as the header states it,
    // and the offset of 60 has no effect.
    FillIndexRecord(copy, sent, head, 60);
    EXPECT_EQ("Bob", copy.Correspondent);
    EXPECT_EQ("Late", copy.Subject);
    EXPECT_EQ("Mar 05, 2007. 21:14", copy.DateText);
    EXPECT_EQ("2007030521:14", copy.SortKey);
}

TEST(UpdateMailboxIndex, AFileWithTheServersStatusLineGivesTheSameLine) {
    // Message files of earlier versions begin with the server's status line; newer ones with
    // the message's first field.
    const std::string messages[] = {
        "Subject: =?iso-8859-1?Q?F=FCr?= you\r\nFrom: \"Ann\" <a@example.com>\r\nTo: Bob <b@example.com>\r\n"
        "Date: Tue, 6 Mar 2007 09:14:37 +0100\r\n\r\nbody\r\n",
        "Received: from a by b; Wed, 7 Mar 2007 10:00:00 +0000\r\nReply-To: r@example.com\r\n"
        "From: c@example.com\r\nSubject: second\r\n\r\nFrom: not@the.header\r\n",
        "From: d@example.com\r\nSubject: no date\r\n\r\n",
    };
    for (const std::string& folder : {Inbox, std::string("C:\\OML\\OM_Data\\MAILBOX\\Sent\\")}) {
        FakeFolder f;
        f.Path = folder;
        for (size_t i = 0; i < std::size(messages); ++i) {
            f.Add("new" + std::to_string(i) + ".eml", messages[i]);
            f.Add("old" + std::to_string(i) + ".eml", "+OK " + std::to_string(messages[i].size()) + " octets\r\n" + messages[i]);
        }
        const MailboxIndexUpdate u = f.List();
        ASSERT_EQ(2 * std::size(messages), u.Table.Records.size());
        // Records holds the files as they were added: new0, old0, new1 and so on. So i / 2 is the
        // number of the message, and i + 1 is the same message with the status line.
        for (size_t i = 0; i < u.Table.Records.size(); i += 2) {
            MailboxIndexRecord fresh = u.Table.Records[i], old = u.Table.Records[i + 1];
            ASSERT_EQ(f.Path + "old" + std::to_string(i / 2) + ".eml", old.Path);
            // The path is the one item that may differ, so it is made equal first. The few bytes
            // of the status line leave both sizes at 1 K.
            old.Path = fresh.Path;
            EXPECT_EQ(MailboxIndexLine(fresh), MailboxIndexLine(old));
            EXPECT_EQ(i == 0 ? "F\xFCr you" : i == 2 ? "second" : "no date", fresh.Subject);
            // 09:14 at +0100 is 08:14 with the local offset 0. This holds for the Inbox alone, as
            // a sent message keeps its time as written.
            if (folder == Inbox && i == 0) {
                EXPECT_EQ("Ann", fresh.Correspondent);
                EXPECT_EQ("Mar 06, 2007. 08:14", fresh.DateText);
            }
        }
    }
}

TEST(UpdateMailboxIndex, GeneratedFoldersExactBytesAndNoRereads) {
    // The largest count reaches day 7, since 1 + 10000 / 1440 is 7, so the order has to hold
    // across midnight as well as within a day.
    for (int count : {0, 10, 10000}) {
        FakeFolder f;
        std::string expected;
        for (int n = 1; n <= count; ++n) {
            Generated g = MakeMessage(f.Path, n);
            f.Add(g.Name, g.Text, 0, g.Size);
        }
        // The files were added oldest first, and the index is expected newest first.
        for (int n = count; n >= 1; --n) expected += MakeMessage(f.Path, n).Line;
        MailboxIndexUpdate first = f.List();
        EXPECT_EQ(static_cast<size_t>(count), first.Table.Count) << count;
        EXPECT_EQ(count, f.Reads) << count;
        if (count == 0) {
            EXPECT_FALSE(first.WriteIndex);
            // Deletion is asked for although this folder had no index yet, so whoever carries it
            // out must accept that the file may not be there.
            EXPECT_TRUE(first.DeleteIndex);
            continue;
        }
        ASSERT_TRUE(first.WriteIndex);
        // Compared inside EXPECT_TRUE, so a failure prints the number of files and not two texts
        // of up to 10000 lines.
        EXPECT_TRUE(first.IndexText == expected) << count << " files: index differs";

        // Listing the unchanged folder again opens nothing and writes nothing.
        f.Reads = 0;
        MailboxIndexUpdate again = f.List();
        EXPECT_EQ(0, f.Reads);
        EXPECT_FALSE(again.WriteIndex);
        EXPECT_FALSE(again.DeleteIndex);
        EXPECT_EQ(first.Table.Count, again.Table.Count);
        EXPECT_EQ(NamesInOrder(first.Table), NamesInOrder(again.Table));
    }
}

TEST(UpdateMailboxIndex, HiddenReadOnlyAndSystemFilesAreListedFoldersAreNot) {
    FakeFolder f;
    f.Add("plain.eml", MakeMessage(f.Path, 1).Text);
    f.Add("hidden.eml", MakeMessage(f.Path, 2).Text, FolderEntryHidden);
    f.Add("readonly.nws", MakeMessage(f.Path, 3).Text, FolderEntryReadOnly);
    f.Add("system.mht", MakeMessage(f.Path, 4).Text, FolderEntrySystem | FolderEntryHidden);
    // These three go into the listing alone, without contents, and none may become a row: a
    // directory despite its .eml name, a page outside the outbox and a plain text file.
    f.Listing.push_back({"folder.eml", 0, FolderEntryDirectory});
    f.Listing.push_back({"page.htm", 10, 0});
    f.Listing.push_back({"notes.txt", 10, 0});
    MailboxIndexUpdate u = f.List();
    std::vector<std::string> expected = {"system.mht", "readonly.nws", "hidden.eml", "plain.eml"};
    EXPECT_EQ(expected, NamesInOrder(u.Table));
}

TEST(UpdateMailboxIndex, FileDeletedByHandIsDroppedOrderKept) {
    FakeFolder f;
    for (int n = 1; n <= 10; ++n) f.Add(MakeMessage(f.Path, n).Name, MakeMessage(f.Path, n).Text);
    f.List();
    std::string before = f.Index;
    f.Remove("msg00004.eml");
    f.Reads = 0;
    MailboxIndexUpdate u = f.List();
    // The records that remain are taken from the old index, so dropping one opens no file.
    EXPECT_EQ(0, f.Reads);
    ASSERT_TRUE(u.WriteIndex);
    size_t at = before.find("\"" + f.Path + "msg00004.eml\"");
    ASSERT_NE(std::string::npos, at);
    // Cuts the whole line out of the old text, from the quote that opens the path to just past the
    // next CR LF.
    before.erase(at, before.find("\r\n", at) + 2 - at);
    EXPECT_EQ(before, u.IndexText);
    EXPECT_EQ(9u, u.Table.Count);
}

TEST(UpdateMailboxIndex, NewChangedAndUnreadableFiles) {
    FakeFolder f;
    for (int n = 1; n <= 3; ++n) f.Add(MakeMessage(f.Path, n).Name, MakeMessage(f.Path, n).Text);
    f.List();

    // A new file is read once; a known file in another case is not new.
    f.Add("msg00009.eml", MakeMessage(f.Path, 9).Text);
    f.Listing[0].Name = "MSG00001.EML";
    f.Reads = 0;
    MailboxIndexUpdate u = f.List();
    EXPECT_EQ(1, f.Reads);
    EXPECT_EQ(1, f.Opened[f.Path + "msg00009.eml"]);
    EXPECT_TRUE(u.WriteIndex);
    EXPECT_EQ(4u, u.Table.Count);

    // A file whose size changed is read again and its record renewed.
    f.Listing[0].Name = "msg00001.eml";
    f.Contents[f.Path + "msg00002.eml"] = MakeMessage(f.Path, 7).Text;
    // The listing and the reader must tell the same new size. The index holds sizes as rounded
    // text, and 6000 bytes read 6 K against the 1 K noted before, which shows the change.
    f.Listing[1].Size = f.Sizes[f.Path + "msg00002.eml"] = 6000;
    f.Reads = 0;
    u = f.List();
    EXPECT_EQ(1, f.Reads);
    EXPECT_NE(std::string::npos, f.Index.find("\"" + f.Path + "msg00002.eml\",\"6 K\",\"Sender 7\",\"Message 7\""));

    // A new file that cannot be read is listed but kept out of the file, and tried again.
    f.Listing.push_back({"locked.eml", 100, 0});
    f.Reads = 0;
    u = f.List();
    EXPECT_EQ(1, f.Reads);
    // Four files from before and the one that cannot be read.
    EXPECT_EQ(5u, u.Table.Count);
    EXPECT_EQ(std::string::npos, f.Index.find("locked.eml"));
    f.Reads = 0;
    // With no line in the index, the file looks new at the next listing and costs one more
    // attempt.
    f.List();
    EXPECT_EQ(1, f.Reads);
}

TEST(UpdateMailboxIndex, EmptyFilesGoUnlessProtected) {
    FakeFolder f;
    f.Add("full.eml", MakeMessage(f.Path, 1).Text);
    f.Add("empty.eml", "");
    f.Add("hidden.eml", "", FolderEntryHidden);
    f.Add("readonly.eml", "", FolderEntryReadOnly);
    MailboxIndexUpdate u = f.List();
    // The hidden and read-only empty files stay on disk but get no row, so full.eml is the one
    // record.
    EXPECT_EQ(1u, u.Table.Count);
    // The update just names the files to delete, by full path. Carrying it out is left to the
    // caller.
    EXPECT_EQ(std::vector<std::string>{f.Path + "empty.eml"}, u.DeleteFiles);
    EXPECT_EQ(std::string::npos, u.IndexText.find("empty.eml"));
    EXPECT_EQ(std::string::npos, u.IndexText.find("hidden.eml"));

    // Only empty files: no index at all.
    FakeFolder g;
    g.Add("empty.eml", "");
    // Index is still empty here, so this acts as an index file that exists but holds no text.
    g.HasIndex = true;
    u = g.List();
    EXPECT_EQ(0u, u.Table.Count);
    EXPECT_TRUE(u.DeleteIndex);
}

TEST(UpdateMailboxIndex, MalformedAndForeignLinesAreDroppedAndTheFileHealed) {
    FakeFolder f;
    for (int n = 1; n <= 3; ++n) f.Add(MakeMessage(f.Path, n).Name, MakeMessage(f.Path, n).Text);
    f.List();
    std::string clean = f.Index;
    // A hand-edited index: a line pointing outside the folder, a broken line, a duplicate.
    f.Index = "\"C:\\Windows\\win.ini\",\"1 K\",\"a\",\"b\",\"c\",\"d\"\r\ngarbage\r\n" + clean +
              clean.substr(0, clean.find("\r\n") + 2);
    f.Reads = 0;
    MailboxIndexUpdate u = f.List();
    EXPECT_EQ(0, f.Reads);
    EXPECT_EQ(3u, u.Table.Count);
    // The three good records are enough to list the folder without reading, but the text they give
    // differs from the file, so it has to be written again.
    ASSERT_TRUE(u.WriteIndex);
    EXPECT_EQ(clean, u.IndexText);
}

TEST(UpdateMailboxIndex, SentFolderAndOutboxRecords) {
    FakeFolder sent;
    sent.Path = "C:\\OML\\OM_Data\\MAILBOX\\Sent\\";
    // There is no Date field, so the date comes from Received. It carries its seconds into the
    // key, which is how keys of two lengths can meet in one index.
    sent.Add("--x.eml", "Return-Path: <me@example.com>\r\nReceived: from a by b; Mon, 5 Mar 2007 09:14:37 +0100 (CET)\r\n"
                        "To: \"Bob Smith\" <bob@example.com>\r\nFrom: me@example.com\r\nSubject: Report\r\n\r\nbody");
    MailboxIndexUpdate u = sent.List();
    EXPECT_EQ("\"" + sent.Path + "--x.eml\",\"1 K\",\"Bob Smith\",\"Report\",\"Mar 05, 2007. 09:14:37\",\"2007030509:14:37\"\r\n",
              u.IndexText);

    FakeFolder outbox;
    outbox.Path = "C:\\OML\\OM_Data\\MAILBOX\\Outbox\\";
    // The name and subject of an outbox page come from the marks at its top. It has no date yet,
    // so it shows "Unsent." with an empty key, which sorts last.
    outbox.Add("--09-01-05 142233  Hi.htm", "<! TO-NAME: Bob >\r\n<! SUBJECT: Hi there >\r\n<html></html>");
    u = outbox.List();
    EXPECT_EQ("\"" + outbox.Path + "--09-01-05 142233  Hi.htm\",\"1 K\",\"Bob\",\"Hi there\",\"Unsent.\",\"\"\r\n",
              u.IndexText);

    FakeFolder elsewhere;
    elsewhere.Path = "D:\\Backup\\Outbox\\";
    elsewhere.Add("page.htm", "<! TO-NAME: Bob >\r\n<html></html>");
    // The same kind of page in a folder that is merely called Outbox is no message, so it gets no
    // row.
    EXPECT_EQ(0u, elsewhere.List().Table.Count);
}

TEST(UpdateMailboxIndex, HeaderBytesNeverForgeALine) {
    FakeFolder f;
    // A subject and a sender that try to close the item and start a record of their own.
    f.Add("a.eml", "From: \"Eve\x0b\" <eve@example.com>\r\nSubject: x\",\"1 K\"\x0c\"\r\n"
                   "Date: Mon, 5 Jan 2009 09:00:00 +0000\r\n\r\n");
    MailboxIndexUpdate u = f.List();
    size_t skipped = 9;
    std::vector<MailboxIndexRecord> back = ParseMailboxIndex(u.IndexText, f.Path, &skipped);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(0u, skipped);
    EXPECT_EQ(f.Path + "a.eml", back[0].Path);
    // One record that is written out again byte for byte shows that nothing in the two headers
    // closed an item early.
    EXPECT_EQ(u.IndexText, MailboxIndexLine(back[0]));
    EXPECT_EQ(std::string::npos, back[0].Subject.find('"'));
}

TEST(ReplaceIndexPath, ReplacesWholePathItemsOnly) {
    const std::string oldPath = Inbox + "--09-01-05 1422333 Hi.eml";
    const std::string newPath = Inbox + "_-09-01-05 1422333 Hi.eml";
    std::string text = "\"" + oldPath + "\",\"1 K\",\"a\",\"see " + oldPath + "\",\"c\",\"d\"\r\n"
                       "\"" + oldPath + "x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\"\r\n";
    // Just the item equal to the old path changes. The path quoted within a subject stays, and so
    // does a longer path that begins with the same text.
    std::string patched = ReplaceIndexPath(text, oldPath, newPath);
    EXPECT_EQ("\"" + newPath + "\",\"1 K\",\"a\",\"see " + oldPath + "\",\"c\",\"d\"\r\n"
              "\"" + oldPath + "x.eml\",\"1 K\",\"a\",\"b\",\"c\",\"d\"\r\n",
              patched);
    // A new path can never break the line.
    patched = ReplaceIndexPath(text, oldPath, Inbox + "a\r\n\"b.eml");
    // CR and LF become blanks and the quote a single quote, so the name still reads as one item.
    // at(0) throws if the line was broken and no record came back.
    EXPECT_EQ(Inbox + "a  'b.eml", ParseMailboxIndex(patched, Inbox).at(0).Path);
    // Measures what follows the first line break in each text. The lengths agree only if the new
    // path brought in no break ahead of it.
    EXPECT_EQ(text.size() - text.find("\r\n"), patched.size() - patched.find_first_of("\r\n"));
    // An empty old path matches nothing, and the text comes back unchanged.
    EXPECT_EQ(text, ReplaceIndexPath(text, "", newPath));
}

TEST(MessageFileName, FormatAndParse) {
    struct { MessageFileName n; const char* text; } rows[] = {
        {{'-', '-', 2009, 1, 5, 14, 22, 33, '3', "Hello"}, "--09-01-05 1422333 Hello.eml"},
        {{'_', '_', 2010, 12, 31, 0, 0, 0, ' ', "Re meeting"}, "__10-12-31 000000  Re meeting.eml"},
        {{'_', '-', 2099, 7, 9, 23, 59, 59, 'F', ""}, "_-99-07-09 235959F .eml"},
    };
    for (const auto& r : rows) {
        // In the first row 142233 is the time 14:22:33 and the 3 after it is the flag letter. A
        // blank flag, as in the second row, leaves two blanks before the subject.
        EXPECT_EQ(r.text, FormatMessageFileName(r.n));
        MessageFileName back;
        ASSERT_TRUE(ParseMessageFileName(r.text, back)) << r.text;
        // Writing the parsed name again checks marks, date and time in one comparison.
        EXPECT_EQ(r.text, FormatMessageFileName(back));
        EXPECT_EQ(r.n.FlagLetter, back.FlagLetter);
        EXPECT_EQ(r.n.Subject, back.Subject);
    }
    for (const char* bad : {"Copy of letter.eml", "x-09-01-05 1422333 a.eml", "--09-01-05 1422333 a.txt",
                            "--09/01/05 1422333 a.eml", "--09-01-05 14223x3 a.eml", "--09-01-05 1422333a.eml",
                            "--09-01-05 1422333 ", "--09-01-05 142233 3 a.eml"}) {
        MessageFileName n;
        // The layout is fixed by position. In the last name the blank after 142233 is taken as the
        // flag letter, and the 3 then stands where the separating blank must be.
        EXPECT_FALSE(ParseMessageFileName(bad, n)) << bad;
    }
}

TEST(MessageFileName, NewNamesCarryASafeSubject) {
    EXPECT_EQ("--09-01-05 1422333 Re abctxt.eml",
              NewMessageFileName("Re: a/b\\c.txt?", '3', 2009, 1, 5, 14, 22, 33));
    // Nothing is left of a subject made of dots and backslashes, and the name is still complete
    // without one. The last argument sets the second mark.
    EXPECT_EQ("-_09-01-05 0800001 .eml", NewMessageFileName("..\\..\\", '1', 2009, 1, 5, 8, 0, 0, '_'));
    std::string name = NewMessageFileName(std::string(100, 'a'), ' ', 2009, 1, 5, 8, 0, 0);
    // The 19 are two marks, eight for the date, a blank, six for the time, the flag letter and a
    // blank. The subject is cut at 40, and .eml adds 4.
    EXPECT_EQ(19u + 40u + 4u, name.size());
    // CON is harmless in a subject, because the marks and the date come before it and the file
    // name does not begin with it.
    EXPECT_TRUE(IsPlainMessageFileName(Inbox, NewMessageFileName("CON: <x>|\"y\"*", '5', 2009, 1, 5, 8, 0, 0)));
}

// A letter may be valid in a file name and still have no picture, as 3 shows. Case counts too: A
// has one and a has none.
TEST(MessageFileName, FlagLetters) {
    for (char c : std::string("1245ABCDEF")) EXPECT_TRUE(FlagLetterHasPicture(c)) << c;
    for (char c : std::string(" 3Zax-")) EXPECT_FALSE(FlagLetterHasPicture(c)) << c;
    // Tested on its own, since a string made from a literal ends at the NUL and would not hold it.
    EXPECT_FALSE(FlagLetterHasPicture('\0'));
}

TEST(SentCopyFileName, MarksCopiesWithoutAReadMark) {
    // The date is padded to eight digits, but the number after it is written as it is, so 0 gives
    // a single 0 in the next case. There .EML also becomes .eml.
    EXPECT_EQ("--Copy of letter 20090105 123456.eml", SentCopyFileName("Copy of letter.eml", 2009, 1, 5, 123456));
    EXPECT_EQ("--x 20091231 0.eml", SentCopyFileName("x.EML", 2009, 12, 31, 0));
    // An empty answer means the name is kept: it already begins with a mark, or it does not end in
    // .eml. The bare name eml has no extension at all.
    for (const char* keep : {"-x.eml", "_x.eml", "--09-01-05 1422333 a.eml", "x.nws", "x.htm", "eml"})
        EXPECT_EQ("", SentCopyFileName(keep, 2009, 1, 5, 1)) << keep;
}
