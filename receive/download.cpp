#include "receive/download.h"

// Downloading is being built: nothing is fetched yet.
int DownloadMarkedMessages() { return 0; }
INT_PTR DownloadButtonClick(WPARAM) { return 1; }
