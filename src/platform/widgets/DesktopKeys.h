#pragma once
// Keys as on the desktops the workshops use, installed once on the application.
//
// Enter (Return or the keypad's Enter) on a focused push button or tool button clicks it, as Space does, on every
// dialog and form: the workshops' desktops behave so. Qt leaves Enter on a button to the button's dialog (its default
// button), and most of our forms switch that off so that Enter in a field never fires a button. This clicks the
// focused button itself and ends the key there: no default button and no form's Enter-as-Tab handling sees it, so one
// Enter is one click. A held key repeats nothing. Check boxes and radio buttons keep Enter for their dialog.

class QCoreApplication;

namespace platform {

void clickFocusedButtonsOnEnter(QCoreApplication& app);

// Tab in a memo moves on to the next control, as in every other field, instead of typing a tab character that the
// forms' texts never hold: a memo is no longer a place the keyboard cannot leave.
void passTabOutOfMemos(QCoreApplication& app);

// Tab in a date field moves on to the next control, as in every other field, instead of going from its year to its
// month and day first (the arrows Left and Right move the cursor from part to part, Up and Down change the part at
// the cursor): one Tab is one field, and Shift+Tab from the field after it lands in it and leaves it with one press.
void passTabOutOfDates(QCoreApplication& app);

// Lists, tables and trees take the keys a list takes on those desktops. Each is one Tab stop: Tab goes on to the next
// control and the arrows move within it (a table's own Tab went from cell to cell and round again, so a grid with
// rows was a place the keyboard could not leave). Enter on a row does what a double click on it does, where the
// double click does something and neither the view nor its form took the key for anything else.
void giveListsTheKeysOfAList(QCoreApplication& app);

// A read-only field (a line, a number, a date, a memo) is no Tab stop: Tab goes past what cannot be typed in, as
// Shift+Tab does, and a click still puts the focus there to select and copy. A field that turns read-only leaves the
// Tab chain and comes back when it may be typed in again. The controls' own parts (a combo box's line) follow their
// control; a text that offers its links or its selection to the keys stays a Tab stop.
void skipReadOnlyFieldsOnTab(QCoreApplication& app);

} // namespace platform
