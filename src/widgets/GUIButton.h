#pragma once
// A push button whose look comes from one PNG picture holding all its states:
// five frames of equal height stacked from top to bottom (normal, hovered,
// pressed, disabled, focused). The frame is chosen on every paint from the
// button's state and drawn with its transparency over what lies under it.

#include <QAbstractButton>
#include <QImage>

namespace vok {

class GUIButton : public QAbstractButton {
    Q_OBJECT

public:
    enum Frame : int {
        FRAME_NORMAL = 0,
        FRAME_HOVERED = 1,
        FRAME_PRESSED = 2,
        FRAME_DISABLED = 3,
        FRAME_FOCUSED = 4,
    };
    static constexpr int FRAME_COUNT = 5;

    explicit GUIButton(QWidget* parent = nullptr);

    // Loads the picture of a PNG resource; the button takes the size of one
    // frame and keeps its position. False, and no picture, when the resource
    // cannot be loaded: the button then draws as a plain push button.
    bool LoadPicture(int resourceId);
    bool HasPicture() const { return !picture_.isNull(); }

    // Off at construction; the editor's buttons never turn it on, so hovering
    // leaves them in their normal frame.
    void SetHoverHighlighting(bool on);
    bool HoverHighlighting() const { return hoverHighlighting_; }
    bool Hovered() const { return hovered_; }

    // The frame the next paint draws: disabled, else pressed, else hovered
    // (with highlighting on), else focused, else normal.
    int CurrentFrame() const;
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A double click arrives as a second press, so two quick clicks give two
    // commands.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintPlain(class QPainter& painter);

    bool hoverHighlighting_ = false;
    bool hovered_ = false;
    QImage picture_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

} // namespace vok
