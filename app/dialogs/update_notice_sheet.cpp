/*
 * Shows a paged notice in a bottom sheet and reports whether the user took its action.
 * openUpdateNoticeSheet hands a new UpdateNoticeSheet to ModalFrame::open and waits for the
 * answer. showPage rebuilds the page body and the button row for each page, while the scroll area
 * and the page marks live as long as the sheet. The buttons either call showPage again or end the
 * frame with true or false, which the waiting coroutine turns into its result. The marks keep the
 * previous and the current index and blend their widths by one progress value.
 */
#include "dialogs/update_notice_sheet.h"

#include "dialogs/modal_frame.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/guide_points.h"
#include "wids/plain_label.h"
#include "wids/sheet_drag_handle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_update_notice_sheet {

// The page's scrolling area: as tall as the page needs at the sheet's width; the sheet's frame limits
// it to the window.
class PageScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Measures the page's height at the wider of the viewport and the page's minimum width, so
    // that wrapped text is counted with the lines it really takes. Without a page the hint is
    // empty.
    QSize sizeHint() const override {
        QWidget* page = widget();
        if (!page) return {0, 0};
        const int width = std::max(viewport()->width(), page->minimumSizeHint().width());
        const int height = page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
        return {page->sizeHint().width(), height + 2 * frameWidth()};
    }
    // A zero minimum lets the layout make the area lower than its page, which then scrolls.
    QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace detail_update_notice_sheet

NoticePageMarks::NoticePageMarks(int count, QWidget* parent)
    : QWidget(parent), count_(count), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("update-notice-marks"));
    animation_->setDuration(200);
    // The animation runs over a share of the way, not over pixels, so one run serves both the mark
    // that grows and the one that shrinks.
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
    // The colours are read while painting, so a theme change needs no more than a repaint.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

// The index already shown starts no animation, which is why showPage(0) in the sheet's constructor
// leaves the marks at rest.
void NoticePageMarks::setCurrent(int index) {
    if (index == current_) return;
    previous_ = current_;
    current_ = index;
    progress_ = 0.0;
    // start() does nothing on a running animation, so a second page change within the 200 ms must
    // stop it first to begin again from 0.
    animation_->stop();
    animation_->start();
    update();
}

QList<int> NoticePageMarks::targetWidths() const {
    QList<int> widths;
    for (int i = 0; i < count_; ++i) widths.append(i == current_ ? kCurrentWidth : kSide);
    return widths;
}

double NoticePageMarks::widthOf(int index) const {
    const auto target = [this](int i, int current) { return double(i == current ? kCurrentWidth : kSide); };
    return target(index, previous_) + (target(index, current_) - target(index, previous_)) * progress_;
}

// Three marks need 22 + 2 * 7 + 2 * 6 = 48 by 7; the 6 is the gap paintEvent leaves between marks
// and must match it.
QSize NoticePageMarks::sizeHint() const { return {kCurrentWidth + (count_ - 1) * kSide + (count_ - 1) * 6, kSide}; }

void NoticePageMarks::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = AppTheme::current();
    double total = 6.0 * (count_ - 1);
    for (int i = 0; i < count_; ++i) total += widthOf(i);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = (width() - total) / 2.0;
    for (int k = 0; k < count_; ++k) {
        // In a right-to-left layout the last page is drawn first, so page 0 stands at the right.
        const int i = rtl ? count_ - 1 - k : k;
        const double w = widthOf(i);
        QPainterPath path;
        path.addRoundedRect(QRectF(x, (height() - kSide) / 2.0, w, kSide), 3.5, 3.5);
        painter.fillPath(path, i == current_ ? s[ColorRole::primary] : s[ColorRole::outlineVariant]);
        x += w + 6.0;
    }
}

