/*
 * Builds a guide that pages through steps, with the pager as the one place where a page change is
 * decided. Buttons and goTo() call GuidePager::slideTo(), and a released drag ends there too; when
 * the target changes, the pager emits `shown`, which sets index_ and lets refresh() update the
 * buttons, the indicator and the Skip action. The signal goes out as the slide starts, so index_
 * names the target page while position_ is still moving. The pager and the indicator each run
 * their own animation, so the pills do not follow a drag until it ends in a new page.
 */
#include "wids/guide_walkthrough.h"

#include "l10n/local_number.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/guide_illustration_frame.h"
#include "wids/guide_points.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace detail_guide_walkthrough {

constexpr int kPillHigh = 7;
constexpr int kPillWide = 22;
// Equal to kPillHigh, so a pill that is not current settles as a 7 by 7 dot.
constexpr int kPillNarrow = 7;
constexpr int kPillGap = 3;  // on each side of a pill

// One step's page: the illustration frame (sized from the page's height), the caption, the title and
// the points, scrolling vertically when taller than the page.
class StepPage : public QScrollArea {
public:
    StepPage(const GuideStep& step, const QString& caption) {
        setObjectName(QStringLiteral("guideStepPage"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // A horizontal bar would take height from the viewport, and the frame's height is derived
        // from the viewport's.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 8);
        column->setSpacing(0);
        // The drawing is built here, once per page; a step without a builder passes null. The
        // height for 0 is a placeholder until the first resizeEvent().
        frame_ = new GuideIllustrationFrame(step.illustration ? step.illustration() : nullptr, step.illustrationSize,
                                            GuideIllustrationFrame::heightFor(0), content);
        column->addWidget(frame_);
        column->addSpacing(20);
        QLabel* captionLabel = plainLabel(caption, TextStyles::bodyMedium, QFont::DemiBold, ColorRole::primary, false, content);
        captionLabel->setObjectName(QStringLiteral("guideCaption"));
        alignToStart(captionLabel);
        column->addWidget(captionLabel);
        column->addSpacing(4);
        QLabel* title = plainLabel(step.title, 24, QFont::Bold, std::nullopt, true, content);
        title->setObjectName(QStringLiteral("guideStepTitle"));
        alignToStart(title);
        column->addWidget(title);
        column->addSpacing(14);
        column->addWidget(new GuidePoints(step.points, content));
        // Takes the height left over on a tall page, so the points stay directly under the title.
        column->addStretch(1);
        setWidget(content);
    }
    GuideIllustrationFrame* illustrationFrame() const { return frame_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // Set before the base class handles the resize, so the content is fitted to the viewport
        // with the frame's new height.
        frame_->setFrameHeight(GuideIllustrationFrame::heightFor(viewport()->height()));
        QScrollArea::resizeEvent(event);
    }

private:
    GuideIllustrationFrame* frame_;
};

}  // namespace detail_guide_walkthrough

// --- the indicator --------------------------------------------------------------------------------

GuideStepIndicator::GuideStepIndicator(int count, QWidget* parent) : QWidget(parent), count_(count), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("guideIndicator"));
    // How the change looks, not a timed rule: the widths and colours settle at once for anyone who asks.
    animation_->setDuration(kChangeMs);
    // The value is the share of the change already made: 0 shows the previous step's look, 1 the
    // current one's.
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toDouble();
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GuideStepIndicator::setCurrent(int index) {
    // refresh() calls this on each update, also for an unchanged step; without the return the
    // change would play again and previous_ would be overwritten with the current step.
    if (index == current_) return;
    previous_ = current_;
    current_ = index;
    progress_ = 0;
    animation_->stop();
    animation_->start();
    update();
}

int GuideStepIndicator::pillWidth(int index) const {
    return index == current_ ? detail_guide_walkthrough::kPillWide : detail_guide_walkthrough::kPillNarrow;
}

QColor GuideStepIndicator::pillColor(int index) const {
    const ColorScheme& s = AppTheme::current();
    return index == current_ ? s[ColorRole::primary] : s[ColorRole::outlineVariant];
}

QSize GuideStepIndicator::sizeHint() const {
    using namespace detail_guide_walkthrough;
    // For 5 steps: 22 + 4 * 7 + 5 * 6 = 80 wide. The sum also holds during a change, as one pill
    // loses the width the other gains.
    return {kPillWide + (count_ - 1) * kPillNarrow + count_ * 2 * kPillGap, kPillHigh};
}

