/*
 * Shows the base frame with only the nothing-to-set label, and puts the focus on OK.
 */
#include "editor/DlgFlowSettingNone.h"

#include <QPushButton>

#include "editor/EditorTexts.h"

namespace vok {

CDlgFlowSetting_None::CDlgFlowSetting_None(QWidget* parent) : CDlgFlowSettingBase(parent) {
    AddLabel(texts::kNothingToSet, 57, 25, 71, 8);
    OkButton()->setFocus(Qt::OtherFocusReason);
}

} // namespace vok
