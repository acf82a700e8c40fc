#pragma once
// Send Now, Send Later and the default-mailer view of the compose window, with the checks and
// the copying of the form into OutgoingMessage.
#include <string>

void ComposeSendNow();
void ComposeSendLater();
void ViewInDefaultMailer();
void ShowComposeHelp();
void BuildAndSendMessage();
void CollectComposeFields();
// 1 when the message may go, else 0 after telling the user why; may change `server`.
int CheckSendFields(std::string& fromName, std::string& fromAddress, std::string& toName, std::string& toAddress,
                    std::string& subject, std::string& server);
// 1 when Body may be built, else 0 after a message.
int CheckHtmlStructure();
// Cleans the Subject and group fields; 1 always.
int CleanComposeSubject();
void OfferMhtRenameForEmlForward();

// The domain part that marks an addressee of the ZAD online mail service.
constexpr const char* ZadAddressMark = "@zad.";
