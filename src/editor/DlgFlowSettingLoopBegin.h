#pragma once
// The settings of a loop begin: how many times it repeats.

#include <string>

#include "editor/DlgFlowSettingBase.h"

namespace vok {

class CDlgFlowSetting_LoopBegin : public CDlgFlowSettingBase {
    Q_OBJECT

public:
    // Opens with the count in the edit box, which takes digits only.
    CDlgFlowSetting_LoopBegin(const std::string& currentCount, QWidget* parent);

    std::string Choice() const;

    QLineEdit* CountEdit() const { return count_; }

private:
    QLineEdit* count_ = nullptr;
};

} // namespace vok
