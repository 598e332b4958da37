/*
 * Shows a CMessageArea's lines in a read-only plain-text widget. LineAdded rebuilds the whole text
 * from the log each time, so lines the log has dropped disappear; it then scrolls to the end and
 * takes the focus. ShownLines reads the shown text back block by block. A left double click on a
 * line's own text selects that whole line and emits its text.
 */
#include "app/MessageAreaView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "document/MessageArea.h"
#include "widgets/PasteGuard.h"

namespace vok {

CMessageAreaView::CMessageAreaView(const CMessageArea& log, QWidget* parent)
    : QPlainTextEdit(parent), log_(log) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The first place is y 688 with the 80-pixel height, which puts the bottom edge at 768, across
    // a width of 1024.
    setGeometry(0, 688, 1024, MESSAGE_AREA_HEIGHT);
    GuardPaste(this);
}

void CMessageAreaView::LineAdded() {
    QStringList lines;
    for (const std::string& line : log_.Lines())
        lines << QString::fromStdString(line);
    // This replaces the whole text instead of appending to it, so the view always matches the log
    // exactly. An empty log gives an empty area.
    setPlainText(lines.join(QLatin1Char('\n')));
    moveCursor(QTextCursor::End);
    // Setting the bar to its maximum after the cursor moves keeps the newest line at the bottom
    // and in view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    setFocus(Qt::OtherFocusReason);
}

QStringList CMessageAreaView::ShownLines() const {
    QStringList lines;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

void CMessageAreaView::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Only a click on a line's own text counts, not on the empty room
    // below the last line.
    const QTextCursor cursor = cursorForPosition(event->position().toPoint());
    // blockBoundingGeometry is in document coordinates, and adding contentOffset turns it into the
    // viewport coordinates of the click, allowing for scrolling.
    const QRectF line = blockBoundingGeometry(cursor.block()).translated(contentOffset());
    if (!line.contains(event->position()))
        return;
    // The whole line shows as chosen, not only the word under the pointer.
    QTextCursor whole(cursor.block());
    whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(whole);
    emit lineDoubleClicked(cursor.block().text());
}

} // namespace vok
