/*
 * Fills the compose window either from the message being answered or from an address book contact,
 * writing to the dialog's fields and to the shared OutgoingMessage. A reply starts from the
 * received headers, lets a matching contact record override names, word lists and group, and then
 * builds the editor text. Its greeting and closing are also kept in ComposeState: a later change
 * of addressee compares the editor with them to decide whether both may be swapped.
 * CurrentAddressRecord carries the contact from the lookup or the address book window to the code
 * that copies its fields.
 */
#include "compose/reply_prepare.h"

#include <windows.h>
#include <commdlg.h>
#include <richedit.h>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/text_search.h"
#include "text/text_util.h"
#include "compose/compose_form.h"
#include "compose/reply_text.h"
#include "compose/subject_prompt.h"
#include "contacts/address_book.h"
#include "contacts/address_book_window.h"
#include "contacts/contact_photos.h"
#include "contacts/contact_photos.h"
#include "contacts/photo_choice.h"
#include "decode/codecs.h"
#include "decode/header_fields.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "send/outgoing_message.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"

namespace {

const char* const CrLf = "\r\n";

// Serves as the picker of PickReplyWords and is called directly when a new addressee replaces the
// greeting and closing, so both routes choose alternatives alike.
std::string Pick(const std::string& list) { return PickRandomAlternative(list); }

std::string Field(HWND dlg, int id) { return ComposeFieldText(dlg, id); }
void SetField(HWND dlg, int id, const std::string& text) { SetComposeFieldText(dlg, id, text); }

HWND Editor(HWND dlg) { return GetDlgItem(dlg, ComposeId::Editor); }

// The editor's text with CR LF line ends whatever the control reports.
std::string EditorText(HWND dlg) {
    const std::string text = Field(dlg, ComposeId::Editor);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A CR without an LF after it, also one at the very end, gets its LF: "a\rb" becomes
        // "a\r\nb", while "a\r\nb" stays. TextMiddle compares this text byte for byte with a
        // stored greeting and closing that are built with CR LF.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
    }
    return out;
}

void FocusEditor(HWND dlg) {
    if (HWND editor = Editor(dlg)) SetFocus(editor);
}

// A field of the contact record: NULs made blanks, trimmed.
template <size_t N>
std::string ContactField(const char (&field)[N]) {
    // Takes all N bytes, so a field filled to its last byte without a closing NUL is not read past
    // its end.
    std::string text(field, N);
    for (char& c : text)
        if (c == '\0') c = ' ';
    return ansi::Trim(text);
}

// The first word of a name (the whole name without a blank).
std::string FirstWord(const std::string& name) {
    const std::string trimmed = ansi::Trim(name);
    // For a single word find gives npos and substr takes everything. Without the trim a leading
    // blank would yield an empty word.
    return trimmed.substr(0, trimmed.find(' '));
}

// The message being answered: its working copy, else its raw text.
const std::string& AnsweredMessage() {
    // The result refers into CurrentMessage, so it holds only as long as that text is not
    // reassigned.
    return CurrentMessage.WorkingCopy.empty() ? CurrentMessage.RawText : CurrentMessage.WorkingCopy;
}

// The theme of CurrentThemeName read again from the theme file, keeping the Mail-Me picture
// unless the theme picks its picture at random.
void ReloadReplyTheme() {
    if (ansi::Trim(CurrentThemeName).empty()) CurrentThemeName = "Default";
    std::string bytes;
    // With no theme file the text stays empty. When no record matches the name, CurrentTheme keeps
    // its values apart from the full-screen flag.
    if (FileExists(AppPaths.ThemeFilePath)) ReadWholeFile(AppPaths.ThemeFilePath, bytes);
    CurrentTheme.FullScreenFlag = 0;
    for (ThemeRecord record : ReadThemeFileText(bytes)) {
        if (!ThemeNameMatches(record[TfName], CurrentThemeName)) continue;
        for (ThemeFieldIndex i : ThemePathFields) record[i] = RelocateDataPath(record[i]);
        // Read before PutThemeRecord so that the picture in use survives it; a random-picture
        // theme gets it back below.
        const std::string picture = CurrentTheme.MailToPicture;
        PutThemeRecord(record);
        // Cleared again because PutThemeRecord ran after the first clearing; the flag ends at 0
        // whether or not a theme matched.
        CurrentTheme.FullScreenFlag = 0;
        if (record[TfMailToRandom] == "1") {
            CurrentTheme.MailToRandom = 1;
            CurrentTheme.MailToPicture = picture;
        } else {
            CurrentTheme.MailToRandom = 0;
            CurrentTheme.MailToPicture = record[TfMailToPicture];
        }
        // The first record with a matching name wins; later ones of the same name are not looked
        // at.
        return;
    }
}

