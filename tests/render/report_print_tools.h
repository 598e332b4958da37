#pragma once
// What poppler's tools make of a printed report: its text and its page as a
// picture. Shared by the tests of the page layout, the report page and
// vok-cli print.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vok::testing {

// Runs a tool; false when it could not run or failed. Its standard output
// goes to output when given.
inline bool RunTool(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// The page's text, each line as the page lays it out.
inline QString PdfText(const QString& pdf) {
    QString text;
    RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
            &text);
    return text;
}

// The text lines with the spaces at their ends cut off. pdftotext gives the
// full-width space "　" as ordinary spaces (one or more): compare lines that
// hold one with QString::simplified() on both sides.
inline QStringList PdfLines(const QString& pdf) {
    QStringList lines = PdfText(pdf).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    return lines;
}

// "Page size:" and the other lines pdfinfo gives.
inline QString PdfInfo(const QString& pdf) {
    QString info;
    RunTool(QStringLiteral("pdfinfo"), {pdf}, &info);
    return info;
}

// The first page rendered at dpi, in RGB; a null image when that failed.
inline QImage PdfPicture(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString prefix = dir.filePath(QStringLiteral("page"));
    if (!RunTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                  QStringLiteral("-singlefile"), pdf, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Whether a pixel counts as ink (text or chart) on the white page.
inline bool IsInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

} // namespace vok::testing
