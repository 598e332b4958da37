// The pupil's dialogs: filters in Qt's form, message boxes with their caption
// and icon, questions answered both ways, and the file dialogs.

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/QtPrompts.h"

using namespace vok;

namespace {
// Acts on the next modal dialog once it is up.
template <class F> void WhenModal(F&& act) {
    // The zero-delay timer runs only once control reaches an event loop, which is the modal
    // dialog's own loop once the prompt call below blocks. QTRY_VERIFY then waits until Qt reports
    // an active modal widget. The lambda holds its own copy of act.
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}
} // namespace

class PromptsTest : public QObject {
    Q_OBJECT

private slots:
    // Filters use the pipe-separated form: description, patterns, and a closing double pipe.
    // Semicolons between patterns become spaces. The patterns are appended in brackets when the
    // description does not already show them, as in "Charts|*.xml;*.vkx" becoming "Charts (*.xml
    // *.vkx)". An empty filter gives an empty list.
    void filtersInQtsForm_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("chart") << QStringLiteral("フローチャート ファイル (*.xml)|*.xml||")
                               << QStringList{QStringLiteral("フローチャート ファイル (*.xml)")};
        QTest::newRow("machine code")
            << QStringLiteral("機械語データ ファイル (*.bin)|*.bin||")
            << QStringList{QStringLiteral("機械語データ ファイル (*.bin)")};
        QTest::newRow("two, patterns added")
            << QStringLiteral("Charts|*.xml;*.vkx|All|*.*||")
            << QStringList{QStringLiteral("Charts (*.xml *.vkx)"), QStringLiteral("All (*.*)")};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void filtersInQtsForm() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtNameFilters(filter.toStdString()), expected);
    }

    // The look lambda records the box's caption, text, icon and buttons, then accepts the box so
    // the prompt call returns. It serves both boxes.
    void messageBoxShowsTextCaptionAndIcon() {
        QtPrompts prompts("テヌカ制御エディタ");
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        auto look = [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->accept();
        };
        WhenModal(look);
        // With no caption given, the caption comes from the string passed to the QtPrompts
        // constructor. The box offers Ok alone.
        prompts.MessageBox("ファイルサイズエラー", MessageIcon::Warning);
        QCOMPARE(caption, QStringLiteral("テヌカ制御エディタ"));
        QCOMPARE(text, QStringLiteral("ファイルサイズエラー"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        WhenModal(look);
        // The given caption replaces the default one unchanged, trailing full-width spaces
        // included.
        prompts.MessageBoxCaptioned("テヌカ制御エディタ　　", "ヘルプファイルが見つかりません",
                                    MessageIcon::None);
        QCOMPARE(caption, QStringLiteral("テヌカ制御エディタ　　"));
        QCOMPARE(icon, QMessageBox::NoIcon);
    }

    // WhenModal must be set up before each AskYesNo call, because that call blocks until the box
    // is answered. Both answers must come back as the matching bool, and the icon must be Warning
    // either time.
    void questionIsAnsweredBothWays() {
        QtPrompts prompts("テヌカ制御エディタ");
        for (const bool yes : {true, false}) {
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            // yes is captured by value so each pass clicks its own button.
            WhenModal([&, yes](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                icon = box->icon();
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            QCOMPARE(prompts.AskYesNo("未保存のデータがあります。終了しますか。"), yes);
            QCOMPARE(icon, QMessageBox::Warning);
        }
    }

    // The machine-code dialog: its filter, its extension and "*.bin" in its
    // name box.
    void openDialogTakesFilterSuffixAndInitialName() {
        // A real file is created in a temporary folder so that the open dialog, once given it with
        // selectFile, has an existing file to accept.
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("program.bin"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QtPrompts prompts("テヌカ制御エディタ");
        QStringList filters;
        QString suffix;
        QString nameBox;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            mode = dialog->acceptMode();
            // The one line edit of the dialog is its name box.
            const auto edits = dialog->findChildren<QLineEdit*>();
            for (QLineEdit* edit : edits)
                if (edit->isVisibleTo(dialog))
                    nameBox = edit->text();
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();
        });
        // The spec gives the default suffix, the name box's initial text and the filter, in that
        // order as the checks read them.
        const auto path = prompts.ChooseOpenFile(
            FileDialogSpec{"bin", "*.bin", "機械語データ ファイル (*.bin)|*.bin||"});
        QCOMPARE(filters, QStringList{QStringLiteral("機械語データ ファイル (*.bin)")});
        QCOMPARE(suffix, QStringLiteral("bin"));
        QCOMPARE(nameBox, QStringLiteral("*.bin"));
        QCOMPARE(mode, QFileDialog::AcceptOpen);
        QVERIFY(path.has_value());
        QCOMPARE(QString::fromStdString(*path), chosen);
    }

    // Rejecting the save dialog must make ChooseSaveFile return no value. The recorded mode
    // confirms a save dialog was opened.
    void cancelledSaveDialogChoosesNothing() {
        QtPrompts prompts("テヌカ制御エディタ");
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            mode = dialog->acceptMode();
            dialog->reject();
        });
        QVERIFY(!prompts
                     .ChooseSaveFile(
                         FileDialogSpec{"xml", "", "フローチャート ファイル (*.xml)|*.xml||"})
                     .has_value());
        QCOMPARE(mode, QFileDialog::AcceptSave);
    }
};

QTEST_MAIN(PromptsTest)
#include "prompts_test.moc"
