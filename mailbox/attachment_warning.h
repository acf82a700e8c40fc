#pragma once
#include <windows.h>
#include "decode/attachment_risk.h"

// The program's boxes for the attachment risk warning, shown over the given window.
RiskWarningUi WindowRiskWarningUi(HWND owner);
