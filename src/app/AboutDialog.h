#pragma once
// The about box: the product's name, its build (the version compiled in) and
// its maker.

#include <QDialog>

class QLabel;

namespace vok {

// The program's version, from the project's version at build time.
const char* ProgramVersion();

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QString ProductLine() const;
    QString BuildLine() const;
    QString CompanyLine() const;

private:
    QLabel* product_ = nullptr;
    QLabel* build_ = nullptr;
    QLabel* company_ = nullptr;
};

} // namespace vok