// The last "YOUR TEXT HERE" of the editor selected, in the control's own character positions.
void SelectYourTextHere(HWND dlg) {
    HWND editor = Editor(dlg);
    if (!editor) return;
    char what[] = "YOUR TEXT HERE";
    FINDTEXTEXA find{};
    find.lpstrText = what;
    find.chrg.cpMin = 0;
    // A cpMax of -1 lets the search run to the end of the text.
    find.chrg.cpMax = -1;
    CHARRANGE last{-1, -1};
    // Each hit is remembered and the next search starts behind it, so when the control finds no
    // more, `last` holds the final one.
    while (SendMessageA(editor, EM_FINDTEXTEX, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&find)) >= 0) {
        last = find.chrgText;
        // A hit that does not move the start forward would be found again without end.
        if (find.chrgText.cpMax <= find.chrg.cpMin) break;
        find.chrg.cpMin = find.chrgText.cpMax;
    }
    // Without a hit cpMin is still -1 and the user's selection is left alone.
    if (last.cpMin >= 0) SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&last));
}

// The caret two lines down from the top, where the user writes.
void CaretToThirdLine(HWND dlg) {
    HWND editor = Editor(dlg);
    if (!editor) return;
    // Line numbers count from 0, so 2 is the third line: under a one-line greeting and an empty
    // line, the middle of the text starts there. With fewer lines the control answers -1 and the
    // caret goes to the end.
    LRESULT at = SendMessageA(editor, EM_LINEINDEX, 2, 0);
    if (at < 0) at = GetWindowTextLengthA(editor);
    SendMessageA(editor, EM_SETSEL, static_cast<WPARAM>(at), at);
}

// The photo box shows the contact's own photo (the default one for an empty path) unless photos
// are off.
void ShowPhoto(HWND dlg, const std::string& path) {
    // For an empty path SenderPhotoPath keeps its earlier value, so SenderHasPhoto has to be
    // checked before the path is used.
    ContactPhoto.SenderHasPhoto = path.empty() ? 0 : 1;
    if (!path.empty()) ContactPhoto.SenderPhotoPath = path;
    if (ShowComposePhoto(dlg, path)) ComposeOf(dlg).ComposePhotoShown = path;
}

}  // namespace

static_assert(ComposeId::Photo == ComposePhotoBoxId && ComposeId::DefaultPhoto == ComposePictureBoxId);

// The photo shown for a contact found in the address book: its file in the photo folder, else
// the default photo.
void ShowContactPhoto(HWND dlg, std::string photoName) {
    // PrepareReply passes the whole fixed-size record field, NULs included, so the name is cleaned
    // before it is tested or joined to the folder.
    photoName = CleanPhotoText(photoName);
    const bool own = IsOwnPhotoName(photoName) && FileExists(AppPaths.PhotoFolder + photoName);
    ShowPhoto(dlg, own ? AppPaths.PhotoFolder + photoName : "");
}

std::string ResolveSignatureText(const std::string& name) {
    // Only a bare file name refers to the signature folder.
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return name;
    const std::string path = AppPaths.SignatureFolder + name;
    // A signature that is plain words, such as "Best wishes", names no file and comes back
    // unchanged.
    if (!FileExists(path)) return name;
    if (ansi::EndsWithNoCase(name, ".txt")) {
        std::string text;
        ReadWholeFile(path, text);
        return text;
    }
    if (IsSignaturePictureName(name)) return SignaturePictureTag(AppPaths.SignatureFolder, name);
    return name;
}