UpdateNoticeSheet::UpdateNoticeSheet(QList<UpdateNoticePage> pages, std::optional<QString> actionLabel, QWidget* parent)
    : DialogCard(20, true, parent), pages_(std::move(pages)), actionLabel_(std::move(actionLabel)) {
    setObjectName(QStringLiteral("updateNoticeSheet"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(24, 4, 24, 20);
    body_->setSpacing(0);
    // The drag handle: the sheet is swiped away downwards like every bottom sheet.
    body_->addWidget(new SheetDragHandle(this));
    body_->addSpacing(8);

    scroll_ = new detail_update_notice_sheet::PageScroll(this);
    scroll_->setObjectName(QStringLiteral("update-notice-scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The stretch gives the scroll area the height that the handle, the marks and the buttons
    // leave over.
    body_->addWidget(scroll_, 1);
    if (pages_.size() > 1) {
        marks_ = new NoticePageMarks(int(pages_.size()), this);
        body_->addSpacing(14);
        body_->addWidget(marks_, 0, Qt::AlignHCenter);
    }
    body_->addSpacing(20);
    // Has to come last: showPage fills scroll_ and appends the button row to the end of body_,
    // below the marks and the spacing.
    showPage(0);
}

// The index is clamped to the pages there are; an empty list leaves the sheet without a body and
// buttons.
void UpdateNoticeSheet::showPage(int index) {
    if (pages_.isEmpty()) return;
    page_ = std::clamp(index, 0, int(pages_.size()) - 1);
    if (buttons_) {
        // The page's own button may be the caller: the old row goes once this event is over.
        buttons_->hide();
        // Without its parent the old row leaves body_ at once, so it takes no room beside the new
        // one while it waits to be deleted.
        buttons_->setParent(nullptr);
        buttons_->deleteLater();
    }

    // The page body, from its top.
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const UpdateNoticePage& page = pages_[page_];
    QLabel* title = dialogTitleLabel(page.title, TextStyles::titleLarge);
    title->setObjectName(QStringLiteral("noticeTitle"));
    column->addWidget(title);
    column->addSpacing(8);
    QLabel* summary = plainLabel(page.summary, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, content_);
    summary->setObjectName(QStringLiteral("noticeSummary"));
    column->addWidget(summary);
    column->addSpacing(16);
    auto* points = new GuidePoints(page.points, content_);
    points->setObjectName(QStringLiteral("noticePoints"));
    column->addWidget(points);
    column->addStretch(1);
    scroll_->setWidget(content_);  // the previous page's body goes with it
    scroll_->verticalScrollBar()->setValue(0);
    // PageScroll computes its hint from the page, so the layout must be told to ask for it again.
    scroll_->updateGeometry();
    if (marks_) marks_->setCurrent(page_);

    // Back at its natural width; the other buttons share the rest equally.
    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto sized = [](AppButton* button, const char* key, bool shared = true) {
        button->setObjectName(QString::fromLatin1(key));
        button->setMinimumHeight(48);
        // An Ignored width policy keeps the label's length out of the layout's reckoning, so the
        // equal stretch factors alone decide and a long action label does not widen its button.
        if (shared) button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
        return button;
    };
    if (page_ > 0)
        row->addWidget(sized(new AppButton(tr("Back"), [this] { showPage(page_ - 1); }, AppButtonVariant::secondary),
                             "update-notice-back", false));
    // A single page is first and last at once: it gets no Back button and goes straight to the
    // closing ones.
    if (page_ == pages_.size() - 1) {
        if (actionLabel_)
            row->addWidget(sized(new AppButton(*actionLabel_, [this] { ModalFrame::finishFrom(this, true); },
                                               AppButtonVariant::secondary),
                                 "update-notice-action"),
                           1);
        row->addWidget(sized(new AppButton(tr("Got it"), [this] { ModalFrame::finishFrom(this, false); }), "update-notice-ok"), 1);
    } else {
        row->addWidget(sized(new AppButton(tr("Next"), [this] { showPage(page_ + 1); }), "update-notice-next"), 1);
    }
    body_->addWidget(buttons_);
    buttons_->show();
}

Task<bool> openUpdateNoticeSheet(QPointer<QObject> context, std::optional<QString> actionLabel,
                                 QList<UpdateNoticePage> pages) {
    Q_UNUSED(context);  // the sheet opens over the root navigator, as every dialog of the app
    ModalFrame::Options frame;
    frame.maxWidth = UpdateNoticeSheet::kMaxWidth;
    frame.placement = ModalFrame::Placement::bottomSheet;
    const std::optional<QVariant> answer =
        co_await ModalFrame::open(new UpdateNoticeSheet(std::move(pages), std::move(actionLabel)), frame);
    // Escape, the barrier and a swipe give no value, which counts as false just like "Got it"; the
    // caller cannot tell them apart.
    co_return answer && answer->toBool();
}
