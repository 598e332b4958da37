/*
 * Builds the motor operation dialog on the base frame: lists for motion and speed, and a time edit
 * followed by a seconds label, all preset from an OperationChoice. Choice reads the three controls
 * back into one.
 */
#include "editor/DlgFlowSettingOperation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>

#include "editor/EditorTexts.h"

namespace vok {

CDlgFlowSetting_Operation::CDlgFlowSetting_Operation(const OperationChoice& current,
                                                     QWidget* parent)
    : CDlgFlowSettingBase(parent) {
    AddLabel(texts::kMotionLabel, 7, 12, 17, 8);
    motion_ = AddList(1009, texts::kMotionItems, static_cast<int>(std::size(texts::kMotionItems)),
                      44, 10, 111);
    AddLabel(texts::kSpeedLabel, 7, 31, 17, 8);
    speed_ = AddList(1010, texts::kSpeedItems, static_cast<int>(std::size(texts::kSpeedItems)), 44,
                     29, 111);
    AddLabel(texts::kTimeLabel, 7, 50, 33, 8);
    time_ = AddEdit(1012, 44, 48, 99, 14);
    // Right-aligned, so a text wider than its 9 units grows to the left, towards the edit box.
    AddLabel(texts::kSecondsLabel, 150, 51, 9, 8, Qt::AlignRight | Qt::AlignTop);

    // An index outside the list selects nothing instead of failing. Example: 5 for a list of 3
    // items gives -1.
    motion_->setCurrentIndex(
        current.motionItem >= 0 && current.motionItem < motion_->count() ? current.motionItem : -1);
    speed_->setCurrentIndex(
        current.speedItem >= 0 && current.speedItem < speed_->count() ? current.speedItem : -1);
    time_->setText(QString::fromStdString(current.timeText));

    setTabOrder(motion_, speed_);
    setTabOrder(speed_, time_);
    setTabOrder(time_, OkButton());
    setTabOrder(OkButton(), CancelButton());
    time_->setFocus(Qt::OtherFocusReason);
    time_->selectAll();
}

OperationChoice CDlgFlowSetting_Operation::Choice() const {
    OperationChoice choice;
    choice.motionItem = motion_->currentIndex();
    choice.speedItem = speed_->currentIndex();
    // The time is returned exactly as typed; this edit has no validator.
    choice.timeText = time_->text().toStdString();
    return choice;
}

} // namespace vok
