#pragma once
// The program's "terminate" request. Qt drops QCoreApplication::quit() while its main loop is not running yet,
// and the login dialog runs before that loop (E9999 during the login's progress steps asks to terminate). The
// request is therefore also kept as a flag that the start-up routine checks after the login dialog.

// Asks the program to end with exit code 0: sets the flag, ends the main loop when it runs, and closes the
// modal dialogs that are open (so a login dialog returns to the start-up routine, which sees the flag).
void RequestTerminate();
bool TerminateRequested();
// For tests that run the start-up routine more than once in one process.
void ResetTerminateRequest();
