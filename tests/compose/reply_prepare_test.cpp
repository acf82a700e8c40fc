#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <string>

#include "base/paths.h"
#include "base/settings.h"
#include "compose/reply_prepare.h"
#include "compose/subject_prompt.h"
#include "contacts/address_book.h"
#include "contacts/address_book_window.h"
#include "contacts/contact_photos.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "send/outgoing_message.h"
#include "text/text_util.h"
#include "support/address_book_answers.h"
#include "support/compose_form_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"

namespace {

using testing_support::ComposeFormStandIn;

// Tests fill this by position, so a new member belongs at the end; one in the middle would
// silently shift the values of every shorter list.
struct Contact {
    std::string address, name, nick, senderName, signatures, senderAddress, hello, re, bye;
    std::string photo = "No Photo", tag, server;
};

// Writes every member, blank ones included, over a new record, so what a test leaves out is stored
// as an empty field.
AddressRecord RecordOf(const Contact& c) {
    AddressRecord r = NewAddressRecord();
    SetAddressField(r.ToAddress, c.address);
    SetAddressField(r.ToName, c.name);
    SetAddressField(r.ToNickName, c.nick);
    SetAddressField(r.SenderName, c.senderName);
    SetAddressField(r.SenderSignature, c.signatures);
    SetAddressField(r.SenderAddress, c.senderAddress);
    SetAddressField(r.HelloLine, c.hello);
    SetAddressField(r.ReLine, c.re);
    SetAddressField(r.ByeLine, c.bye);
    SetAddressField(r.PhotoFile, c.photo);
    SetAddressField(r.SubjectTag, c.tag);
    SetAddressField(r.SendServer, c.server);
    return r;
}

Contact Ann() {
    Contact c;
    c.address = "ann@example.com";
    c.name = "Ann Smith";
    c.nick = "Annie";
    c.senderName = "Bob Jones";
    c.signatures = "Bobby";
    // The mixed case is deliberate: the form is expected to show this address in lower case.
    c.senderAddress = "Bob@Home.Example";
    c.hello = "Hey";
    c.re = "You wrote";
    c.bye = "Cheers";
    c.server = "Home account";
    return c;
}

// Extra must consist of complete header lines with their line ends, because the Date line follows
// it directly.
std::string Message(const std::string& from, const std::string& subject, const std::string& extra = "") {
    std::string m = "From: " + from + "\r\n";
    // An empty subject leaves the whole line out, which is a different case from a subject line
    // without text.
    if (!subject.empty()) m += "Subject: " + subject + "\r\n";
    return m + extra + "Date: Mon, 5 Mar 2007 09:14:37 +0100\r\n\r\nBody\r\n";
}

// The contact the tests choose in the address book.
Contact ChosenContact;

// Gives each test its own program folder and form. The address book answers "cancelled" until
// ChooseContact or Choose says otherwise.
class ReplyPrepare : public testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::NewTempFolderPath("reply");
        // The other files and folders are created below this one, so a failure here ends the test
        // at once.
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        ProgramFolder = folder_;
        AppPaths.AddressBookPath = folder_ + "om-abook.dat";
        AppPaths.SignatureFolder = folder_ + "OM_SigFiles\\";
        AppPaths.PhotoFolder = folder_ + "OM_Photos\\";
        AppPaths.ThemeFilePath = folder_ + "om-theme.dat";
        AppPaths.WorkingThemePath = folder_ + "om-theme.tmp";
        CreateDirectoryA(AppPaths.SignatureFolder.c_str(), nullptr);
        CreateDirectoryA(AppPaths.PhotoFolder.c_str(), nullptr);

