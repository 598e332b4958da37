/*
 * Builds the about box: an icon, three lines of text for the product, the build with the
 * compiled-in version, and the maker, then an Ok button; the accessors read the lines back as the
 * labels show them.
 */
#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ShellTexts.h"

#ifndef VOK_VERSION
#define VOK_VERSION ""
#endif

namespace vok {

const char* ProgramVersion() {
    return VOK_VERSION;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(texts::kAboutCaption));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icon/267-32")).pixmap(32, 32));
    product_ = new QLabel(QString::fromUtf8(texts::kProductName), this);
    // QString::replace substitutes every %s in the build text, not only the first, so the version
    // appears wherever the marker stands.
    build_ = new QLabel(QString::fromUtf8(texts::kAboutBuild)
                            .replace(QStringLiteral("%s"), QString::fromUtf8(ProgramVersion())),
                        this);
    company_ = new QLabel(QString::fromUtf8(texts::kCompanyName), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Ok is the only button, and it closes the dialog as accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* lines = new QVBoxLayout;
    lines->addWidget(product_);
    lines->addWidget(build_);
    lines->addWidget(company_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(lines, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::ProductLine() const {
    return product_->text();
}

QString CAboutDlg::BuildLine() const {
    return build_->text();
}

QString CAboutDlg::CompanyLine() const {
    return company_->text();
}

} // namespace vok
