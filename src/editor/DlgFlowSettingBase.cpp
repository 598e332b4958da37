/*
 * Lays out the frame shared by the setting dialogs. The constructor fixes the dialog's size in
 * units of the dialog font and places OK and キャンセル, wired to accept and reject. Subclasses then
 * call AddLabel, AddList and AddEdit in their own constructors to place their controls in the same
 * units. Every control is created with the dialog as its parent.
 */
#include "editor/DlgFlowSettingBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "editor/EditorTexts.h"
#include "widgets/PasteGuard.h"

namespace vok {

// units_ is initialised before the body runs, so setFixedSize and the button geometry can use it.
CDlgFlowSettingBase::CDlgFlowSettingBase(QWidget* parent) : QDialog(parent), units_(DialogFont()) {
    setFont(DialogFont());
    setWindowTitle(QString::fromUtf8(texts::kSettingsCaption));
    setModal(true);
    setFixedSize(units_.X(WIDTH_UNITS), units_.Y(HEIGHT_UNITS));

    ok_ = new QPushButton(QString::fromUtf8(texts::kOk), this);
    // The object names carry the control ids as text, 1 for OK and 2 for cancel, so findChild can
    // look a control up by its id.
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setGeometry(units_.Rect(65, 67, 50, 14));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    cancel_ = new QPushButton(QString::fromUtf8(texts::kCancel), this);
    cancel_->setObjectName(QStringLiteral("2"));
    cancel_->setGeometry(units_.Rect(119, 67, 50, 14));
    // Enter on a focused button presses that button, as Escape presses キャンセル.
    cancel_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel* CDlgFlowSettingBase::AddLabel(const char* text, int x, int y, int width, int height,
                                      Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setAlignment(alignment);
    QRect r = units_.Rect(x, y, width, height);
    // Text in another font than the one the units were made for may need
    // more room; it grows to the right (or, right-aligned, to the left).
    const QSize needed = label->sizeHint();
    // Example: 24 units at baseX 6 are 36 pixels, so a label whose text needs 40 pixels gains 4,
    // on the left when it is right-aligned.
    const int extra = std::max(0, needed.width() - r.width());
    if (alignment & Qt::AlignRight)
        r.setLeft(r.left() - extra);
    else
        r.setRight(r.right() + extra);
    // The height only ever grows to fit the text; it never shrinks below the units' height.
    r.setHeight(std::max(r.height(), needed.height()));
    label->setGeometry(r);
    return label;
}

QComboBox* CDlgFlowSettingBase::AddList(int id, const char* const* items, int count, int x, int y,
                                        int width) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::number(id));
    list->setEditable(false);
    for (int i = 0; i < count; ++i)
        list->addItem(QString::fromUtf8(items[i]));
    // Index -1 leaves the box blank until the subclass selects an item.
    list->setCurrentIndex(-1);
    // Only x, y and width come from units; the height is the combo box's own, so the list is not
    // cut down to a height in units.
    list->setGeometry(units_.X(x), units_.Y(y), units_.X(width), list->sizeHint().height());
    return list;
}

QLineEdit* CDlgFlowSettingBase::AddEdit(int id, int x, int y, int width, int height) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(units_.Rect(x, y, width, height));
    GuardPaste(edit);
    return edit;
}

} // namespace vok
