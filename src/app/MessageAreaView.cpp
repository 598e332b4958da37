#include "app/MessageAreaView.h"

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
    setGeometry(0, 688, 1024, MESSAGE_AREA_HEIGHT);
    GuardPaste(this);
}

void CMessageAreaView::LineAdded() {
    QStringList lines;
    for (const std::string& line : log_.Lines())
        lines << QString::fromStdString(line);
    setPlainText(lines.join(QLatin1Char('\n')));
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    setFocus(Qt::OtherFocusReason);
}

QStringList CMessageAreaView::ShownLines() const {
    QStringList lines;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

} // namespace vok
