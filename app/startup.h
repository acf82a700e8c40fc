#pragma once

// The whole life of the process: start-up checks, libraries, data folders, settings,
// the main window's loop, then shut-down.
void ProgramMain();
