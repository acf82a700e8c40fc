#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace PrinterDialogId {
enum : int { Heading = 6301, List = 6302, Ok = 6305, Cancel = 6306 };
}

// What the printer choice prints: the text of this control (a viewer's text), read at OK.
struct PrinterRequest {
    HWND textWindow = nullptr;
};
// The printer choice and plain-text printing of the request's text, over the owner.
void ChoosePrinter(HWND owner, const PrinterRequest& request);
// Tests put this in place of the whole choice; null runs it.
void SetPrintingStandIn(void (*standIn)(HWND owner));

// The printers the spooler lists, in its order; empty when there are none.
std::vector<std::string> ListPrinterNames();
// The system's default printer entry ("name,driver,port"); empty when there is none.
std::string GetDefaultPrinterName();
// The entry to select: the one equal to the default entry's name ignoring case, else the first.
int DefaultPrinterIndex(const std::vector<std::string>& names, const std::string& defaultEntry);

// Prints the text under its header on the named printer; the outcome for the user:
// "Nothing to print...", "Error Opening Printer!", "Error Printing!" or "Job sent to printer.".
std::string PrintText(const std::string& printer, const std::string& correspondent, const std::string& subject,
                      const std::string& viewerText);

// The printer's device context and the spooler's document and page calls on it; tests put a
// metafile context and calls of their own in their place.
struct PrintDevice {
    HDC (*open)(const std::string& printer);
    int (*startDoc)(HDC dc, const DOCINFOA* info);
    int (*startPage)(HDC dc);
    int (*endPage)(HDC dc);
    int (*endDoc)(HDC dc);
    void (*close)(HDC dc);
};
// The system's printer calls, which PrintText uses unless a test sets others (null puts the
// system's back).
const PrintDevice& SystemPrintDevice();
void SetPrinterDevice(const PrintDevice* device);
