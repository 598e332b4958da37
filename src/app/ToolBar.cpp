/*
 * Builds the tool bar from fixed tables of buttons and separators, then adds the after-transfer
 * list. Each button's click is re-posted as its menu command through commandPosted, so the main
 * window runs the same code as for the menu item. The button and separator pointers are kept in
 * maps keyed by control id; RefreshToolBar, ShowButtonsForPage and the accessors look them up
 * there. The list's choice is copied into the shared page values whenever it changes, and it is
 * set there once at construction.
 */
#include "app/ToolBar.h"

#include <QComboBox>
#include <QFrame>

#include "app/ShellFonts.h"
#include "app/ShellTexts.h"
#include "editor/CommandIds.h"
#include "model/Prompts.h"

namespace vok {

namespace {

struct ButtonPlace {
    int id;
    int x;
    int picture;
    const char* tip;
    int command;
};

// One row per button: control id, left edge, picture resource, tip and menu command. Buttons sit
// 32 apart inside a group, and a gap holds each separator; Save ends at 72 + 24 = 96, the file
// separator sits at 104 and Cut starts at 112.
constexpr ButtonPlace kButtons[] = {
    {IDC_TB_NEW, 8, 176, texts::kTipNew, ID_FILE_NEW},
    {IDC_TB_OPEN, 40, 177, texts::kTipOpen, ID_FILE_OPEN},
    {IDC_TB_SAVE, 72, 178, texts::kTipSave, ID_FILE_SAVE},
    {IDC_TB_CUT, 112, 180, texts::kTipCut, ID_EDIT_CUT},
    {IDC_TB_COPY, 144, 179, texts::kTipCopy, ID_EDIT_COPY},
    {IDC_TB_PASTE, 176, 181, texts::kTipPaste, ID_EDIT_PASTE},
    {IDC_TB_UNDO, 208, 182, texts::kTipUndo, ID_EDIT_UNDO},
    {IDC_TB_NORMAL_VIEW, 248, 184, texts::kTipNormalView, ID_VIEW_NORMAL},
    {IDC_TB_WHOLE_VIEW, 280, 183, texts::kTipWholeView, ID_VIEW_WHOLE},
    {IDC_TB_TRANSFER, 320, 187, texts::kTipTransfer, ID_TRANSFER},
    {IDC_TB_DETACH, 352, 188, texts::kTipDetach, ID_ROBOT_DETACH},
};

constexpr struct {
    int id;
    int x;
} kSeparators[] = {
    {IDC_TB_SEPARATOR_FILE, 104}, {IDC_TB_SEPARATOR_EDIT, 240}, {IDC_TB_SEPARATOR_VIEW, 312}};

// The buttons that only the flowchart page shows.
constexpr int kEditingButtons[] = {IDC_TB_CUT,  IDC_TB_COPY,        IDC_TB_PASTE,
                                   IDC_TB_UNDO, IDC_TB_NORMAL_VIEW, IDC_TB_WHOLE_VIEW};

constexpr int BUTTON_SIZE = 24;
constexpr int SEPARATOR_WIDTH = 2;
constexpr int AFTER_TRANSFER_X = 568; // the detach button's right edge, 376, plus 192
constexpr int AFTER_TRANSFER_Y = 2;

} // namespace

// A linear search of the button table, so separators, the after-transfer list and unknown ids all
// give 0.
int CDlgToolBar::CommandOf(int controlId) {
    for (const ButtonPlace& b : kButtons)
        if (b.id == controlId)
            return b.command;
    return 0;
}

CDlgToolBar::CDlgToolBar(IPrompts& prompts, RobotPageValues& pageValues, QWidget* parent,
                         PictureLoader loader)
    : QWidget(parent), pageValues_(pageValues) {
    // Without a loader from the caller, the button loads its own picture.
    if (!loader)
        loader = [](GUIButton& button, int id) { return button.LoadPicture(id); };
    setFont(DialogFont(8));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(222, 231, 231));
    setPalette(colours);
    setAutoFillBackground(true);
    // Tips show even while another window is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The width of 1024 holds until SetRightEdge sets the strip's real width.
    setGeometry(0, 0, 1024, TOOL_BAR_HEIGHT);

