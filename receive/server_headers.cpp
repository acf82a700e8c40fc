/*
 * Defines the shared tables of the last server check and looks up unique ids in them.
 */
#include "receive/server_headers.h"

std::vector<std::string> ServerHeaderRows(1);
int ServerHeaderCount = 0;
std::vector<ServerMessageEntry> ServerMessageEntries(1);
std::vector<int> WaitingCounts(1);
int HeadersFetched = 0;
int LastCheckWasAll = 0;
SelectedServerMessageInfo SelectedServerMessage;
std::map<std::pair<int, int>, std::string> ServerMessageUids;

std::string ServerMessageUid(int account, int number) {
    // Uses find because operator[] would add an empty entry for an unknown message.
    const auto found = ServerMessageUids.find({account, number});
    return found == ServerMessageUids.end() ? std::string() : found->second;
}
