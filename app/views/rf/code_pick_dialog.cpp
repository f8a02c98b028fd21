/*
 * Draws the code rows and builds the dialog that shows them. The constructor lays out title,
 * optional header, scrolling code area and Cancel, then leaves the area in its loading state.
 * showLoading, showError and showRows each empty the area through clearArea before filling it, so
 * one state shows at a time and a later call replaces an earlier one. A click on a row closes the
 * dialog with that row's position in the list given to showRows, so the caller must keep its own
 * list in the same order.
 */
#include "views/rf/code_pick_dialog.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "wids/app_button.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

// The title is painted and may be cut, so the full text also goes to the accessible name and the
// tooltip.
CodeRow::CodeRow(CodeRowOptions options, QWidget* parent) : QAbstractButton(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("codeRow"));
    setEnabled(options_.enabled);
    setCursor(options_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(options_.title);
    // Escaped because a tooltip renders text that looks like HTML as rich text: tags in a title
    // would vanish instead of being shown.
    setToolTip(options_.title.toHtmlEscaped());
    // A fixed vertical policy makes the row exactly as high as sizeHint says, while its width
    // follows the dialog.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

void CodeRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled()) click();
        // Returning without ignore() leaves the event accepted, so Enter does not travel on to the
        // widgets around the row.
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// paintEvent relies on these heights: less the 6 pixels above and below, 60 leaves two lines of 24
// and 48 leaves one of 36.
QSize CodeRow::sizeHint() const { return {240, options_.subtitle.isEmpty() ? 48 : 60}; }

void CodeRow::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The selected tint wins over the hover, press and focus tints, so a selected row looks the
    // same under the mouse.
    if (options_.selected)
        painter.fillRect(rect(), withOpacity(s[ColorRole::primary], 0.12));
    else if (isEnabled() && (underMouse() || isDown() || hasFocus()))
        painter.fillRect(rect(), withOpacity(s[ColorRole::onSurface], isDown() ? 0.10 : 0.06));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconSize = 22;
    // alignedRect mirrors AlignLeft in a right-to-left layout: in a row 400 wide the icon starts
    // at x 16, or at 400 - 16 - 22 = 362 when mirrored.
    const QRect iconBox = QStyle::alignedRect(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, {iconSize, iconSize},
                                              rect().adjusted(16, 0, -16, 0));
    const QColor accent = isEnabled() ? s[ColorRole::primary] : withOpacity(s[ColorRole::onSurface], 0.38);
    painter.drawPixmap(iconBox, AppIcons::pixmap(options_.icon, accent, iconSize, devicePixelRatioF()));
    // The check mark's 20 pixels plus a gap of 10 to the text.
    const int checkRoom = options_.selected ? 30 : 0;
    // In a selected row 400 wide the text starts at 16 + 22 + 14 = 52 and is 400 - 52 - 46 = 302
    // wide, ending 10 before the check mark at 364.
    QRect text = rect().adjusted(16 + iconSize + 14, 6, -16 - checkRoom, -6);
    // adjusted() does not mirror, so the right-to-left box is worked out by hand: with the same
    // 400 it starts at 16 + 30 = 46, is again 302 wide, and ends at 348, 14 before the icon.
    if (rtl) text = QRect(16 + checkRoom, 6, width() - 2 * 16 - iconSize - 14 - checkRoom, height() - 12);
    QFont titleFont = font();
    titleFont.setPixelSize(TextStyles::bodyMedium + 1);
    titleFont.setWeight(options_.selected ? QFont::Bold : QFont::DemiBold);
    QFont subFont = font();
    subFont.setPixelSize(TextStyles::bodySmall);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subMetrics(subFont);
    const Qt::Alignment start = Qt::AlignLeading | Qt::AlignVCenter;
    painter.setPen(isEnabled() ? s[ColorRole::onSurface] : withOpacity(s[ColorRole::onSurface], 0.38));
    painter.setFont(titleFont);
    if (options_.subtitle.isEmpty()) {
        painter.drawText(text, start, titleMetrics.elidedText(options_.title, Qt::ElideRight, text.width()));
    } else {
        // The title sits at the bottom of the upper half and the subtitle at the top of the lower
        // half, so the two lines meet in the middle whatever their font heights.
        const QRect top(text.left(), text.top(), text.width(), text.height() / 2);
        const QRect bottom(text.left(), text.top() + text.height() / 2, text.width(), text.height() / 2);
        painter.drawText(top, Qt::AlignLeading | Qt::AlignBottom, titleMetrics.elidedText(options_.title, Qt::ElideRight, text.width()));
        painter.setFont(subFont);
        painter.setPen(s[ColorRole::onSurfaceVariant]);
        painter.drawText(bottom, Qt::AlignLeading | Qt::AlignTop, subMetrics.elidedText(options_.subtitle, Qt::ElideRight, text.width()));
    }
    if (options_.selected) {
        const QRect check = QStyle::alignedRect(layoutDirection(), Qt::AlignRight | Qt::AlignVCenter, {20, 20}, rect().adjusted(16, 0, -16, 0));
        painter.drawPixmap(check, AppIcons::pixmap(QStringLiteral("check"), s[ColorRole::primary], 20, devicePixelRatioF()));
    }
}

