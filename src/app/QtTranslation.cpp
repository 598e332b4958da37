#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <iterator>

#include "app/ShellTexts.h"

namespace vok {

namespace {

// Qt's Japanese, with the texts of the dialogs that it lacks.
class JapaneseTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        const QString found = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!found.isEmpty() || !context || !sourceText)
            return found;
        for (const texts::QtText& text : texts::kQtTextsMissingInJapanese) {
            if (std::strcmp(text.context, context) == 0 &&
                std::strcmp(text.source, sourceText) == 0)
                return QString::fromUtf8(text.japanese);
        }
        return {};
    }
};

} // namespace

QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstallQtJapanese(QCoreApplication& application, const QString& folder) {
    auto* translator = new JapaneseTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Numbers, dates and file types in Qt's dialogs (the file dialog's
    // columns) follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    return true;
}

} // namespace vok
