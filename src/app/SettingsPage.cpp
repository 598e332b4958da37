/*
 * Lays out the settings page at fixed pixel positions: picture, trackbar, scale digits, two lists
 * and the hint. robotControls_ collects what is shown or hidden together. SetItems clamps incoming
 * values and writes them into the shared RobotPageValues, while signal connections keep that
 * mirror in step with user edits. One event filter on the page and all its children catches every
 * key press for router_. paintEvent only adds a sunken frame.
 */
#include "app/SettingsPage.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSlider>
#include <qdrawutil.h>

#include "render/CanvasFonts.h"
#include "robot/RobotProtocol.h"
#include "widgets/Pictures.h"

namespace vok {

namespace {

constexpr const char* kTitle = "直進性の設定";
constexpr const char* kAdjustLeft = "左方向へ調整";
constexpr const char* kAdjustRight = "右方向へ調整";
constexpr const char* kBatteryLabel = "電池種類";
constexpr const char* kMotorLabel = "モータ種類";
constexpr const char* kBatteryItems[] = {"乾電池", "充電池"};
constexpr const char* kMotorItems[] = {"モータA", "モータB", "モータC"};
constexpr const char* kMiddleMark = "｜";
constexpr const char* kHint = "調整後、「通信」→「転送」を行ってください。\n"
                              "または「転送アイコン」で転送を行ってください。\n"
                              "転送後はテヌカを再起動してください。";

// The trackbar's scale: "6" to "0" left of the middle, "1" to "6" right of it.
struct ScaleLabel {
    const char* text;
    int x;
};
// Left edges of the 40-pixel cells, mostly 39 pixels apart. The "0" cell starts at 354, next to
// the middle mark centred on x 360. There are 13 entries, read left to right.
constexpr ScaleLabel kScale[] = {{"6", 118}, {"5", 157}, {"4", 196}, {"3", 235}, {"2", 274},
                                 {"1", 313}, {"0", 354}, {"1", 393}, {"2", 432}, {"3", 471},
                                 {"4", 510}, {"5", 549}, {"6", 588}};
constexpr int kScaleY = 62;
constexpr int kScaleSize = 40;
// Cell height in pixels (ascent plus descent); PageFont turns it into a pixel size for the chosen
// face.
constexpr int kPageFontCellHeight = 20;

// The page's own font: the fixed-pitch gothic, 20 pixels high.
QFont PageFont() {
    QFont font;
    // The families are set before the size, because PixelSizeForCellHeight measures this font. The
    // Monospace hint steers Qt's fallback toward a fixed-pitch face if none of the families is
    // present.
    font.setFamilies(render::CanvasFont(FontKind::Label).families());
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(render::PixelSizeForCellHeight(font, kPageFontCellHeight));
    return font;
}

QLabel* MakeStatic(QWidget* parent, const char* text, const QRect& place) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // Callers may pass an empty QRect and size the label afterwards, as the middle mark does with
    // adjustSize.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    // The scale's digits overlap the trackbar and the lists' captions their
    // lists: a text must never take the click meant for the control below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QComboBox* MakeList(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Items keep the order given, so a list index equals the item's position. SetItems and the
    // RobotPageValues mirror rely on those indices.
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
    list->setCurrentIndex(0);
    return list;
}

} // namespace

CDlgSetting::CDlgSetting(RobotPageValues& values, QWidget* parent)
    : QWidget(parent), values_(values) {
    // With auto-fill on, the white Window colour is painted behind the picture and the labels.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    const QFont pageFont = PageFont();

    // The picture first, so that the lists and the hint lie on top of it.
    EnsurePictures();
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setPixmap(QPixmap(QStringLiteral(":/bmp/266")));
    // Same x and width as the trackbar placed just above it.
    picture_->setGeometry(108, 100, 500, 423);

    trackbar_ = new QSlider(Qt::Horizontal, this);
    trackbar_->setObjectName(QStringLiteral("trackbar"));
    trackbar_->setRange(TRIM_MIN, TRIM_MAX);
    trackbar_->setTickPosition(QSlider::TicksBelow);
    trackbar_->setTickInterval(1);
    trackbar_->setSingleStep(1);
    // A page step of 1 makes a click on the groove move the handle by one position.
    trackbar_->setPageStep(1);
    trackbar_->setValue(0);
    trackbar_->setGeometry(108, 80, 500, 40);

    auto* middle = MakeStatic(this, kMiddleMark, QRect());
    middle->adjustSize();
    // After adjustSize the mark is centred on x 360 using its natural width. It sits at y 120,
    // where the trackbar's 40-pixel height ends.
    middle->move(360 - middle->width() / 2, 120);
    robotControls_.push_back(middle);

    for (const ScaleLabel& s : kScale)
        robotControls_.push_back(
            MakeStatic(this, s.text, QRect(s.x, kScaleY, kScaleSize, kScaleSize)));

    QLabel* title = MakeStatic(this, kTitle, QRect(108, 10, 500, 40));
    QLabel* left = MakeStatic(this, kAdjustLeft, QRect(0, 40, 200, 40));
    QLabel* right = MakeStatic(this, kAdjustRight, QRect(516, 40, 200, 40));
    for (QLabel* label : {title, left, right}) {
        // Only the title and the two direction captions get the page font; the other texts keep
        // the default font.
        label->setFont(pageFont);
        robotControls_.push_back(label);
    }

    battery_ = MakeList(this, "battery", {kBatteryItems[0], kBatteryItems[1]});
    motor_ = MakeList(this, "motor", {kMotorItems[0], kMotorItems[1], kMotorItems[2]});
    // Both lists and their captions share one size, wide enough for the
    // longer items of the two, so that "モータA" shows whole.
    const QSize listSize = battery_->sizeHint().expandedTo(motor_->sizeHint());
    battery_->setGeometry(QRect(QPoint(318, 360), listSize));
    motor_->setGeometry(QRect(QPoint(318, 440), listSize));
    // Each caption sits 20 pixels above its list (340 over 360, 420 over 440), at the lists'
    // common size.
    robotControls_.push_back(MakeStatic(this, kBatteryLabel, QRect(QPoint(318, 340), listSize)));
    robotControls_.push_back(MakeStatic(this, kMotorLabel, QRect(QPoint(318, 420), listSize)));
    // The lists and the trackbar are part of robotControls_, so showing or hiding the robot
    // controls covers them too. The picture and the hint are never added.
    robotControls_.push_back(battery_);
    robotControls_.push_back(motor_);
    robotControls_.push_back(trackbar_);

    hint_ = MakeStatic(this, kHint, QRect(140, 490, 480, 60));
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setFont(pageFont);

    // User edits reach RobotPageValues through these connections; SetItems writes the mirror
    // directly.
    connect(trackbar_, &QSlider::valueChanged, this, [this](int p) { values_.trimPosition = p; });
    connect(battery_, &QComboBox::currentIndexChanged, this,
            [this](int item) { values_.batteryItem = item; });
    connect(motor_, &QComboBox::currentIndexChanged, this,
            [this](int item) { values_.motorItem = item; });

    installEventFilter(this);
    // findChildren is recursive, so every widget made above, down to the lists' inner widgets,
    // gets this filter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // No robot is connected when the page is made.
    HideRobotControls();
}

