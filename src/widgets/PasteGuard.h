#pragma once
// Pasting into a text box as plain text, and nothing when there is nothing
// to paste. Qt 6.4's multi-line text boxes crash when they paste a clipboard
// or X selection that offers no data at all, which is what an X server hands
// over once the program that copied has been closed (or before anything was
// copied). The guard takes the paste keys and the middle button's selection
// paste away from the box and inserts the clipboard's plain text itself, so
// the box never looks at the clipboard's data on its own.
//
// Install it on every text box of the program, single-line ones included,
// so that all of them paste alike.

class QLineEdit;
class QPlainTextEdit;

namespace vok {

void GuardPaste(QLineEdit* box);
void GuardPaste(QPlainTextEdit* box);

} // namespace vok
