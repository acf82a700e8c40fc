#include "viewing/forwarding.h"

void (*ForwardingStandIn)(HWND owner) = nullptr;

void ForwardFromPreview(HWND owner) {
    if (ForwardingStandIn) ForwardingStandIn(owner);
}