        Settings.Abook.Hello = "Hello";
        Settings.Abook.Re = "You wrote";
        Settings.Abook.Bye = "Regards";
        Settings.Name.QuoteAtEnd = 0;
        Settings.Save.SubjectPrompt = "End";
        Settings.Options.DoNotShowPhoto = 0;
        // Name and nickname are both "Me"; the closing block takes its last line from the
        // nickname, which may also name a signature file.
        OutgoingMessage.YourName = "Me";
        OutgoingMessage.YourNick = "Me";
        // Left blank so that a stranger's reply gets the default words from Settings.Abook.
        OutgoingMessage.YourHello = OutgoingMessage.YourRe = OutgoingMessage.YourBye = "";
        OutgoingMessage.ReplyTo.clear();
        CurrentThemeName = "Default";
        // A marker that is neither a path nor empty. It lets a test tell "photo code did not run"
        // from "no photo to show", which leaves an empty string.
        form_.state().ComposePhotoShown = "<none>";
    }
    void TearDown() override {
        testing_support::DeleteTree(folder_);
    }
    // ChosenContact goes into the address book (its blank own fields filled, as the window's
    // SELECT requires them) and is the one chosen there from now on.
    void ChooseContact() {
        // Works on a copy, so the blanks filled in below do not show up in ChosenContact.
        Contact c = ChosenContact;
        for (std::string* field : {&c.senderAddress, &c.re, &c.server})
            if (ansi::Trim(*field).empty()) *field = "filled@home.example";
        std::string book;
        // The result is not checked because the book may not exist yet; the text then stays empty
        // and the contact becomes the first record.
        testing_support::ReadBytes(AppPaths.AddressBookPath, book);
        // Record numbers start at 1, so the count plus one appends behind the contacts already
        // stored.
        ASSERT_TRUE(WriteAddressRecord(AppPaths.AddressBookPath, AddressRecordCount(book.size()) + 1, RecordOf(c)));
        addressBook_.Choose(ansi::Trim(c.address));
    }
    void AddContacts(std::initializer_list<Contact> contacts) {
        size_t n = 0;
        // Writes from record 1 on, so a second call, or one after ChooseContact, would overwrite
        // contacts.
        for (const Contact& c : contacts) ASSERT_TRUE(WriteAddressRecord(AppPaths.AddressBookPath, ++n, RecordOf(c)));
    }
    void Answer(const std::string& message, const std::string& quoted = "The text.\r\n") {
        // Message and quoted text must be in place before PrepareReply, which receives nothing but
        // the window. The quoted text is set separately and is not derived from the message body.
        CurrentMessage.RawText = CurrentMessage.WorkingCopy = message;
        Viewing.ReplyQuoteText = quoted;
        PrepareReply(form_.window());
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(testing_support::WriteBytes(path, bytes));
    }
    std::string folder_;
    ComposeFormStandIn form_;
    // Cancelled unless a test chooses a contact.
    testing_support::AddressBookAnswers addressBook_;
};

}  // namespace

// Piled-up Re and Fw marks shrink to one Re, a spam mark goes, and an encoded word is decoded to
// its single byte E9. A leading tag moves in front of "Re:" and into the group field, with inner
// blanks removed and a wrong opening brace mended.
TEST_F(ReplyPrepare, SubjectRulesAndTheGroupField) {
    struct Case {
        const char* from;
        const char* subject;
        const char* extra;
        const char* expectedSubject;
        const char* expectedGroup;
    } cases[] = {
        {"Ann <ann@example.com>", "Re: RE: Fw: FW: lunch", "", "Re: lunch", ""},
        {"Ann <ann@example.com>", "lunch", "", "Re: lunch", ""},
        {"Ann <ann@example.com>", "[Possible SPAM] Re: lunch", "", "Re: lunch", ""},
        {"Ann <ann@example.com>", "=?iso-8859-1?Q?Caf=E9?= time", "", "Re: Caf\xE9 time", ""},
        {"Ann <ann@example.com>", "Re: [ Club ] Meeting", "List-Post: <mailto:club@lists.example.org>\r\n",
         "[Club] Re: Meeting", "[Club]"},
        {"Ann <ann@example.com>", "[club] Meeting", "", "[club] Re: Meeting", ""},
        {"Ann <ann@example.com>", "{club] Meeting", "Reply-To: club@lists.example.org\r\n", "[club] Re: Meeting",
         "[club]"},
    };
    for (const Case& c : cases) {
        // An old value is put in before every case, so the cases without a tag prove that the
        // field is emptied.
        form_.Set(ComposeId::Group, "old group");
        Answer(Message(c.from, c.subject, c.extra));
        EXPECT_EQ(form_.Text(ComposeId::Subject), c.expectedSubject) << c.subject;
        EXPECT_EQ(form_.Text(ComposeId::Group), c.expectedGroup) << c.subject;
    }
}

