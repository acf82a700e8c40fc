#pragma once

// Ends the open POP3 session, if any; safe to call when none is open.
void Pop3Quit();
