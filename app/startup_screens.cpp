/*
 * Builds the two widgets shown before the app shell exists, one for progress and one for failure.
 * Each constructor stacks its items in a column, hands the column to frame(), which puts it in a
 * scroll area, and ends with retranslate(), which fills in the translated texts. The same
 * retranslate() runs again on a language change, so texts that do not depend on the language are
 * set elsewhere. Colours come from the constants here and not from AppTheme.
 */
#include "startup_screens.h"

#include "l10n/app_localizations.h"
#include "startup.h"
#include "wids/busy_indicator.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <optional>

namespace detail_startup_screens {

// The start-up frame's own colours, from its green seed.
const QColor kPrimary(0x23, 0x7a, 0x57);
const QColor kError(0xba, 0x1a, 0x1a);
const QColor kSurface(0xf6, 0xfb, 0xf4);
const QColor kOnSurface(0x17, 0x1d, 0x19);
const QColor kOnSurfaceVariant(0x40, 0x49, 0x43);
const QColor kOutline(0x70, 0x79, 0x72);
constexpr int kMaxWidth = 440;

// setColor without a colour group sets the active, inactive and disabled groups alike, so a
// disabled widget looks no different here.
QPalette barePalette() {
    QPalette palette;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, kSurface);
    for (auto role : {QPalette::WindowText, QPalette::Text}) palette.setColor(role, kOnSurface);
    palette.setColor(QPalette::ButtonText, kPrimary);
    palette.setColor(QPalette::Highlight, kPrimary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// Lays `page` out as the start-up frame: `column` centred in a scrollable area.
void frame(QWidget* page, QWidget* column) {
    // Ownership ends up with `page`: its layout holds the scroll area, which owns `content`, and
    // the layouts inside make `column` a child of `content`. Call it once per page, as it installs
    // the page's layout.
    page->setPalette(barePalette());
    // A child widget does not paint its palette's Window colour by itself; without this the parent
    // would show through.
    page->setAutoFillBackground(true);
    column->setMaximumWidth(kMaxWidth);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(24, 24, 24, 24);
    // The stretches above and below centre the column while there is room. When the column is
    // taller than the view they shrink to nothing and the area scrolls.
    rows->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The weight of 100 against 1 and 1 gives the column nearly all the width until it reaches its
    // maximum. With `content` 800 wide, the margins leave 752, the column takes 440, and each side
    // gets 156.
    row->addWidget(column, 100);
    row->addStretch(1);
    rows->addLayout(row);
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // `content` must follow the size of the view; otherwise it would keep its own size and the
    // stretches would have nothing to share out.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QLabel* centredLabel(int pixelSize, bool bold, const QColor& color) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Error details go through this label too: as plain text, any "<" in them is shown and not
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// An SVG image at `size` logical pixels; with a colour, a symbol drawn in that colour.
QPixmap rendered(const QString& resource, int size, qreal ratio, const std::optional<QColor>& color = std::nullopt) {
    // The pixmap is sized in device pixels and then told its ratio, so the painter works in
    // logical ones: size 56 at ratio 1.5 gives 84 x 84 pixels, still painted as 0 to 56.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents; the tinting below also relies on the untouched pixels
    // having zero alpha.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(resource).render(&painter, QRectF(0, 0, size, size));
    if (color) {
        // SourceIn multiplies the fill by the alpha already drawn, so the symbol must be rendered
        // first. Smoothed edges keep their partial alpha.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, size, size), *color);
    }
    return pixmap;
}

}  // namespace detail_startup_screens

StartupProgress::StartupProgress(QWidget* parent) : QWidget(parent) {
    using namespace detail_startup_screens;
    setObjectName(QStringLiteral("startupProgress"));
    auto* column = new QWidget;
    auto* items = new QVBoxLayout(column);
    items->setSpacing(16);
    auto* logo = new QLabel;
    logo->setPixmap(rendered(QStringLiteral(":/assets/icon/201_ivra_logo.svg"), 56, devicePixelRatioF()));
    logo->setAccessibleName(QStringLiteral("IVRA"));
    items->addWidget(logo, 0, Qt::AlignHCenter);
    items->addWidget(new BusyIndicator, 0, Qt::AlignHCenter);
    title_ = centredLabel(22, false, kOnSurface);
    title_->setObjectName(QStringLiteral("startupTitle"));
    items->addWidget(title_);
    // Stays empty until the first setStage().
    code_ = centredLabel(12, false, kOnSurfaceVariant);
    code_->setObjectName(QStringLiteral("startupSupportCode"));
    code_->setLayoutDirection(Qt::LeftToRight);  // a code reads left to right in every language
    items->addWidget(code_);
    frame(this, column);
    // Must come after title_ is created, since it writes to it.
    retranslate();
}

// Shows the code and not the raw name: "firebase" becomes "STARTUP-FIREBASE". retranslate() leaves
// it alone, so it survives a language change.
void StartupProgress::setStage(const QString& stage) { code_->setText(startupSupportCode(stage)); }

// Qt sends LanguageChange when a translator is installed or removed. The base class still gets the
// event, whatever its type.
void StartupProgress::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void StartupProgress::retranslate() { title_->setText(tr("Starting IVRA…")); }

// The diagnostic is put together once, before any widget exists, and neither the stage nor the
// error is kept. The label and the clipboard therefore hold the same text.
StartupFailure::StartupFailure(const QString& stage, std::exception_ptr error, QWidget* parent)
    : QWidget(parent), diagnostic_(startupSupportCode(stage) + QLatin1Char('\n') + startupErrorDetails(error)) {
    using namespace detail_startup_screens;
    setObjectName(QStringLiteral("startupFailure"));
    auto* column = new QWidget;
    auto* items = new QVBoxLayout(column);
    items->setSpacing(14);
    auto* icon = new QLabel;
    icon->setPixmap(rendered(QStringLiteral(":/icons/startup/error.svg"), 60, devicePixelRatioF(), kError));
    items->addWidget(icon, 0, Qt::AlignHCenter);
    title_ = centredLabel(24, true, kOnSurface);
    title_->setObjectName(QStringLiteral("startupFailureTitle"));
    items->addWidget(title_);
    // Said in Persian as well, whatever language the app was about to use.
    persianTitle_ = centredLabel(18, false, kOnSurface);
    persianTitle_->setLayoutDirection(Qt::RightToLeft);
    persianTitle_->setText(QStringLiteral("برنامه ایورا راه‌اندازی نشد"));
    items->addWidget(persianTitle_);
    auto* details = centredLabel(12, false, kOnSurfaceVariant);
    details->setObjectName(QStringLiteral("startupDiagnostic"));
    // Keeps the code and the details in left-to-right order when the interface runs right to left.
    details->setLayoutDirection(Qt::LeftToRight);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    details->setText(diagnostic_);
    items->addWidget(details);
    hint_ = centredLabel(14, false, kOnSurface);
    items->addWidget(hint_);
    copy_ = new QPushButton;
    copy_->setObjectName(QStringLiteral("copyDiagnosticDetails"));
    copy_->setIcon(QIcon(rendered(QStringLiteral(":/icons/startup/content_copy.svg"), 18, devicePixelRatioF(), kPrimary)));
    copy_->setCursor(Qt::PointingHandCursor);
    // The hover colour is kPrimary written in decimal (0x23, 0x7a, 0x57 is 35, 122, 87) at alpha
    // 20 of 255, about 8%. It does not follow a change of the constant.
    copy_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 12px 16px;"
                                        " color: %2; font-weight: 600; background: transparent; }"
                                        "QPushButton:hover { background: rgba(35, 122, 87, 20); }")
                             .arg(kOutline.name(), kPrimary.name()));
    connect(copy_, &QPushButton::clicked, this, &StartupFailure::copyDiagnostic);
    items->addWidget(copy_, 0, Qt::AlignHCenter);
    frame(this, column);
    // Needs all four members it writes to, so it stays after their creation.
    retranslate();
}

void StartupFailure::copyDiagnostic() { QGuiApplication::clipboard()->setText(diagnostic_); }

void StartupFailure::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void StartupFailure::retranslate() {
    title_->setText(tr("IVRA could not start"));
    // With Persian as the app's language the translated title already serves the reader, so the
    // fixed Persian line is hidden. It is decided again at each language change.
    persianTitle_->setVisible(l10n().localeName() != QLatin1String("fa"));
    hint_->setText(tr("Force-close and reopen the app. If this screen returns, send a screenshot to support."));
    copy_->setText(tr("Copy diagnostic details"));
}