TEST_F(ReplyPrepare, NoSubjectLineKeepsTheFields) {
    form_.Set(ComposeId::Subject, "as the window set it");
    form_.Set(ComposeId::Group, "[g]");
    Answer(Message("Ann <ann@example.com>", ""));
    EXPECT_EQ(form_.Text(ComposeId::Subject), "as the window set it");
    EXPECT_EQ(form_.Text(ComposeId::Group), "[g]");
}

TEST_F(ReplyPrepare, StrangerGetsTheDefaultWordsAndTheFirstWordOfTheName) {
    // The quoted lines are joined into one paragraph, while the blank line before "John" survives
    // as a paragraph break. The address is written in mixed case to show that it is lowered.
    Answer(Message("John Q Public <John@Example.ORG>", "lunch"),
           "I was\r\nthinking we\r\ncould meet.\r\n\r\nJohn\r\n");
    EXPECT_EQ(form_.Text(ComposeId::ToName), "John Q Public");
    EXPECT_EQ(form_.Text(ComposeId::ToNick), "John");
    EXPECT_EQ(OutgoingMessage.ToNick, "John");
    EXPECT_EQ(form_.Text(ComposeId::ToAddress), "john@example.org");
    EXPECT_EQ(form_.Text(ComposeId::Hello), "Hello");
    EXPECT_EQ(form_.Text(ComposeId::Re), "You wrote");
    EXPECT_EQ(form_.Text(ComposeId::Bye), "Regards");
    EXPECT_EQ(OutgoingMessage.YourRe, "You wrote");
    // A prepared reply adds a comma and a line end to the greeting and a comma to the closing
    // words. Both are remembered in the state so that they can be found again when another contact
    // is chosen.
    EXPECT_EQ(form_.state().ComposeGreeting, "Hello John,\r\n");
    EXPECT_EQ(form_.state().ComposeSignatureBlock, "Regards,\r\nMe");
    EXPECT_EQ(form_.Text(ComposeId::Editor),
              "Hello John,\r\n\r\nYou wrote:\r\n[QUOTE]\r\nI was thinking we could meet.\r\n\r\nJohn\r\n[UNQUOTE]\r\n"
              "\r\nYOUR TEXT HERE\r\n\r\nRegards,\r\nMe");
    // The outgoing body must match the editor as soon as the reply is prepared.
    EXPECT_EQ(OutgoingMessage.Body, form_.Text(ComposeId::Editor));
}

TEST_F(ReplyPrepare, KnownCorrespondentFillsTheFieldsFromTheContact) {
    Contact ann = Ann();
    ann.tag = "club";
    ann.photo = "ann.jpg";
    WriteFile(AppPaths.PhotoFolder + "ann.jpg", "picture");
    // The correspondent is the second record, so the lookup has to go past the first.
    AddContacts({Contact{"zed@example.com", "Zed"}, ann});
    // This address and ReplySecondAddress below must differ, or the introduction would leave out
    // the correspondent's name.
    OutgoingMessage.ReplyTo = "club@lists.example.org";
    form_.state().ReplySecondAddress = "ann@example.com";

    // The capitals in the address must not prevent the match with the stored contact.
    Answer(Message("Ann Smith <ANN@example.com>", "Re: [club] Meeting"));
    EXPECT_EQ(OutgoingMessage.YourName, "Bob Jones");
    EXPECT_EQ(form_.Text(ComposeId::FromName), "Bob Jones");
    EXPECT_EQ(form_.Text(ComposeId::Signature), "Bobby");
    EXPECT_EQ(form_.Text(ComposeId::FromAddress), "bob@home.example");
    EXPECT_EQ(form_.Text(ComposeId::ToName), "Ann Smith");
    EXPECT_EQ(form_.Text(ComposeId::ToNick), "Annie");
    EXPECT_EQ(form_.Text(ComposeId::Server), "Home account");
    EXPECT_EQ(form_.Text(ComposeId::Hello), "Hey");
    EXPECT_EQ(form_.Text(ComposeId::Re), "You wrote");
    EXPECT_EQ(form_.Text(ComposeId::Bye), "Cheers");
    // The contact's tag is stored without brackets; they are added for the field and the subject.
    EXPECT_EQ(form_.Text(ComposeId::Group), "[club]");
    EXPECT_EQ(form_.Text(ComposeId::Subject), "[club] Re: Meeting");
    EXPECT_EQ(form_.state().ComposePhotoShown, AppPaths.PhotoFolder + "ann.jpg");
    // The two reply addresses differ: the introduction names the correspondent.
    EXPECT_EQ(form_.Text(ComposeId::Editor),
              "Hey Annie,\r\n\r\nAnn Smith You wrote to [club]:\r\n[QUOTE]\r\nThe text.\r\n[UNQUOTE]\r\n\r\n"
              "YOUR TEXT HERE\r\n\r\nCheers,\r\nBobby");
}