// The order matters: the address decides between contact record and settings, that choice fills
// the word lists, and only then are words picked. The introduction line reads the Subject field
// back, so it has to follow the step that moves the group tag there.
void PrepareReply(HWND dlg) {
    ComposeState& state = ComposeOf(dlg);
    const std::string& message = AnsweredMessage();
    const std::string header(MessageHeaderBlock(WithoutStatusLine(message)));

    const std::string name = ansi::Trim(GetReplyAddress(header).text);
    SetField(dlg, ComposeId::ToName, name);
    OutgoingMessage.ToNick = FirstWord(name);
    SetField(dlg, ComposeId::ToNick, OutgoingMessage.ToNick);
    // Only a mail address is answered: never a group file path or anything else a header says.
    std::string address = ansi::Lower(ansi::Trim(GetListPostAddress(header)));
    // An empty address also skips the address book lookup below, so the reply then takes its words
    // from the settings.
    if (!IsValidMailAddress(address)) address.clear();
    SetField(dlg, ComposeId::ToAddress, address);

    bool subjectFound = false;
    const std::string rawSubject = FindHeaderField(header, "subject", &subjectFound);
    // A message without a subject header leaves the Group and Subject fields as they were.
    if (subjectFound) {
        // Encoded words are decoded first, since a "Re:" or a "[tag]" inside them could not be
        // recognised otherwise.
        const ReplySubjectParts parts = ReplySubject(DecodeEncodedWords(ansi::Trim(rawSubject)), address);
        SetField(dlg, ComposeId::Group, parts.group);
        SetField(dlg, ComposeId::Subject, parts.subject);
    }

    // The values are positional and must follow the member order of ReplyWordLists. YourNick
    // stands in as the signature list, and only a contact record replaces it.
    ReplyWordLists lists{OutgoingMessage.YourHello, OutgoingMessage.YourRe, OutgoingMessage.YourBye,
                         OutgoingMessage.ToNick, OutgoingMessage.YourNick};
    if (!address.empty() && FindAddressBookRecord(address) > 0) {
        AddressRecord& contact = CurrentAddressRecord;
        OutgoingMessage.YourName = ContactField(contact.SenderName);
        SetField(dlg, ComposeId::FromName, OutgoingMessage.YourName);
        // The field shows the whole list of alternatives; the one that goes into the text is
        // picked later.
        lists.signatures = ContactField(contact.SenderSignature);
        SetField(dlg, ComposeId::Signature, lists.signatures);
        SetField(dlg, ComposeId::FromAddress, ansi::Lower(ContactField(contact.SenderAddress)));

        ShowContactPhoto(dlg, std::string(contact.PhotoFile, sizeof contact.PhotoFile));

        SetField(dlg, ComposeId::ToName, ContactField(contact.ToName));
        lists.nick = ContactField(contact.ToNickName);
        SetField(dlg, ComposeId::ToNick, lists.nick);
        OutgoingMessage.ToNick = lists.nick;
        SetField(dlg, ComposeId::Server, ContactField(contact.SendServer));
        lists.hello = ContactField(contact.HelloLine);
        SetField(dlg, ComposeId::Hello, lists.hello);
        lists.re = ContactField(contact.ReLine);
        OutgoingMessage.YourRe = lists.re;
        SetField(dlg, ComposeId::Re, lists.re);
        lists.bye = ContactField(contact.ByeLine);
        SetField(dlg, ComposeId::Bye, lists.bye);

        // The contact's tag replaces the group found in the header, even when it is empty. With
        // the tag "[List]", a subject field of "[list] Re: hi" becomes "[List] Re: hi".
        const std::string tag = ContactGroupTag(ContactField(contact.SubjectTag));
        SetField(dlg, ComposeId::Group, tag);
        SetField(dlg, ComposeId::Subject, SubjectWithGroupTag(Field(dlg, ComposeId::Subject), tag));

        for (char& c : CurrentTheme.YourHomePage)
            if (c == '\xFF') c = '"';
    } else {
        // The field shows the nick as received, while the list gets it escaped because its pick
        // goes into the editor text, where markup such as an img tag counts.
        SetField(dlg, ComposeId::ToNick, OutgoingMessage.ToNick);
        // The nick comes from the received name here.
        lists.nick = ansi::EscapeHtml(OutgoingMessage.ToNick, false);
        lists.hello = Settings.Abook.Hello;
        lists.re = OutgoingMessage.YourRe = Settings.Abook.Re;
        lists.bye = Settings.Abook.Bye;
        SetField(dlg, ComposeId::Hello, lists.hello);
        SetField(dlg, ComposeId::Re, lists.re);
        SetField(dlg, ComposeId::Bye, lists.bye);
    }

    ReloadReplyTheme();

    // Picked once and then reused: a second pick could give other words than those stored in
    // ComposeState.
    const ReplyWords words = PickReplyWords(lists, Pick);
    state.ComposeGreeting = words.greeting;
    state.ComposeSignatureBlock = words.bye + CrLf + ResolveSignatureText(words.signatureName);
    // The correspondent's name and the list tag are received text: escaped like the quotation.
    const std::string introLine =
        IntroductionLine(ansi::EscapeHtml(Field(dlg, ComposeId::Subject), false), words.intro,
                         ansi::EscapeHtml(name, false), OutgoingMessage.ReplyTo, state.ReplySecondAddress);
    const std::string quoted = ansi::EscapeHtml(CleanQuotedText(Viewing.ReplyQuoteText), false);
    // Built by length because a "\0" literal would convert to an empty string.
    const std::string nul(1, '\0');
    // A NUL would end the window text early. The stored strings are cleaned before the text is
    // assembled from them, so that they still equal its parts when TextMiddle looks for them.
    state.ComposeGreeting = ansi::RemoveChars(state.ComposeGreeting, nul);
    state.ComposeSignatureBlock = ansi::RemoveChars(state.ComposeSignatureBlock, nul);

    OutgoingMessage.Body = AssembleReplyText(state.ComposeGreeting, introLine, quoted, state.ComposeSignatureBlock,
                                             Settings.Name.QuoteAtEnd != 0);
    SetField(dlg, ComposeId::Editor, OutgoingMessage.Body);
}

