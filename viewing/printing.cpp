/*
 * Lets the user pick a printer in a modal dialog and prints a window's text on it as plain lines.
 * OK passes the chosen name and the text to PrintText, which trims and lays out the text, draws it
 * through a PrintJob and returns the sentence shown to the user. Document and page calls go
 * through a replaceable table of functions, while fonts and text go straight to GDI on the same
 * device context. A shared flag refuses a second job while one is running.
 */
#include "viewing/printing.h"

#include <winspool.h>

#include <cmath>

#include "base/paths.h"
#include "mailbox/current_message.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "viewing/print_layout.h"
#include "mailbox/viewer_state.h"

namespace {

// Names longer than 255 characters are cut; a null context becomes the opening error in PrintText.
HDC CreatePrinterContext(const std::string& printer) {
    return CreateDCA(nullptr, printer.substr(0, 255).c_str(), nullptr, nullptr);
}

// The system's calls wrapped, as their calling convention differs in the 32-bit build.
const PrintDevice kSystemDevice = {
    CreatePrinterContext,
    [](HDC dc, const DOCINFOA* doc) { return StartDocA(dc, doc); },
    [](HDC dc) { return StartPage(dc); },
    [](HDC dc) { return EndPage(dc); },
    [](HDC dc) { return EndDoc(dc); },
    [](HDC dc) { DeleteDC(dc); },
};
// Held as a copy, so a table given to SetPrinterDevice need not outlive that call.
PrintDevice g_device = kSystemDevice;

void (*g_standIn)(HWND owner) = nullptr;

// One print job: pages are started only when a line is drawn; every failing call is remembered.
class PrintJob {
public:
    // The job takes over the context, but there is no destructor: whoever makes a job must call
    // Finish to have it closed.
    explicit PrintJob(HDC dc) : dc_(dc) {}
    // Can return false with the document already open, when the font could not be made; Finish
    // then has to abort it.
    bool Start() {
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "Print Ostra Mail Message.";
        if (g_device.startDoc(dc_, &info) <= 0) return false;
        docOpen_ = true;
        SetTextAlign(dc_, TA_LEFT | TA_BASELINE);
        SetBkMode(dc_, TRANSPARENT);
        LOGFONTA font{};
        // Twelve points in device pixels: at 600 dots per inch, 600 * 12 / 72 = 100. A positive
        // height means the full character cell, so it also serves as the distance between lines.
        font.lfHeight = static_cast<LONG>(std::lround(GetDeviceCaps(dc_, LOGPIXELSY) * 12.0 / 72.0));
        lstrcpyA(font.lfFaceName, "Courier New");
        font_ = CreateFontIndirectA(&font);
        if (font_) oldFont_ = SelectObject(dc_, font_);
        lineHeight_ = font.lfHeight;
        return font_ != nullptr;
    }
    // Lines must come in page order, because a changed page number ends the open page. page_
    // starts at -1, so page 0 counts as a change too. Failures only clear ok_, and drawing goes
    // on.
    void Draw(const print_layout::PrintedLine& line) {
        if (line.page != page_) {
            if (pageOpen_ && g_device.endPage(dc_) <= 0) ok_ = false;
            pageOpen_ = false;
            page_ = line.page;
        }
        if (!pageOpen_) {
            if (g_device.startPage(dc_) <= 0) ok_ = false;
            pageOpen_ = true;
        }
        // The y value is the baseline set in Start, and lines count from 1, so the first line has
        // one full line height above it.
        if (!TextOutA(dc_, 20, line.line * lineHeight_, line.text.c_str(), static_cast<int>(line.text.size())))
            ok_ = false;
    }
    // Ends the job; false when any call of it failed.
    bool Finish() {
        // The font has to leave the context first, since GDI does not delete an object that is
        // still selected.
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (font_) DeleteObject(font_);
        if (pageOpen_ && g_device.endPage(dc_) <= 0) ok_ = false;
        // The document is ended normally only if every call worked; otherwise it is aborted, so
        // that a partial print is not sent as a good one.
        if (docOpen_ && ok_) {
            if (g_device.endDoc(dc_) <= 0) ok_ = false;
        } else if (docOpen_) {
            AbortDoc(dc_);
        }
        g_device.close(dc_);
        // docOpen_ is tested as well because a refused document does not clear ok_ by itself.
        return ok_ && docOpen_;
    }
    bool ok_ = true;

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    int lineHeight_ = 0;
    int page_ = -1;
    bool pageOpen_ = false, docOpen_ = false;
};

// True from the opening of the context until Finish has returned.
bool g_jobOpen = false;

struct PrinterDialog {
    PrinterRequest request;
    std::vector<std::string> names;
};

// The extra character is room for the closing zero. The reported length can exceed the real one,
// so the string is then cut to what was copied.
std::string WindowTextOf(HWND w) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Build(HWND dlg, const PrinterDialog& printer) {
    const ControlRow controls[] = {
        {PrinterDialogId::Heading, ControlKind::Label, "Available Printers", 6, 2, 164, 10, SS_CENTER},
        {PrinterDialogId::List, ControlKind::Other, "", 6, 14, 166, 48, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0,
         false, "COMBOBOX"},
        {PrinterDialogId::Cancel, ControlKind::Button, "Cancel", 6, 34, 31, 13},
        {PrinterDialogId::Ok, ControlKind::DefaultButton, "OK", 141, 34, 31, 13},
    };
    AddControls(dlg, controls);
    HWND list = GetDlgItem(dlg, PrinterDialogId::List);
    for (const std::string& name : printer.names) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Without printers, Cancel is the only button left working.
    if (printer.names.empty()) {
        EnableWindow(list, FALSE);
        EnableWindow(GetDlgItem(dlg, PrinterDialogId::Ok), FALSE);
    } else {
        // The combo box is not sorted, so an index into names is also the index of the same entry
        // in the list.
        SendMessageA(list, CB_SETCURSEL, DefaultPrinterIndex(printer.names, GetDefaultPrinterName()), 0);
    }
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 155, 40, 1);
}

