// The omail.idx reader on arbitrary text: whatever it takes in is a plain message file of the
// folder, free of control bytes, and writing the records out and reading them again changes
// nothing. The merge with a listing made from the same names must open every file once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/text_util.h"
#include "mailbox/index_file.h"

namespace {

const std::string Folder = "C:\\OML\\OM_Data\\MAILBOX\\Inbox\\";

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t skipped = 0;
    std::vector<MailboxIndexRecord> records = ParseMailboxIndex(text, Folder, &skipped);
    std::vector<size_t> order = MailboxIndexOrder(records);
    Check(order.size() == records.size());

    std::vector<MailboxFolderEntry> listing;
    for (const MailboxIndexRecord& r : records) {
        Check(ansi::StartsWithNoCase(r.Path, Folder));
        Check(IsPlainMessageFileName(Folder, r.Path.substr(Folder.size())));
        for (const std::string* f : {&r.Path, &r.SizeText, &r.Correspondent, &r.Subject, &r.DateText, &r.SortKey})
            for (char c : *f) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        listing.push_back({std::string(FileNameOfPath(r.Path)), 2048, 0});
    }

    std::string written = SerializeMailboxIndex(records, order);
    size_t skippedAgain = 0;
    std::vector<MailboxIndexRecord> again = ParseMailboxIndex(written, Folder, &skippedAgain);
    Check(skippedAgain == 0 && again.size() == records.size());
    Check(SerializeMailboxIndex(again, MailboxIndexOrder(again)) == written);

    int reads = 0;
    MessageHeadReader reader = [&](const std::string&) {
        ++reads;
        MessageHeadRead r;
        r.Opened = true;
        r.Size = 2048;
        r.Head = "From: a@example.com\r\nSubject: x\r";
        return r;
    };
    MailboxIndexUpdate update = UpdateMailboxIndex(Folder, &text, listing, reader, 0);
    Check(update.Table.Order.size() == update.Table.Records.size());
    Check(static_cast<size_t>(reads) <= listing.size());
    return 0;
}