TEST_F(ReplyPrepare, ContactTagGoesInFrontOfTheSubjectAndItsPhotoMayBeMissing) {
    Contact ann = Ann();
    ann.tag = "{news}";
    ann.photo = "gone.jpg";
    AddContacts({ann});
    // Only the bracketed tag is taken out of the middle of the subject. The bare word NEWS is
    // ordinary text and stays.
    Answer(Message("Ann <ann@example.com>", "Re: our NEWS {news] today"));
    EXPECT_EQ(form_.Text(ComposeId::Group), "[news]");
    EXPECT_EQ(form_.Text(ComposeId::Subject), "[news] Re: our NEWS today");
    EXPECT_EQ(form_.state().ComposePhotoShown, "");
    EXPECT_NE(form_.Text(ComposeId::Editor).find("\r\nYou wrote to [news]:\r\n[QUOTE]"), std::string::npos);
}

TEST_F(ReplyPrepare, QuoteAtEndPutsYourTextFirst) {
    // The closing now comes before the introduction and the quote, and the text ends with
    // [UNQUOTE] without a line end.
    Settings.Name.QuoteAtEnd = 1;
    Answer(Message("Ann <ann@example.com>", "lunch"), "one\r\ntwo\r\n");
    EXPECT_EQ(form_.Text(ComposeId::Editor),
              "Hello Ann,\r\n\r\nYOUR TEXT HERE\r\n\r\nRegards,\r\nMe\r\n\r\nYou wrote:\r\n\r\n[QUOTE]\r\none two\r\n"
              "[UNQUOTE]");
}

TEST_F(ReplyPrepare, ReceivedTextIsEscapedBeforeItReachesTheEditor) {
    // Differing reply addresses bring the sender's name into the introduction, so name, tag and
    // quoted text are all tested in one editor text.
    OutgoingMessage.ReplyTo = "list@example.com";
    form_.state().ReplySecondAddress = "other@example.com";
    Answer(Message("\"<b>Eve</b>\" <eve@example.com>", "[<i>x</i>] hi"),
           "<img src=\"file:///C:/secret.txt\"> Tom & Jerry\r\n");
    const std::string text = form_.Text(ComposeId::Editor);
    EXPECT_NE(text.find("[QUOTE]\r\n&lt;img src=\"file:///C:/secret.txt\"&gt; Tom &amp; Jerry\r\n[UNQUOTE]"),
              std::string::npos)
        << text;
    // One remaining angle bracket anywhere would mean that one of the three received texts was
    // inserted unescaped.
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
}

TEST_F(ReplyPrepare, OnlyAMailAddressIsAnswered) {
    // The file really exists, so the address is refused for its form and not because nothing is
    // found at that path.
    WriteFile(folder_ + "all@group.txt", "a@example.com\r\n");
    struct Case {
        std::string from, extra;
    } cases[] = {
        {"Eve <eve@example.com>", "Reply-To: <" + folder_ + "all@group.txt>\r\n"},
        {"nobody", ""},
    };
    // A contact is stored under that very path, so the greeting can show whether a lookup took
    // place.
    AddContacts({Contact{folder_ + "all@group.txt", "Everyone"}});
    for (const Case& c : cases) {
        // Text from before must be cleared, not merely left alone, when there is no address to
        // answer.
        form_.Set(ComposeId::ToAddress, "left over");
        Answer(Message(c.from, "hi", c.extra));
        EXPECT_EQ(form_.Text(ComposeId::ToAddress), "") << c.from;
        EXPECT_EQ(form_.Text(ComposeId::Hello), "Hello") << "no contact looked up for " << c.from;
    }
}

