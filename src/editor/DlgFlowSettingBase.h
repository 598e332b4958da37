#pragma once
// What the four "設定編集" dialogs share: 176 x 87 dialog units in the 8-point
// dialog font, the default button "OK" and the button "キャンセル" along the
// bottom, labels and controls placed in dialog units.

#include <QDialog>

#include "editor/DialogUnits.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vok {

class CDlgFlowSettingBase : public QDialog {
    Q_OBJECT

public:
    static constexpr int WIDTH_UNITS = 176;
    static constexpr int HEIGHT_UNITS = 87;

    explicit CDlgFlowSettingBase(QWidget* parent);

    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    const DialogUnits& Units() const { return units_; }

protected:
    // A label at its place in dialog units; never narrower than its text.
    QLabel* AddLabel(const char* text, int x, int y, int width, int height,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    // A drop-down list with its items, none selected.
    QComboBox* AddList(int id, const char* const* items, int count, int x, int y, int width);
    QLineEdit* AddEdit(int id, int x, int y, int width, int height);

private:
    DialogUnits units_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace vok
