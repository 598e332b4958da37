// Qt's own dialogs in Japanese once the editor has loaded Qt's translation:
// the question box's buttons, the open and save dialogs (titles, labels,
// buttons, the overwrite question), the print dialog, the edit boxes'
// right-click menus and the texts that Qt's translation lacks; and Qt as it
// was when the translation is missing.

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/QtPrompts.h"
#include "app/QtTranslation.h"

using namespace vok;

namespace {

// Looks for the next visible modal dialog of the kind every few
// milliseconds and acts on it once.
template <class Kind = QDialog> void WhenModal(std::function<void(QWidget*)> act) {
    // Unlike the single-shot version in prompts_test, this one polls every 5 milliseconds until a
    // visible modal of the requested kind exists, then stops and deletes its timer. Waiting for
    // the kind lets the overwrite test wait for the question box while the file dialog is still
    // the active modal.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // qobject_cast of a null widget gives null, so having no modal at all just means polling
        // again.
        if (!qobject_cast<Kind*>(modal) || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Gathers the texts of the buttons in every button box of the dialog, each box in its own button
// order.
QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
    return texts;
}

// A missing label yields "<no name>", so a failed comparison names the label that was not found.
QString LabelText(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The caller owns the menu that createStandardContextMenu returns, so it is deleted here once
// read. Any shortcut text after a tab is cut off each entry.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    delete menu;
    return texts;
}

// Opens the yes/no question, records its button texts and answers No so the call returns.
QStringList QuestionButtons() {
    QtPrompts prompts("テヌカ制御エディタ");
    QStringList buttons;
    WhenModal([&](QWidget* modal) {
        buttons = ButtonTexts(modal);
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click();
    });
    prompts.AskYesNo("未保存のデータがあります。終了しますか。");
    return buttons;
}

} // namespace

// Slots run in declaration order. The first one needs Qt untranslated, and every slot after the
// second relies on the translation the second one installs.
class QtJapaneseTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first, before the translation is installed for the others.
    void missingTranslationLeavesQtAsItWas() {
        // The empty temporary folder holds no translation. Installing from it must fail, leaving
        // the English button texts and the default locale unchanged.
        QTemporaryDir empty;
        const QLocale before;
        QVERIFY(!InstallQtJapanese(*qApp, empty.path()));
        QCOMPARE(QuestionButtons(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
        QCOMPARE(QLocale(), before);
    }

    // The message names the package when Qt's Japanese file is absent. Installing from Qt's own
    // folder must then succeed.
    void translationIsFoundInQtsFolder() {
        QVERIFY2(QFile::exists(QtTranslationsFolder() + QStringLiteral("/qtbase_ja.qm")),
                 "qt6-translations-l10n is not installed");
        QVERIFY(InstallQtJapanese(*qApp));
    }

    void questionBoxAnswersInJapanese() {
        QCOMPARE(QuestionButtons(),
                 (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
    }

    // The open and save dialogs differ only in their title and their accept button.
    void fileDialogsSpeakJapanese_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("accept");
        QTest::newRow("open") << false << QStringLiteral("開く") << QStringLiteral("開く(&O)");
        QTest::newRow("save") << true << QStringLiteral("名前を付けて保存")
                              << QStringLiteral("保存(&S)");
    }
    void fileDialogsSpeakJapanese() {
        QFETCH(bool, save);
        QFETCH(QString, title);
        QFETCH(QString, accept);
        QtPrompts prompts("テヌカ制御エディタ");
        QString shownTitle, lookIn, fileName, fileType;
        QStringList buttons;
        // The dialog's labels are looked up by object name, and the dialog is rejected once they
        // are read.
        WhenModal([&](QWidget* modal) {
            shownTitle = modal->windowTitle();
            lookIn = LabelText(modal, "lookInLabel");
            fileName = LabelText(modal, "fileNameLabel");
            fileType = LabelText(modal, "fileTypeLabel");
            buttons = ButtonTexts(modal);
            qobject_cast<QDialog*>(modal)->reject();
        });
        const FileDialogSpec dialog{"xml", "", "フローチャート ファイル (*.xml)|*.xml||"};
        // Both dialogs are rejected, so either call must return no value.
        QVERIFY(!(save ? prompts.ChooseSaveFile(dialog) : prompts.ChooseOpenFile(dialog)));
        QCOMPARE(shownTitle, title);
        QCOMPARE(lookIn, QStringLiteral("アドレス:"));
        QCOMPARE(fileName, QStringLiteral("ファイル名(&N):"));
        QCOMPARE(fileType, QStringLiteral("ファイルの種類:"));
        QCOMPARE(buttons, (QStringList{accept, QStringLiteral("キャンセル")}));
        // The types and dates in the dialog's list.
        QTemporaryDir folder;
        // The Japanese texts Qt's translation lacks are also checked: the folder type name, the
        // XML type's description and the short date format. The last of these shows that the
        // locale changed along with the translation.
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(folder.path())),
                 QStringLiteral("フォルダー"));
        QCOMPARE(QMimeDatabase().mimeTypeForName(QStringLiteral("application/xml")).comment(),
                 QStringLiteral("XML ドキュメント"));
        QCOMPARE(QLocale().toString(QDate(2024, 1, 2), QLocale::ShortFormat),
                 QStringLiteral("2024/01/02"));
    }

    // An existing chart.xml is selected in the save dialog and accepted. The dialog must then ask
    // in Japanese whether to replace it, and the question box must have Japanese yes and no
    // buttons.
    void savingOverAFileAsksInJapanese() {
        QTemporaryDir folder;
        const QString existing = folder.filePath(QStringLiteral("chart.xml"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QtPrompts prompts("テヌカ制御エディタ");
        QString question;
        QStringList buttons;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->selectFile(existing);
            // The pupil presses Enter in the name box: the dialog asks first.
            WhenModal<QMessageBox>([&, dialog](QWidget* box) {
                auto* asked = qobject_cast<QMessageBox*>(box);
                question = asked->text();
                buttons = ButtonTexts(asked);
                asked->button(QMessageBox::No)->click();
                dialog->reject();
            });
            // accept is queued rather than called, because the overwrite question blocks in its
            // own loop. Queuing lets this handler return first while the nested poll waits for the
            // question box.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        QVERIFY(!prompts.ChooseSaveFile(
            FileDialogSpec{"xml", "", "フローチャート ファイル (*.xml)|*.xml||"}));
        QCOMPARE(question, QStringLiteral("chart.xml は既に存在します。\n置き換えますか?"));
        QCOMPARE(buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
    }

    // The print dialog is run directly with exec. The duplex group is found by its object name,
    // and the dialog is rejected once read.
    void printDialogSpeaksJapanese() {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        QString title;
        QStringList buttons;
        QString duplex;
        WhenModal([&](QWidget* modal) {
            title = modal->windowTitle();
            buttons = ButtonTexts(modal);
            if (auto* group = modal->findChild<QGroupBox*>(QStringLiteral("duplex")))
                duplex = group->title();
            qobject_cast<QDialog*>(modal)->reject();
        });
        dialog.exec();
        QCOMPARE(title, QStringLiteral("印刷"));
        QCOMPARE(buttons, (QStringList{QStringLiteral("印刷(&P)"), QStringLiteral("キャンセル"),
                                       QStringLiteral("オプション(&O) >>")}));
        QCOMPARE(duplex, QStringLiteral("両面印刷"));
    }

    // The right-click menus of the report page's fields and comment and of
    // the message area.
    void editBoxesRightClickMenusSpeakJapanese() {
        // Editable boxes must offer all seven entries in this order. The read-only text with a
        // selection offers only copy and select-all.
        const QStringList editable{QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"),
                                   QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
                                   QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
                                   QStringLiteral("すべてを選択")};
        QLineEdit field(QStringLiteral("さくら小学校"));
        QCOMPARE(MenuTexts(field.createStandardContextMenu()), editable);
        QPlainTextEdit comment(QStringLiteral("コメント"));
        QCOMPARE(MenuTexts(comment.createStandardContextMenu()), editable);
        // A read-only QTextEdit holding a selection shows the reduced menu expected for the
        // message area.
        QTextEdit messages(QStringLiteral("起動しました"));
        messages.setReadOnly(true);
        messages.selectAll();
        QCOMPARE(MenuTexts(messages.createStandardContextMenu()),
                 (QStringList{QStringLiteral("コピー(&C)"), QStringLiteral("すべてを選択")}));
    }
};

QTEST_MAIN(QtJapaneseTest)
#include "qt_japanese_test.moc"