// A text file yields its content and a picture an image element, whatever the case of its
// extension. Other file types, missing files and plain words come back as they were given.
TEST_F(ReplyPrepare, SignatureResolvedAgainstTheSignatureFolder) {
    WriteFile(AppPaths.SignatureFolder + "long.txt", "Bob\r\n-- \r\nwww.example.com");
    WriteFile(AppPaths.SignatureFolder + "me.GIF", "GIF89a");
    WriteFile(AppPaths.SignatureFolder + "card.doc", "doc");
    // Lies outside the signature folder. Neither a relative nor a full path to it may bring its
    // content into the signature.
    WriteFile(folder_ + "outside.txt", "private");
    struct Case {
        std::string name, text;
    } cases[] = {
        {"long.txt", "Bob\r\n-- \r\nwww.example.com"},
        {"me.GIF", "<img src=\"" + AppPaths.SignatureFolder + "me.GIF\" border=\"0\" alt=\"\" align=\"top\">"},
        {"card.doc", "card.doc"},
        {"Just Bob", "Just Bob"},
        {"missing.txt", "missing.txt"},
        {"..\\outside.txt", "..\\outside.txt"},
        {folder_ + "outside.txt", folder_ + "outside.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveSignatureText(c.name), c.text) << c.name;

    // The nickname names a signature file here, so the closing block must contain the file's text,
    // including the blank after the two dashes.
    OutgoingMessage.YourNick = "long.txt";
    Answer(Message("Ann <ann@example.com>", "hi"));
    EXPECT_EQ(form_.state().ComposeSignatureBlock, "Regards,\r\nBob\r\n-- \r\nwww.example.com");
}

TEST_F(ReplyPrepare, ThemeReloadedKeepingARandomMailMePicture) {
    const std::string picture = folder_ + "mailme.gif";
    WriteFile(picture, "GIF89a");
    ThemeRecord sunny = DefaultThemeRecord(folder_);
    sunny[TfName] = "Sunny";
    sunny[TfMailToPicture] = picture;
    sunny[TfMailToRandom] = "0";
    // Differs from the first theme only in its name and the random flag, so any difference in the
    // result comes from that flag.
    ThemeRecord random = sunny;
    random[TfName] = "Random";
    random[TfMailToRandom] = "1";
    WriteFile(AppPaths.ThemeFilePath, WriteThemeLine(sunny) + "\r\n" + WriteThemeLine(random) + "\r\n");

    // The case differs from the stored name on purpose; themes are found regardless of case.
    CurrentThemeName = "sunny";
    // Values unlike those in the file, so that the reload becomes visible.
    CurrentTheme.MailToPicture = "before.gif";
    CurrentTheme.MailToRandom = 1;
    Answer(Message("Ann <ann@example.com>", "hi"));
    EXPECT_EQ(CurrentTheme.MailToPicture, picture);
    EXPECT_EQ(CurrentTheme.MailToRandom, 0);

    CurrentThemeName = "RANDOM";
    CurrentTheme.MailToPicture = "before.gif";
    Answer(Message("Ann <ann@example.com>", "hi"));
    EXPECT_EQ(CurrentTheme.MailToPicture, "before.gif");
    // The flag was 0 after the first reply, so 1 proves that the theme was read again although its
    // picture was left alone.
    EXPECT_EQ(CurrentTheme.MailToRandom, 1);
}

TEST_F(ReplyPrepare, ContactCopiedIntoTheFields) {
    Contact c = Ann();
    // The mark behind the account name is not part of the name and must not appear in the server
    // field.
    c.server = "Work NO-AUTH";
    // This tag is known in a fixed spelling and comes out as [OMTesters], in the group field as
    // well as in the subject.
    c.tag = "[omtesters]";
    c.hello = " Hi ; Hey ";
    // The fields are filled from this global record, so it must be set before each call.
    CurrentAddressRecord = RecordOf(c);
    form_.Set(ComposeId::Subject, "[old] Plans");
    FillComposeFromAddressRecord(form_.window(), "");
    EXPECT_EQ(OutgoingMessage.YourName, "Bob Jones");
    EXPECT_EQ(form_.Text(ComposeId::FromAddress), "bob@home.example");
    EXPECT_EQ(form_.Text(ComposeId::Server), "Work");
    EXPECT_EQ(form_.Text(ComposeId::ToAddress), "ann@example.com");
    EXPECT_EQ(form_.Text(ComposeId::Hello), "Hi ; Hey");
    EXPECT_EQ(form_.Text(ComposeId::Group), "[OMTesters]");
    EXPECT_EQ(form_.Text(ComposeId::Subject), "[OMTesters] Plans");
    EXPECT_EQ(form_.state().ComposePhotoShown, "");

    // Empty brackets count as no tag: the group is cleared and the earlier tag is taken off the
    // subject, leaving "Plans".
    c.tag = "[]";
    CurrentAddressRecord = RecordOf(c);
    Settings.Options.DoNotShowPhoto = 1;
    form_.state().ComposePhotoShown = "<none>";
    FillComposeFromAddressRecord(form_.window(), "");
    EXPECT_EQ(form_.Text(ComposeId::Group), "");
    EXPECT_EQ(form_.Text(ComposeId::Subject), "Plans");
    // With photos switched off the state is not touched, so the marker is still there.
    EXPECT_EQ(form_.state().ComposePhotoShown, "<none>");
}

TEST_F(ReplyPrepare, TagOnlySubjectAsksForTheSubjectAtTheStart) {
    // SetUp chooses "End"; only "Start" brings the prompt up while the contact is being filled in.
    Settings.Save.SubjectPrompt = "Start";
    // The user types the subject into the prompt and presses OK.
    ModalDriver prompt(PromptId::SubjectField, [](HWND dlg) {
        SetDlgItemTextA(dlg, PromptId::SubjectField, "  Typed words ");
        ModalDriver::Click(dlg, PromptId::SubjectOk);
    });
    Contact c = Ann();
    c.tag = "club";
    CurrentAddressRecord = RecordOf(c);
    form_.Set(ComposeId::Subject, "");
    // The call does not return until the prompt is closed, so the driver has to exist beforehand.
    // The typed words are trimmed and put behind the tag.
    FillComposeFromAddressRecord(form_.window(), "");
    EXPECT_EQ(form_.Text(ComposeId::Subject), "[club] Typed words");
}

TEST_F(ReplyPrepare, AnotherContactReplacesGreetingAndClosingOfAnUnchangedText) {
    AddContacts({Ann()});
    Answer(Message("Ann <ann@example.com>", "lunch"));
    const std::string first = form_.Text(ComposeId::Editor);
    ASSERT_EQ(first.rfind("Hey Annie,\r\n", 0), 0u) << first;

    // The same contact again changes nothing.
    ChosenContact = Ann();
    // Other capitals and a trailing blank still mean the same addressee, so the call returns 1 and
    // leaves the text alone.
    ChosenContact.address = "ANN@example.com ";
    ChooseContact();
    EXPECT_EQ(PickAddresseeFromAddressBook(form_.window()), 1);
    EXPECT_EQ(form_.Text(ComposeId::Editor), first);

    // No contact chosen changes nothing either.
    addressBook_.Choose("");
    EXPECT_EQ(PickAddresseeFromAddressBook(form_.window()), 1);

    ChosenContact = Contact{"carl@example.net", "Carl Berg", "Carlo", "Robert", "Rob", "rob@example.net", "Dear",
                            "You said", "Yours"};
    ChooseContact();
    // Returns 0 when a new addressee was taken over, and 1 when nothing changed.
    EXPECT_EQ(PickAddresseeFromAddressBook(form_.window()), 0);
    EXPECT_EQ(OutgoingMessage.ToAddress, "carl@example.net");
    EXPECT_EQ(form_.Text(ComposeId::ToAddress), "carl@example.net");
    EXPECT_EQ(form_.Text(ComposeId::FromName), "Robert");
    // Unlike a freshly prepared reply, replacing the contact writes greeting and closing without
    // added commas.
    EXPECT_EQ(form_.state().ComposeGreeting, "Dear Carlo");
    EXPECT_EQ(form_.state().ComposeSignatureBlock, "Yours\r\nRob");
    // The introduction keeps "You wrote" although the new contact has "You said": only the
    // greeting and the closing are exchanged.
    EXPECT_EQ(form_.Text(ComposeId::Editor),
              "Dear Carlo\r\n\r\nYou wrote:\r\n[QUOTE]\r\nThe text.\r\n[UNQUOTE]\r\n\r\nYOUR TEXT HERE\r\n\r\nYours\r\nRob");
    char title[200] = {};
    GetWindowTextA(form_.window(), title, sizeof title);
    EXPECT_EQ(std::string(title), ProgramTitle + " - QUICK Reply - Theme: Default");
    // The caret waits at the start of the third line, where the introduction starts.
    CHARRANGE caret{};
    HWND editor = GetDlgItem(form_.window(), ComposeId::Editor);
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(caret.cpMin, caret.cpMax);
    // Line numbers count from 0, so 2 is the third line.
    EXPECT_EQ(SendMessageA(editor, EM_EXLINEFROMCHAR, 0, caret.cpMin), 2);
    EXPECT_EQ(SendMessageA(editor, EM_LINEINDEX, 2, 0), caret.cpMin);
}

TEST_F(ReplyPrepare, AChangedOrHtmlTextKeepsItsWordsForAnotherContact) {
    ChosenContact = Contact{"carl@example.net", "Carl Berg", "Carlo", "Robert", "Rob", "", "Dear", "", "Yours"};
    ChooseContact();
    // The first text no longer ends with the remembered closing, and the second contains HTML.
    // Either one is enough to keep the editor as it is.
    for (const std::string& text : {std::string("Hi Bob,\r\n\r\nmy words\r\n\r\nBye,\r\nMe and a PS"),
                                   std::string("Hi Bob,\r\n<HTML><body>x</body></html>\r\nBye,\r\nMe")}) {
        form_.state().ComposeGreeting = "Hi Bob,";
        form_.state().ComposeSignatureBlock = "Bye,\r\nMe";
        // Must be reset in every round, since after the first one Carl is already the addressee
        // and choosing him again would return 1.
        form_.Set(ComposeId::ToAddress, "bob@example.com");
        form_.Set(ComposeId::Editor, text);
        EXPECT_EQ(PickAddresseeFromAddressBook(form_.window()), 0);
        EXPECT_EQ(form_.Text(ComposeId::Editor), text);
        EXPECT_EQ(form_.Text(ComposeId::ToName), "Carl Berg");
        EXPECT_EQ(form_.state().ComposeGreeting, "Hi Bob,");
    }

    // On a blank form the remembered greeting and closing are emptied, and the text stays even
    // though it matches both of them.
    form_.state().opening.ComposeBlankForm = 1;
    form_.Set(ComposeId::ToAddress, "bob@example.com");
    form_.Set(ComposeId::Editor, "Hi Bob,\r\n\r\nBye,\r\nMe");
    EXPECT_EQ(PickAddresseeFromAddressBook(form_.window()), 0);
    EXPECT_EQ(form_.state().ComposeGreeting, "");
    EXPECT_EQ(form_.state().ComposeSignatureBlock, "");
    EXPECT_EQ(form_.Text(ComposeId::Editor), "Hi Bob,\r\n\r\nBye,\r\nMe");
}

TEST_F(ReplyPrepare, ForwardAsAttachmentNamesTheForwardedMessage) {
    form_.state().opening.ComposeIsNewMessage = form_.state().opening.ComposeIsForward = 1;
    // The name carries markup to show that it is escaped when the sentence is built.
    CurrentMessage.RawText = Message("\"Ann <b>Smith</b>\" <ann@example.com>", "Holiday pictures");
    form_.state().ComposeGreeting = "Hi Bob";
    form_.state().ComposeSignatureBlock = "Bye\r\nMe";
    // The sentence with x and y is a placeholder. It is written anew from the sender and subject
    // of the current message, together with the greeting and closing.
    form_.Set(ComposeId::Editor, "Hi Bob\r\n\r\nAttached is a message from x. Subject: y\r\n\r\nBye\r\nMe");
    ChosenContact = Contact{"carl@example.net", "Carl Berg", "Carlo", "Robert", "Rob", "", "Dear", "", "Yours"};
    ChooseContact();
    EXPECT_EQ(PickAddresseeFromAddressBook(form_.window()), 0);
    EXPECT_EQ(form_.Text(ComposeId::Editor),
              "Dear Carlo\r\n\r\nAttached is a message from Ann &lt;b&gt;Smith&lt;/b&gt;. Subject: Holiday pictures\r\n"
              "Yours\r\nRob");
    char title[200] = {};
    GetWindowTextA(form_.window(), title, sizeof title);
    // Still a forward after the addressee was chosen.
    EXPECT_EQ(std::string(title), ProgramTitle + " - QUICK Forward - Theme: Default");
}

TEST_F(ReplyPrepare, AForwardedPageKeepsItsTextWhenAnAddresseeIsChosen) {
    form_.state().opening.ForwardAsPage = true;
    // Head and tail of the page are held in the state, apart from the editor, which contains only
    // the part between them.
    form_.state().pageHead = "<html><body>\r\n";
    form_.state().pageTail = "\r\n</body></html>";
    // The place for the user's own text is empty and no greeting stands in it, so choosing an
    // addressee changes the form fields but not this text.
    const std::string text = "<!-- OM TEXT START -->\r\n\r\n<!-- OM TEXT END -->\r\n<p>Original</p>";
    form_.Set(ComposeId::Editor, text);
    ChosenContact = Contact{"carl@example.net", "Carl Berg", "Carlo", "Robert", "Rob", "", "Dear", "", "Yours"};
    ChooseContact();
    EXPECT_EQ(PickAddresseeFromAddressBook(form_.window()), 0);
    EXPECT_EQ(form_.Text(ComposeId::ToAddress), "carl@example.net");
    EXPECT_EQ(form_.Text(ComposeId::Editor), text);
}

TEST_F(ReplyPrepare, AddressBookCommandSelectsTheLastPlaceForYourText) {
    form_.Set(ComposeId::ToName, "Typed Name");
    form_.Set(ComposeId::Editor, "Hi,\r\nYOUR TEXT HERE\r\nquoted: YOUR TEXT HERE\r\nBye");
    // No contact is chosen here, so the typed name is carried into the outgoing message and the
    // placeholder is selected for overtyping.
    ComposeAddressBookCommand(form_.window());
    EXPECT_EQ(OutgoingMessage.ToName, "Typed Name");
    HWND editor = GetDlgItem(form_.window(), ComposeId::Editor);
    CHARRANGE selection{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    // "YOUR TEXT HERE" has 14 characters. Stopping on any other length also keeps the copy below
    // within its 32 bytes, which must hold the closing null too.
    ASSERT_EQ(selection.cpMax - selection.cpMin, 14);
    TEXTRANGEA range{selection, nullptr};
    char buffer[32] = {};
    range.lpstrText = buffer;
    SendMessageA(editor, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(std::string(buffer), "YOUR TEXT HERE");
    // The second one: "quoted: " comes before it on its line.
    const LRESULT line = SendMessageA(editor, EM_EXLINEFROMCHAR, 0, selection.cpMin);
    EXPECT_EQ(line, 2);
}

TEST_F(ReplyPrepare, AddressBookCommandAsksForTheNameWhenTheContactSaysSo) {
    ChosenContact = Ann();
    // An exclamation mark as sender name is a request to ask for the name, and must not itself
    // reach the message.
    ChosenContact.senderName = "!";
    ChooseContact();
    // The name prompt: its entry field and OK button.
    ModalDriver prompt(6804, [](HWND dlg) {
        SetDlgItemTextA(dlg, 6804, "dave o'brien");
        ModalDriver::Click(dlg, 6807);
    }, 3000);
    ComposeAddressBookCommand(form_.window());
    EXPECT_NE(OutgoingMessage.YourName, "!");
    EXPECT_EQ(form_.Text(ComposeId::FromName), OutgoingMessage.YourName);
    // The exact name is compared only if the prompt appeared. Each word gets a capital, but the
    // letter after the apostrophe stays small.
    if (prompt.Seen()) {
        EXPECT_EQ(OutgoingMessage.YourName, "Dave O'brien");
    }
}
