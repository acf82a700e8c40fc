#include "mailbox/viewer_state.h"

ViewerRequestFlags ViewerRequest;
PreviewOpenFlags PreviewOpenRequest;
ViewingState Viewing;

void ClearViewerRequest() { ViewerRequest = ViewerRequestFlags{}; }
