#pragma once

// om-data.ini: read once at start-up with a default for every key, written back whole.
void LoadSettings();
void SaveSettings();
