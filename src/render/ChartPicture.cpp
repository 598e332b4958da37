/*
 * Renders a chart to PNG or SVG bytes without the caller touching Qt. RenderChartPicture picks the
 * rectangle, either the full sheet or the chart's extent, and hands it to RenderPng or RenderSvg.
 * The sheet view is painted with its grid; the plain chart is painted on white at the rectangle's
 * top-left. A PictureSession must be alive while rendering. It starts an offscreen QGuiApplication
 * when none exists and passes on only critical and fatal messages until it ends.
 */
#include "render/ChartPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/FlowObjectManager.h"
#include "model/GridSheet.h"
#include "render/ChartView.h"
#include "render/PngWriter.h"
#include "render/QtCanvas.h"

namespace vok {


namespace {

// Compares the suffix byte by byte without case, so "A.PNG" matches ".png".
bool EndsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    if (text.size() < s.size())
        return false;
    return std::equal(s.begin(), s.end(), text.end() - static_cast<std::ptrdiff_t>(s.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

std::string ToBytes(const QByteArray& data) {
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

QRect PictureRect(const CFlowObjectManager& chart, PictureView view) {
    if (view == PictureView::Whole)
        return render::WholePictureRect(chart);
    return QRect(0, 0, SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT);
}

std::string RenderPng(const CFlowObjectManager& chart, PictureView view, const QRect& rect) {
    // One image, painted once and encoded from where it lies: a sheet's
    // picture is 20 MB of pixels, and no copy of it is made.
    QImage image(rect.size(), QImage::Format_RGB32);
    // An image too large to allocate is null, and the empty result then signals failure.
    if (image.isNull())
        return {};
    {
        // The painter lives in its own scope so it has ended before the image is encoded.
        QPainter painter(&image);
        if (view == PictureView::Sheet) {
            render::PaintSheet(painter, chart);
        } else {
            // Only the sheet view paints its own background; the plain chart is drawn on white,
            // with the rectangle's top-left as its origin.
            painter.fillRect(image.rect(), Qt::white);
            render::PaintPlainChart(painter, chart, rect.topLeft());
        }
    }
    return render::EncodePng(image);
}

std::string RenderSvg(const CFlowObjectManager& chart, PictureView view, const QRect& rect) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(rect.size());
    // Size and view box both match the rectangle, so coordinates in the file are sheet units.
    svg.setViewBox(QRect(QPoint(0, 0), rect.size()));
    svg.setResolution(96);
    {
        QPainter painter;
        if (!painter.begin(&svg))
            return {};
        if (view == PictureView::Sheet) {
            // Drawn as lines rather than as the screen's grid picture, so the
            // file stays a drawing.
            render::QtCanvas canvas(painter);
            DrawGridSheet(canvas);
            chart.Draw(canvas, true, false, false);
        } else {
            painter.fillRect(QRect(QPoint(0, 0), rect.size()), Qt::white);
            render::PaintPlainChart(painter, chart, rect.topLeft());
        }
        // Ending the painter finishes the SVG output into the buffer before its bytes are taken.
        painter.end();
    }
    return ToBytes(data);
}

} // namespace

bool PictureFormatFor(const std::string& path, PictureFormat& format) {
    if (EndsWith(path, ".png")) {
        format = PictureFormat::Png;
        return true;
    }
    if (EndsWith(path, ".svg")) {
        format = PictureFormat::Svg;
        return true;
    }
    return false;
}

struct PictureSession::Application {
    // QGuiApplication keeps references to argc and argv, so they live beside it; the arguments
    // select the offscreen platform.
    int argc = 3;
    char name[8] = "vok";
    char option[16] = "-platform";
    char platform[16] = "offscreen";
    char* argv[4] = {name, option, platform, nullptr};
    QGuiApplication app{argc, argv};
};

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's notes about the environment (no runtime directory, no display) mean
// nothing to someone who asked for a picture; real errors still pass.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

PictureSession::PictureSession() {
    // When the process already has an application, nothing is started and the handler is left
    // alone, so the destructor does nothing either.
    if (QCoreApplication::instance())
        return;
    previousHandler = qInstallMessageHandler(QuietHandler);
    application_ = std::make_unique<Application>();
}

PictureSession::~PictureSession() {
    if (!application_)
        return;
    // The application ends before the earlier handler returns, so its shutdown notes are still
    // filtered.
    application_.reset();
    qInstallMessageHandler(previousHandler);
}

std::string RenderChartPicture(const CFlowObjectManager& chart, PictureView view,
                               PictureFormat format) {
    const QRect rect = PictureRect(chart, view);
    // Any format other than Png is rendered as SVG.
    return format == PictureFormat::Png ? RenderPng(chart, view, rect)
                                        : RenderSvg(chart, view, rect);
}

} // namespace vok