CodePickDialog::CodePickDialog(const QString& title, QString emptyText, QWidget* header, QWidget* parent)
    : DialogCard(16, false, parent), emptyText_(std::move(emptyText)) {
    setObjectName(QStringLiteral("codePickDialog"));
    auto* column = new QVBoxLayout(this);
    // No side margins here, so that a row's tint runs across the card's whole width; title,
    // header, state texts and buttons bring their own.
    column->setContentsMargins(0, 16, 0, 8);
    column->setSpacing(8);
    QLabel* titleLabel = dialogTitleLabel(title, TextStyles::titleMedium + 2);
    titleLabel->setObjectName(QStringLiteral("codePickTitle"));
    titleLabel->setContentsMargins(20, 0, 20, 0);
    alignToStart(titleLabel);
    column->addWidget(titleLabel);
    if (header) {
        header->setParent(this);
        header->setContentsMargins(20, 0, 20, 0);
        column->addWidget(header);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The host follows the viewport's width, so long titles are cut by the rows rather than
    // scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(120);
    auto* host = new QWidget;
    host->setAutoFillBackground(false);
    // The layout is put on the host before setWidget, as QScrollArea requires; setWidget then
    // takes ownership of the parentless host.
    area_ = new QVBoxLayout(host);
    area_->setContentsMargins(0, 0, 0, 0);
    area_->setSpacing(0);
    scroll->setWidget(host);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(20, 0, 12, 0);
    actions->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("codePickCancel"));
    cancel_ = cancel;
    actions->addWidget(cancel);
    column->addLayout(actions);
    // Comes last because it fills area_, which must exist by now.
    showLoading();
}

// The row list and the state label are dropped together with the widgets they point to; a state_
// left behind would make stateText read a label that is no longer shown.
void CodePickDialog::clearArea() {
    clearLayout(area_);
    rows_.clear();
    state_ = nullptr;
}

void CodePickDialog::showLoading() {
    clearArea();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    QWidget* spinner = Utils::circularProgress();
    spinner->setFixedSize(24, 24);
    layout->addWidget(spinner);
    // state_ is the label inside the row, not the row itself, so stateText works here as it does
    // for the other states.
    state_ = plainLabel(tr("Loading…"), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    state_->setObjectName(QStringLiteral("codePickState"));
    layout->addWidget(state_, 1);
    area_->addWidget(row);
    area_->addStretch(1);
}

void CodePickDialog::showError(const QString& text) {
    clearArea();
    state_ = plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::error);
    state_->setObjectName(QStringLiteral("codePickState"));
    state_->setContentsMargins(20, 16, 20, 16);
    alignToStart(state_);
    area_->addWidget(state_);
    area_->addStretch(1);
}

// With rows shown state_ stays null from clearArea, which is how stateText comes to return an
// empty string.
void CodePickDialog::showRows(const QList<CodeRowOptions>& rows) {
    if (rows.isEmpty()) {
        clearArea();
        state_ = plainLabel(emptyText_, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        state_->setObjectName(QStringLiteral("codePickState"));
        state_->setContentsMargins(20, 16, 20, 16);
        alignToStart(state_);
        area_->addWidget(state_);
        area_->addStretch(1);
        return;
    }
    clearArea();
    for (int index = 0; index < rows.size(); ++index) {
        auto* row = new CodeRow(rows[index]);
        // The index is captured by value, since the loop variable is gone when the click comes.
        // The third row finishes with 2, and pickedCode then reads codes->at(2).
        connect(row, &QAbstractButton::clicked, this, [this, index] { ModalFrame::finishFrom(this, index); });
        area_->addWidget(row);
        rows_.append(row);
    }
    // The stretch takes the height left over, so a short list stays at the top.
    area_->addStretch(1);
}

QString CodePickDialog::stateText() const { return state_ ? state_->text() : QString(); }

QPointer<ModalFrame> CodePickDialog::openOnRoot(CodePickDialog* dialog) {
    ModalFrame::Options options;
    options.maxWidth = kMaxWidth;
    options.maxHeight = kMaxHeight;
    return ModalFrame::openOnRoot(dialog, options);
}
