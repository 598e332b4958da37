/*
 * Builds the loop-begin dialog on the base frame: a digits-only count edit between two labels. The
 * current count is preselected, so typing replaces it. Choice returns the edit's text as it
 * stands.
 */
#include "editor/DlgFlowSettingLoopBegin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "editor/EditorTexts.h"

namespace vok {

CDlgFlowSetting_LoopBegin::CDlgFlowSetting_LoopBegin(const std::string& currentCount,
                                                     QWidget* parent)
    : CDlgFlowSettingBase(parent) {
    AddLabel(texts::kRepeatLabel, 12, 25, 24, 8);
    count_ = AddEdit(1012, 44, 22, 99, 14);
    // The pattern accepts an empty text, so Choice can return an empty string. The validator is
    // created as a child of the edit.
    count_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), count_));
    AddLabel(texts::kTimesLabel, 150, 25, 9, 8);
    count_->setText(QString::fromStdString(currentCount));
    setTabOrder(count_, OkButton());
    setTabOrder(OkButton(), CancelButton());
    count_->setFocus(Qt::OtherFocusReason);
    count_->selectAll();
}

std::string CDlgFlowSetting_LoopBegin::Choice() const {
    return count_->text().toStdString();
}

} // namespace vok
