#pragma once
// Send Now, Send Later and the default-mailer view of the compose window, with the checks and
// the copying of the form into OutgoingMessage.
// Each takes the compose window (its state is found from it).
#include <windows.h>
#include <string>

void ComposeSendNow(HWND dlg);
void ComposeSendLater(HWND dlg);
void ViewInDefaultMailer(HWND dlg);
void ShowComposeHelp(HWND dlg);
void BuildAndSendMessage(HWND dlg);
void CollectComposeFields(HWND dlg);
// 1 when the message may go, else 0 after telling the user why; may change `server`.
int CheckSendFields(HWND dlg, std::string& fromName, std::string& fromAddress, std::string& toName,
                    std::string& toAddress, std::string& subject, std::string& server);
// 1 when Body may be built, else 0 after a message.
int CheckHtmlStructure(HWND dlg);
// Cleans the Subject and group fields; 1 always.
int CleanComposeSubject(HWND dlg);
void OfferMhtRenameForEmlForward(HWND dlg);

// The domain part that marks an addressee of the ZAD online mail service.
constexpr const char* ZadAddressMark = "@zad.";