CDlgSetting::~CDlgSetting() = default;

void CDlgSetting::SetRobotControlsVisible(bool visible) {
    for (QWidget* control : robotControls_)
        control->setVisible(visible);
}

void CDlgSetting::ShowRobotControls() {
    SetRobotControlsVisible(true);
}

void CDlgSetting::HideRobotControls() {
    SetRobotControlsVisible(false);
    // The reset also writes zeros into RobotPageValues, so the worker no longer sees the last
    // robot's values.
    SetItems(0, 0, 0);
}

void CDlgSetting::SetItems(int trimPosition, int batteryItem, int motorItem) {
    // An out-of-range index becomes 0. For example, batteryItem 5 against 2 entries selects item
    // 0, and a trim of 9 outside TRIM_MIN..TRIM_MAX puts the trackbar at 0.
    battery_->setCurrentIndex(batteryItem >= 0 && batteryItem < battery_->count() ? batteryItem
                                                                                  : 0);
    motor_->setCurrentIndex(motorItem >= 0 && motorItem < motor_->count() ? motorItem : 0);
    // setValue and setCurrentIndex emit no change signal when the value stays the same, so the
    // connections alone would leave the mirror untouched.
    trackbar_->setValue(trimPosition >= TRIM_MIN && trimPosition <= TRIM_MAX ? trimPosition : 0);
    // Set even when a widget did not change, so the mirror always matches.
    values_.trimPosition = trackbar_->value();
    values_.batteryItem = battery_->currentIndex();
    values_.motorItem = motor_->currentIndex();
}

void CDlgSetting::ShowValueControls() {
    // Only the two lists and the trackbar are shown here. The scale, the mark and the captions
    // still depend on ShowRobotControls.
    battery_->show();
    motor_->show();
    trackbar_->show();
}

void CDlgSetting::ApplyRobotValues(std::uint8_t firstTrim, std::uint8_t secondTrim,
                                   std::uint8_t batteryType, std::uint8_t motorType) {
    // The protocol helpers turn the robot's bytes into page positions. Whatever they return still
    // passes through SetItems' range checks.
    SetItems(PositionFromTrimBytes(firstTrim, secondTrim), BatteryItemFromType(batteryType),
             MotorItemFromType(motorType));
    ShowValueControls();
}

void CDlgSetting::ShowRobotValues(int trimPosition, int batteryItem, int motorItem) {
    SetItems(trimPosition, batteryItem, motorItem);
    ShowValueControls();
}

RobotMessage CDlgSetting::BuildUserSettings() const {
    // This reads the widgets, not the mirror, and turns the list indices back into the robot's
    // type codes.
    return MakeUserSettingsBlock(trackbar_->value(), BatteryTypeFromItem(battery_->currentIndex()),
                                 MotorTypeFromItem(motor_->currentIndex()));
}

int CDlgSetting::TrimPosition() const {
    return trackbar_->value();
}

int CDlgSetting::BatteryItem() const {
    return battery_->currentIndex();
}

int CDlgSetting::MotorItem() const {
    return motor_->currentIndex();
}

bool CDlgSetting::RobotControlsShown() const {
    for (const QWidget* control : robotControls_) {
        // isHidden reflects each control's own hide state, so the answer holds even while the page
        // itself is off screen.
        if (control->isHidden())
            return false;
    }
    return true;
}

bool CDlgSetting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (router_)
            router_(static_cast<const QKeyEvent&>(*event));
        // The key is swallowed even when no router is set.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CDlgSetting::paintEvent(QPaintEvent*) {
    // The page sits sunk into the work area.
    QPainter painter(this);
    // Sunken panel with a 2-pixel line; the white fill comes from the auto-filled palette.
    qDrawShadePanel(&painter, rect(), palette(), true, 2);
}

} // namespace vok
