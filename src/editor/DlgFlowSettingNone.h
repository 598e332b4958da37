#pragma once
// The dialog of the symbols that have nothing to set (start, end, loop end
// and placeholders): "設定事項はありません"; either button just closes it.

#include "editor/DlgFlowSettingBase.h"

namespace vok {

class CDlgFlowSetting_None : public CDlgFlowSettingBase {
    Q_OBJECT

public:
    explicit CDlgFlowSetting_None(QWidget* parent);
};

} // namespace vok