// Printing runs while the dialog is still up. The dialog closes with 1 whatever the outcome, so a
// failure shows only in the message.
void PrintMessageText(HWND dlg) {
    const PrinterDialog& printer = *WindowState<PrinterDialog>(dlg);
    const std::string outcome = PrintText(ControlText(dlg, PrinterDialogId::List), CurrentMessage.Correspondent,
                                          CurrentMessage.Subject, WindowTextOf(printer.request.textWindow));
    ShowMessage(outcome, MB_ICONEXCLAMATION, ProgramTitle, Viewing.PreviewWindow);
    CloseWindowFromTable(dlg, 1);
}

constexpr CommandRow kCommands[] = {
    {.id = PrinterDialogId::Ok,
     .run = PrintMessageText,
     .enabled = [](HWND dlg) { return IsWindowEnabled(GetDlgItem(dlg, PrinterDialogId::Ok)) != FALSE; }},
    {.id = PrinterDialogId::Cancel, .run = [](HWND dlg) { CloseWindowFromTable(dlg, 0); }},
};

INT_PTR CALLBACK PrinterDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The range takes in the heading (6301) and the list (6302) but not the buttons (6305 and
    // 6306).
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{6300, 6303, LabelText, LabelBack}});
    if (msg == WM_INITDIALOG) Build(dlg, *reinterpret_cast<const PrinterDialog*>(lParam));
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

const PrintDevice& SystemPrintDevice() { return kSystemDevice; }

void SetPrinterDevice(const PrintDevice* device) { g_device = device ? *device : kSystemDevice; }

void SetPrintingStandIn(void (*standIn)(HWND owner)) { g_standIn = standIn; }

std::vector<std::string> ListPrinterNames() {
    constexpr DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NETWORK;
    DWORD needed = 0, count = 0;
    // Called without a buffer only to learn the size in bytes. If the list outgrows that size
    // before the second call, that call fails and the result is empty.
    EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<std::string> names;
    if (needed == 0) return names;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &count)) return names;
    const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (records[i].pPrinterName) names.push_back(records[i].pPrinterName);
    return names;
}

std::string GetDefaultPrinterName() {
    char buffer[128] = {};
    // Entries are cut to 126 characters, as the size given includes the closing zero.
    GetProfileStringA("WINDOWS", "DEVICE", "", buffer, 127);
    return buffer;
}

int DefaultPrinterIndex(const std::vector<std::string>& names, const std::string& defaultEntry) {
    // "Office,winspool,Ne00:" gives "Office"; without a comma the whole entry is the name. The
    // result is 0 for an empty list too, so callers must check for that first.
    const std::string name = defaultEntry.substr(0, defaultEntry.find(','));
    for (size_t i = 0; i < names.size(); ++i)
        if (lstrcmpiA(names[i].c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return 0;
}

std::string PrintText(const std::string& printer, const std::string& correspondent, const std::string& subject,
                      const std::string& viewerText) {
    const std::string text = print_layout::TrimViewerText(viewerText);
    // Tested before the device is touched, so an empty text gets this answer even while another
    // job runs.
    if (text.empty()) return "Nothing to print...";
    if (g_jobOpen) return "Error Opening Printer!";
    HDC dc = g_device.open(printer);
    if (!dc) return "Error Opening Printer!";
    g_jobOpen = true;
    PrintJob job(dc);
    if (job.Start()) {
        for (const auto& line : print_layout::LayOut(print_layout::DocumentLines(correspondent, subject, text)))
            job.Draw(line);
    } else {
        // Makes Finish abort a document that was opened but got no font. Finish must run after a
        // failed start as well, to close the context.
        job.ok_ = false;
    }
    const bool printed = job.Finish();
    g_jobOpen = false;
    return printed ? "Job sent to printer." : "Error Printing!";
}

void ChoosePrinter(HWND owner, const PrinterRequest& request) {
    if (g_standIn) {
        g_standIn(owner);
        return;
    }
    PrinterDialog printer{request, ListPrinterNames()};
    // The dialog still opens after this message, with its list and OK disabled.
    if (printer.names.empty())
        ShowMessage("No printers found on system!", MB_ICONEXCLAMATION, ProgramTitle, Viewing.PreviewWindow);
    const WindowShape shape{{"", 0, 0, 176, 56, WS_POPUP | DS_MODALFRAME, 0, true}, PrinterDialogProc, kCommands};
    RunModalWindow(owner, shape, printer);
}
