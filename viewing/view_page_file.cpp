#include "viewing/view_page_file.h"

bool BuildHtmlViewPage() { return false; }
