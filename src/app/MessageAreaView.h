#pragma once
// The message area: a read-only text across the bottom of the main window
// showing the message log's lines, the newest at the bottom and in view.

#include <QPlainTextEdit>

namespace vok {

class CMessageArea;

inline constexpr int MESSAGE_AREA_HEIGHT = 80;

class CMessageAreaView : public QPlainTextEdit {
    Q_OBJECT

public:
    CMessageAreaView(const CMessageArea& log, QWidget* parent = nullptr);

    // Shows the log's lines again after a line was added: the oldest that
    // the log let go are gone, the newest is in view, and the area takes the
    // keyboard focus as every new message does.
    void LineAdded();
    // The lines shown, top to bottom.
    QStringList ShownLines() const;

signals:
    // A double click on a shown line, with the line's text.
    void lineDoubleClicked(const QString& line);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const CMessageArea& log_;
};

} // namespace vok