// Whole word lists go into the fields and nothing is picked here; the editor text and
// OutgoingMessage.ToAddress are left to PickAddresseeFromAddressBook.
void FillComposeFromAddressRecord(HWND dlg, const std::string& photoPath) {
    AddressRecord& contact = CurrentAddressRecord;
    OutgoingMessage.YourName = ContactField(contact.SenderName);
    SetField(dlg, ComposeId::FromName, OutgoingMessage.YourName);
    SetField(dlg, ComposeId::Signature, ContactField(contact.SenderSignature));
    SetField(dlg, ComposeId::FromAddress, ansi::Lower(ContactField(contact.SenderAddress)));
    SetField(dlg, ComposeId::Server, ContactField(contact.SendServer));
    SetField(dlg, ComposeId::ToName, ContactField(contact.ToName));
    ShowPhoto(dlg, photoPath);
    SetField(dlg, ComposeId::ToNick, ContactField(contact.ToNickName));
    SetField(dlg, ComposeId::ToAddress, ContactField(contact.ToAddress));
    SetField(dlg, ComposeId::Hello, ContactField(contact.HelloLine));
    SetField(dlg, ComposeId::Re, ContactField(contact.ReLine));
    SetField(dlg, ComposeId::Bye, ContactField(contact.ByeLine));
    SetField(dlg, ComposeId::Group, KnownTagSpelling(ContactField(contact.SubjectTag)));

    // The marker of a server without authentication is not part of the account's title.
    const std::string server(contact.SendServer, sizeof contact.SendServer);
    // Searched in an untrimmed copy of the array, so the position found is also the position in
    // the record. "no-auth" has 7 characters and the hit lies inside the array, so blanking 7
    // bytes stays within it. The record itself changes: "Mail no-auth" is "Mail" for later readers
    // too.
    const size_t marker = ansi::FindNoCase(server, "no-auth");
    if (marker != std::string::npos) {
        std::fill(contact.SendServer + marker, contact.SendServer + marker + 7, ' ');
        SetField(dlg, ComposeId::Server, ContactField(contact.SendServer));
    }

    const std::string recordTag(contact.SubjectTag, sizeof contact.SubjectTag);
    const ContactSubjectParts parts = ContactSubject(recordTag, Field(dlg, ComposeId::Subject));
    // A record without a tag leaves the Group field as written above; one holding "[]" or "{}"
    // empties it.
    if (parts.groupSet) SetField(dlg, ComposeId::Group, parts.group);
    SetField(dlg, ComposeId::Subject, parts.subject);

    // Equal texts mean that the subject is nothing but the tag, or that both are empty, so there
    // is still a subject to ask for.
    if (ansi::Trim(parts.group) == ansi::Trim(parts.subject) && Settings.Save.SubjectPrompt == "Start") {
        PromptSubject(dlg);
        const std::string entered = ansi::Trim(OutgoingMessage.Subject);
        // With the tag "[Cats]" and the entry "Food" the field becomes "[Cats] Food"; with an
        // empty entry the trim leaves just the tag.
        SetField(dlg, ComposeId::Subject, parts.group.empty() ? entered : ansi::Trim(parts.group + " " + entered));
    }
}

AddressBookOutcome ChooseAddresseeInAddressBook(HWND dlg) {
    // The search starts from OutgoingMessage.ToName, not from the field, so a caller has to copy
    // the field there first, as ComposeAddressBookCommand does.
    const AddressBookOutcome chosen = ShowAddressBook(
        dlg, {.Mode = AddressBookMode::Select, .SearchText = OutgoingMessage.ToName, .ComposeOwner = true});
    if (chosen.AddressSelected) {
        ContactPhoto.SenderHasPhoto = chosen.SenderHasPhoto;
        ContactPhoto.SenderPhotoPath = chosen.SenderPhotoPath;
        FillComposeFromAddressRecord(dlg, chosen.SenderHasPhoto ? chosen.SenderPhotoPath : "");
    }
    return chosen;
}