    for (const ButtonPlace& place : kButtons) {
        auto* button = new GUIButton(this);
        button->setGeometry(place.x, 0, BUTTON_SIZE, BUTTON_SIZE);
        // A failed picture is reported, but the button is still made, placed and wired, only
        // without its picture.
        if (!loader(*button, place.picture))
            prompts.MessageBox(texts::kButtonPictureFailed, MessageIcon::None);
        button->setToolTip(QString::fromUtf8(place.tip));
        button->setAttribute(Qt::WA_AlwaysShowToolTips);
        const int command = place.command;
        // The command is copied into the lambda, since the table row is not reachable once the
        // loop moves on.
        connect(button, &QAbstractButton::clicked, this, [this, command] {
            // Posted: the click is over before the command runs.
            QMetaObject::invokeMethod(
                this, [this, command] { emit commandPosted(command); }, Qt::QueuedConnection);
        });
        // RefreshToolBar and ShowButtonsForPage index this map directly, so each id they use must
        // have a row in kButtons.
        buttons_[place.id] = button;
    }
    for (const auto& separator : kSeparators) {
        auto* line = new QFrame(this);
        line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        line->setLineWidth(1);
        line->setGeometry(separator.x, 0, SEPARATOR_WIDTH, TOOL_BAR_HEIGHT);
        separators_[separator.id] = line;
    }

    afterTransfer_ = new QComboBox(this);
    afterTransfer_->addItem(QString::fromUtf8(texts::kAfterTransferKeep));
    afterTransfer_->addItem(QString::fromUtf8(texts::kAfterTransferDetach));
    // The page value is set directly as well, because the connection that mirrors the list is only
    // made after this line.
    afterTransfer_->setCurrentIndex(AFTER_TRANSFER_DETACH);
    pageValues_.afterTransfer = AFTER_TRANSFER_DETACH;
    const QSize size = afterTransfer_->sizeHint();
    // Its own size, kept inside the strip.
    afterTransfer_->setGeometry(AFTER_TRANSFER_X, AFTER_TRANSFER_Y, size.width(),
                                std::min(size.height(), TOOL_BAR_HEIGHT - AFTER_TRANSFER_Y));
    // Each later choice is copied into the page values, where the transfer worker reads it.
    connect(afterTransfer_, &QComboBox::currentIndexChanged, this,
            [this](int index) { pageValues_.afterTransfer = index; });

    // Transfer and detach stay disabled until a RefreshToolBar call reports the robot as open.
    buttons_[IDC_TB_TRANSFER]->setEnabled(false);
    buttons_[IDC_TB_DETACH]->setEnabled(false);
}

GUIButton* CDlgToolBar::Button(int controlId) const {
    auto found = buttons_.find(controlId);
    return found == buttons_.end() ? nullptr : found->second;
}

QFrame* CDlgToolBar::Separator(int controlId) const {
    auto found = separators_.find(controlId);
    return found == separators_.end() ? nullptr : found->second;
}

void CDlgToolBar::RefreshToolBar(const ToolBarState& state) {
    buttons_[IDC_TB_PASTE]->setEnabled(state.canPaste);
    buttons_[IDC_TB_UNDO]->setEnabled(state.canUndo);
    // Exactly one of the two view buttons is enabled: the one that switches to the view not
    // currently shown.
    buttons_[IDC_TB_NORMAL_VIEW]->setEnabled(state.wholeView);
    buttons_[IDC_TB_WHOLE_VIEW]->setEnabled(!state.wholeView);
    buttons_[IDC_TB_TRANSFER]->setEnabled(state.robotOpen);
    buttons_[IDC_TB_DETACH]->setEnabled(state.robotOpen);
}

void CDlgToolBar::ShowButtonsForPage(Page page) {
    // Any other page leaves every button's visibility as it was.
    if (page != Page::Flowchart && page != Page::RobotSettings && page != Page::Report)
        return;
    for (int id : kEditingButtons)
        buttons_[id]->setVisible(page == Page::Flowchart);
    // Transfer is hidden only on the report page, and the editing buttons only show on the
    // flowchart page; the detach button's visibility is never changed here.
    buttons_[IDC_TB_TRANSFER]->setVisible(page != Page::Report);
}

void CDlgToolBar::SetRightEdge(int right) {
    // The width is the right edge minus the strip's own x and is never negative; with x = 0 and
    // right = 800 the strip is 800 wide.
    setGeometry(x(), y(), std::max(0, right - x()), TOOL_BAR_HEIGHT);
}

} // namespace vok
