#include "viewing/printing.h"

void (*PrintingStandIn)(HWND owner) = nullptr;

void ChoosePrinter(HWND owner) {
    if (PrintingStandIn) PrintingStandIn(owner);
}
