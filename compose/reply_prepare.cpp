#include "compose/reply_prepare.h"

void PrepareReply() {}
void FillComposeFromAddressRecord() {}
int PickAddresseeFromAddressBook() { return 1; }
void ComposeAddressBookCommand() {}
std::string ResolveSignatureText(const std::string& name) { return name; }
