#pragma once

// Unregisters the browser control's host window class ("AtlAxWin"); called once at shut-down.
void UnregisterBrowserHostClass();
