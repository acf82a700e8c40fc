#include "compose/send_commands.h"

void ComposeSendNow() {}
void ComposeSendLater() {}
void ViewInDefaultMailer() {}
void ShowComposeHelp() {}
void BuildAndSendMessage() {}
void CollectComposeFields() {}
int CheckSendFields(std::string&, std::string&, std::string&, std::string&, std::string&, std::string&) { return 0; }
int CheckHtmlStructure() { return 0; }
int CleanComposeSubject() { return 1; }
void OfferMhtRenameForEmlForward() {}
