// Qt's file dialog with its date column written in the default locale
// (Japanese in the editor), not in the desktop session's language.

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "widgets/FileDialogDates.h"

namespace vok {

class FileDialogDatesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }

    void dateColumnIsWrittenInJapanese() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("chart.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QDateTime changed(QDate(2026, 12, 16), QTime(9, 5));
        QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
        file.close();

        QFileDialog dialog(nullptr, QStringLiteral("開く"), folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ShowDatesInDefaultLocale(dialog);
        QAbstractProxyModel* proxy = dialog.proxyModel();
        QVERIFY(proxy);
        auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        QVERIFY(files);

        const QModelIndex date = proxy->mapFromSource(files->index(path, 3));
        const QString expected =
            QLocale(QLocale::Japanese, QLocale::Japan).toString(changed, QLocale::ShortFormat);
        QTRY_COMPARE(proxy->data(date, Qt::DisplayRole).toString(), expected);
        // Digits, slashes and a colon: no month or day written in letters.
        QVERIFY(!expected.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
        // The other columns are the file system's own.
        QCOMPARE(proxy->data(date.siblingAtColumn(0), Qt::DisplayRole).toString(),
                 QStringLiteral("chart.xml"));
    }
};

} // namespace vok

QTEST_MAIN(vok::FileDialogDatesTest)
#include "file_dialog_dates_test.moc"
