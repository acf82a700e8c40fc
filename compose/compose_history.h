#pragma once
// The compose history om-hist.dat: the working theme's first line is recorded at each opening.

// Records the first line of om-theme.tmp in om-hist.dat (HistoryMaxNumber lines at most, 25 when
// it is below 1). Nothing happens without om-theme.tmp; a missing om-hist.dat is made.
void RecordComposeHistory();