void GuideStepIndicator::paintEvent(QPaintEvent*) {
    using namespace detail_guide_walkthrough;
    const ColorScheme& s = AppTheme::current();
    // Blends red, green and blue separately; alpha is not passed on, so the result is opaque.
    const auto mix = [](QColor a, QColor b, double t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    QList<double> widths;
    double total = 0;
    for (int i = 0; i < count_; ++i) {
        // Halfway through a change both pills are 14.5 wide: the previous one shrinking from 22 to
        // 7, the current one growing from 7 to 22. Before the first change previous_ equals
        // current_, so that pill stays at 22.
        const double from = i == previous_ ? kPillWide : kPillNarrow;
        const double to = pillWidth(i);
        widths << from + (to - from) * progress_;
        total += widths.last() + 2 * kPillGap;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = (width() - total) / 2;
    for (int k = 0; k < count_; ++k) {
        // k counts places from the left, i is the step drawn there: with 5 steps read right to
        // left, the leftmost place shows step index 4.
        const int i = rtl ? count_ - 1 - k : k;
        x += kPillGap;
        const QColor from = i == previous_ ? s[ColorRole::primary] : s[ColorRole::outlineVariant];
        painter.setBrush(mix(from, pillColor(i), progress_));
        painter.drawRoundedRect(QRectF(x, (height() - kPillHigh) / 2.0, widths[i], kPillHigh), 4, 4);
        x += widths[i] + kPillGap;
    }
}

// --- the pager -------------------------------------------------------------------------------------

GuidePager::GuidePager(QWidget* parent) : QWidget(parent), slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("guidePager"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    slide_->setDuration(GuideWalkthrough::kPageChangeMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        position_ = v.toDouble();
        place();
    });
}

void GuidePager::addPage(QWidget* page) {
    page->setParent(this);
    pages_.append(page);
    // setParent() hides a widget, so the page has to be shown again.
    page->show();
    place();
}

void GuidePager::slideTo(int index) {
    // Callers may pass an index past either end: -1 becomes 0, and 5 of 5 pages becomes 4. The
    // inner max keeps the upper bound at 0 for a pager without pages.
    index = std::clamp(index, 0, std::max(0, count() - 1));
    const bool changed = index != target_;
    target_ = index;
    slide_->stop();
    // Starts from where the pages stand now, so a slide that was interrupted or a page let go
    // halfway moves on without a jump.
    slide_->setStartValue(position_);
    slide_->setEndValue(static_cast<double>(index));
    slide_->start();
    // A drag too short to turn the page slides back to the same target and reports nothing.
    if (changed) emit shown(index);
}

// Positions every page from position_, which counts in pages and so stays valid when the width
// changes. At width 400 and position 1.25, page 1 sits at -100 and page 2 at 300; right to left,
// at 100 and -300.
void GuidePager::place() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < pages_.size(); ++i) {
        const double offset = (i - position_) * width();
        pages_[i]->setGeometry(static_cast<int>(std::round(rtl ? -offset : offset)), 0, width(), height());
    }
}

void GuidePager::resizeEvent(QResizeEvent*) { place(); }

void GuidePager::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) place();
    QWidget::changeEvent(event);
}

void GuidePager::mousePressEvent(QMouseEvent* event) {
    // Holds the pages where they are, so the drag may start from a fractional position in the
    // middle of a slide.
    slide_->stop();
    dragStartX_ = event->globalPosition().x();
    dragStartPosition_ = position_;
    event->accept();
}

void GuidePager::mouseMoveEvent(QMouseEvent* event) {
    if (dragStartX_) dragTo(event->globalPosition().x());
}

void GuidePager::mouseReleaseEvent(QMouseEvent* event) {
    if (dragStartX_) endDrag(event->globalPosition().x());
}

void GuidePager::dragTo(double x) {
    // The movement is divided by the width below.
    if (width() <= 0) return;
    const double moved = (x - *dragStartX_) / width();
    // Dragging towards the start edge brings the next page in.
    const double pages = layoutDirection() == Qt::RightToLeft ? moved : -moved;
    // With width 400, dragging 100 to the left from page 1 gives 1.25, or 0.75 when reading right
    // to left. The clamp stops the drag at the first and last page.
    position_ = std::clamp(dragStartPosition_ + pages, 0.0, std::max(0.0, count() - 1.0));
    place();
}

void GuidePager::endDrag(double x) {
    // Has to run before the reset, since dragTo() reads dragStartX_.
    dragTo(x);
    dragStartX_.reset();
    // A quarter of a page is enough to turn it.
    const double moved = position_ - dragStartPosition_;
    // Counted from the target, not from the position: a plain click during a slide lets it run on
    // to its target. Exactly 0.25 does not turn the page, and a drag turns one page at most;
    // slideTo() clamps a step past the end.
    int index = target_;
    if (moved > 0.25) index = target_ + 1;
    else if (moved < -0.25) index = target_ - 1;
    slideTo(index);
}

