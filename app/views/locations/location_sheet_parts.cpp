/*
 * Builds the shared look of the location sheets from Qt layouts and theme values. A sheet puts its
 * own widgets into the column that the card creates below its drag handle. The header and the
 * divider come back without a parent, so they get an owner when the caller adds them to a layout.
 * The icon and the divider take their colour from the theme once, when they are built. A sheet's
 * height is settled from two sides: the scroll area asks for its content's full height, and the
 * frame options cap it by the window.
 */
#include "views/locations/location_sheet_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/plain_label.h"
#include "wids/sheet_drag_handle.h"
#include "wids/value_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

LocationSheetCard::LocationSheetCard(QWidget* parent) : DialogCard(20, true, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 2, 20, 16);
    outer->setSpacing(0);
    outer->addWidget(new SheetDragHandle(this));
    outer->addSpacing(6);
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    outer->addLayout(column_, 1);
}

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the content's background filling on; without this
    // the content would paint over the card's own surface.
    content->setAutoFillBackground(false);
}

// The width of the vertical scroll bar is added to the content's wish, so the rows still get their
// full width once the height limit makes the bar appear.
QSize FittingScrollArea::sizeHint() const {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    const QSize wanted = content->sizeHint();
    return {wanted.width() + verticalScrollBar()->sizeHint().width(), wanted.height()};
}

QWidget* locationSheetHeader(const QString& title, const QString& subtitle) {
    const ColorScheme& s = AppTheme::current();
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("location_on"), s[ColorRole::primary], 28, header->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* titleLabel = plainLabel(title, TextStyles::titleMedium + 1, QFont::DemiBold, ColorRole::onSurface);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    alignToStart(titleLabel);
    QLabel* subtitleLabel = plainLabel(subtitle, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    subtitleLabel->setObjectName(QStringLiteral("sheetSubtitle"));
    alignToStart(subtitleLabel);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    return header;
}

QWidget* locationSheetDivider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    return line;
}

ModalFrame::Options locationSheetOptions() {
    ModalFrame::Options options;
    options.maxWidth = 560;
    options.placement = ModalFrame::Placement::bottomSheet;
    // The limit is worked out when the options are made: a host 900 high gives 738. Without a root
    // host maxHeight keeps its default.
    if (QWidget* host = ModalFrame::rootHost()) options.maxHeight = int(host->height() * 0.82);
    return options;
}

QScrollArea* locationPageScroll(QWidget* content, double tabletWidth, double desktopWidth, double largeDesktopWidth) {
    auto* scroll = adaptivePageScroll(content, tabletWidth, desktopWidth, largeDesktopWidth);
    return scroll;
}