int PickAddresseeFromAddressBook(HWND dlg) {
    ComposeState& state = ComposeOf(dlg);
    // Address and text are read before the address book opens, because choosing a contact
    // overwrites the ToAddress field.
    const std::string oldAddress = ansi::Trim(Field(dlg, ComposeId::ToAddress));
    std::string text = EditorText(dlg);

    const AddressBookOutcome choice = ChooseAddresseeInAddressBook(dlg);
    const std::string chosen = ContactField(choice.Record.ToAddress);
    // When the same address was chosen, the fields have already been refilled from the record, but
    // the editor text and its stored greeting and closing stay.
    if (!choice.AddressSelected || ansi::EqualsNoCase(chosen, oldAddress)) {
        FocusEditor(dlg);
        return 1;
    }
    OutgoingMessage.ToAddress = chosen;

    if (state.opening.ComposeBlankForm) {
        // A blank form gets no greeting or closing from the contact; its text goes back as it was
        // read.
        state.ComposeGreeting.clear();
        state.ComposeSignatureBlock.clear();
    } else {
        std::string middle;
        // A forwarded page is judged whole: its text is never rebuilt.
        if (TextMiddle(ComposePageText(state, text), state.ComposeGreeting, state.ComposeSignatureBlock, middle)) {
            // Reached only while the text still begins and ends with the stored strings. Once the
            // user has edited either of them, the text is kept and the new contact's words stay
            // out.
            const AddressRecord& contact = CurrentAddressRecord;
            // Stored without the comma rule and without the CR LF that PrepareReply's greeting
            // ends in. TextMiddle trims line ends off the middle, so either form can be swapped
            // again later.
            state.ComposeGreeting =
                Pick(ContactField(contact.HelloLine)) + " " + Pick(ContactField(contact.ToNickName));
            const std::string closing = Pick(ContactField(contact.ByeLine));
            const std::string signature = ResolveSignatureText(Pick(ContactField(contact.SenderSignature)));
            state.ComposeSignatureBlock = closing + CrLf + signature;
            if (state.opening.ComposeIsForward) {
                // A forward does not reuse the middle: its notice line is made anew from the raw
                // message, with the received name and subject escaped.
                const std::string& message = CurrentMessage.RawText;
                text = state.ComposeGreeting + CrLf + CrLf + "Attached is a message from " +
                       ansi::EscapeHtml(ansi::Trim(GetReplyAddress(message).text), false) + ". Subject: " +
                       ansi::EscapeHtml(GetMessageSubject(message), false) + CrLf + state.ComposeSignatureBlock;
            } else {
                text = state.ComposeGreeting + CrLf + CrLf + middle + CrLf + CrLf + state.ComposeSignatureBlock;
            }
        }
    }
    SetField(dlg, ComposeId::Editor, text);

    const std::string title = ProgramTitle + ComposeTitleKind(state.opening) + CurrentThemeName;
    SetWindowTextA(dlg, title.c_str());
    FocusEditor(dlg);
    CaretToThirdLine(dlg);
    return 0;
}

void ComposeAddressBookCommand(HWND dlg) {
    SaveComposeWorkingTheme(dlg);
    // Gives the address book its search text, including a name the user has just typed.
    OutgoingMessage.ToName = Field(dlg, ComposeId::ToName);
    PickAddresseeFromAddressBook(dlg);
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // A sender name of "!" in the contact record makes the program ask for the name instead of
    // using it.
    if (OutgoingMessage.YourName == "!") {
        OutgoingMessage.YourName.clear();
        AskOriginalSenderName(dlg);
        CapitalizeWords(OutgoingMessage.YourName);
        SetField(dlg, ComposeId::FromName, OutgoingMessage.YourName);
    }

    FocusEditor(dlg);
    // Runs after the caret was put on the third line, so a "YOUR TEXT HERE" still in the text
    // takes the selection; without one the caret stays.
    SelectYourTextHere(dlg);
    for (int id : {ComposeId::SendNow, ComposeId::SendLater})
        if (HWND button = GetDlgItem(dlg, id)) ShowWindow(button, SW_SHOW);
    FocusEditor(dlg);
}