// --- the walkthrough ------------------------------------------------------------------------------

GuideWalkthrough::GuideWalkthrough(const QString& title, QList<GuideStep> steps, const QString& finishLabel,
                                   std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent), steps_(std::move(steps)), finishLabel_(finishLabel), onFinish_(std::move(onFinish)) {
    setObjectName(QStringLiteral("guideWalkthrough"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new CScaffold(this);
    outer->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(title));
    scaffold_->setBodyPadding(QMargins(16, 8, 16, 0));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    pager_ = new GuidePager(body);
    for (int i = 0; i < steps_.size(); ++i) pager_->addPage(new detail_guide_walkthrough::StepPage(steps_[i], caption(i)));
    column->addWidget(pager_, 1);
    column->addSpacing(8);
    indicator_ = new GuideStepIndicator(stepCount(), body);
    column->addWidget(indicator_);
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    back_ = new AppButton(tr("Back"), [this] { back(); }, AppButtonVariant::secondary);
    back_->setObjectName(QStringLiteral("guideBack"));
    back_->setMinimumHeight(48);
    // Created without a text; refresh() supplies it.
    main_ = new AppButton(QString(), [this] { next(); }, AppButtonVariant::primary, {}, true);
    main_->setObjectName(QStringLiteral("guideNext"));
    main_->setMinimumHeight(48);
    main_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // the label is cut, not the row widened
    // The button's width also changes when Back appears or disappears, so its label is cut again
    // on each of its resizes.
    main_->installEventFilter(this);
    buttons->addWidget(back_);
    buttons->addSpacing(10);
    buttons->addWidget(main_, 1);
    column->addLayout(buttons);
    scaffold_->setBody(body);
    connect(pager_, &GuidePager::shown, this, [this](int index) {
        index_ = index;
        refresh();
    });
    // The pager starts at target 0 and reports only changes, so the first page's state has to be
    // set here, once all the widgets exist.
    refresh();
}

CAppBar2* GuideWalkthrough::appBar() const { return scaffold_->appBar(); }

QString GuideWalkthrough::caption(int index) const {
    // Numbers in Western digits in every language.
    return tr("Step %1 of %2").arg(localNumber(index + 1), localNumber(stepCount()));
}

void GuideWalkthrough::next() {
    // index_ already names the target during a slide, so quick clicks advance one step each and a
    // click on the last step finishes even before its page has arrived.
    if (index_ >= stepCount() - 1) return finish();
    goTo(index_ + 1);
}

void GuideWalkthrough::back() {
    if (index_ > 0) goTo(index_ - 1);
}

void GuideWalkthrough::goTo(int index) { pager_->slideTo(index); }

void GuideWalkthrough::finish() {
    // The owner decides what follows; the walkthrough stays until it closes or replaces it. A
    // walkthrough already taken off the screen calls nobody.
    if (onFinish_ && isVisible()) onFinish_();
}

void GuideWalkthrough::refresh() {
    const bool last = index_ >= stepCount() - 1;
    back_->setVisible(index_ > 0);
    mainLabel_ = last ? finishLabel_ : tr("Next");
    // Holds the whole label, as the button may show it cut; escaping keeps a label with markup
    // characters from being read as rich text.
    main_->setToolTip(mainLabel_.toHtmlEscaped());
    elideMainLabel();
    indicator_->setCurrent(index_);
    // Leaves the app bar alone when Skip is already as it should be: present before the last step,
    // absent on it. A guide with one step never creates it.
    if (last == !skip_) return;
    if (last) {
        appBar()->setActions({});
        return;
    }
    auto* skip = new AppButton(tr("Skip"), [this] { finish(); }, AppButtonVariant::text);
    skip->setObjectName(QStringLiteral("guideSkip"));
    // skip_ is a QPointer and is not reset here: it turns null when the button is destroyed, which
    // is how a later refresh() knows to create a new one after going back from the last step.
    skip_ = skip;
    appBar()->setActions({skip});
}

void GuideWalkthrough::elideMainLabel() {
    // Cuts from mainLabel_, not from the text shown, so a wider button gets its full label back.
    // At a width of 200 the label may take 160; at 40 or less it is set uncut until a resize gives
    // room.
    const int room = std::max(0, main_->width() - 40);
    main_->setText(room > 0 ? main_->fontMetrics().elidedText(mainLabel_, Qt::ElideRight, room) : mainLabel_);
}

bool GuideWalkthrough::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_ && event->type() == QEvent::Resize) elideMainLabel();
    // The resize is only observed; the button still receives it.
    return QWidget::eventFilter(watched, event);
}
