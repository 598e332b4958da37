/*
 * A filter on a line box or multi-line box takes over pasting. It catches the paste shortcut, and
 * a middle-button release where the platform has a selection, then inserts the plain text of the
 * clipboard or the selection itself, so what goes in is plain text. The filter is a child of the
 * box and is deleted with it. A read-only box or an empty clipboard inserts nothing, but the event
 * is still consumed.
 */
#include "widgets/PasteGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace vok {

namespace {

// The plain text the clipboard or the selection offers; empty when it
// offers none (no data, no owner, or no text among its formats).
QString PlainTextOf(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // On platforms without a selection clipboard, the selection gives no text.
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return {};
    const QMimeData* data = clipboard->mimeData(mode);
    if (!data || !data->hasText())
        return {};
    return data->text();
}

class PasteGuardFilter final : public QObject {
public:
    // keys: the box itself; mouse: where it takes the mouse (a multi-line
    // box's viewport).
    PasteGuardFilter(QWidget* box, QWidget* mouse) : QObject(box), box_(box), mouse_(mouse) {
        box_->installEventFilter(this);
        // A line box takes keys and mouse in one widget, so it is watched once. A multi-line box
        // gets its mouse events on its viewport, which is watched as well.
        if (mouse_ != box_)
            mouse_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (watched == box_ && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                Insert(QClipboard::Clipboard, nullptr);
                // Returning true stops the box's own paste from running too.
                return true;
            }
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (watched == mouse_ && mouse->button() == Qt::MiddleButton &&
                QGuiApplication::clipboard()->supportsSelection()) {
                const QPoint at = mouse->position().toPoint();
                Insert(QClipboard::Selection, &at);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // at: where the middle button was released, in the mouse widget.
    void Insert(QClipboard::Mode mode, const QPoint* at) {
        if (auto* line = qobject_cast<QLineEdit*>(box_)) {
            if (line->isReadOnly())
                return;
            const QString text = PlainTextOf(mode);
            if (text.isEmpty())
                return;
            // For a middle click, the cursor first moves to where the button was released, so the
            // text goes in there and not at the old cursor.
            if (at)
                line->setCursorPosition(line->cursorPositionAt(*at));
            line->insert(text);
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(box_)) {
            if (edit->isReadOnly())
                return;
            const QString text = PlainTextOf(mode);
            if (text.isEmpty())
                return;
            if (at)
                edit->setTextCursor(edit->cursorForPosition(*at));
            edit->insertPlainText(text);
            // Scrolls so the cursor after the inserted text is in view.
            edit->ensureCursorVisible();
        }
    }

    QWidget* box_;
    QWidget* mouse_;
};

} // namespace

void GuardPaste(QLineEdit* box) {
    if (box)
        new PasteGuardFilter(box, box);
}

void GuardPaste(QPlainTextEdit* box) {
    if (box)
        new PasteGuardFilter(box, box->viewport());
}

} // namespace vok
