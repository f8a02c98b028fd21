/*
 * Paints a rounded gradient frame and renders an off-screen child widget into it. The child keeps
 * its fixed layout size; scale() fits that size into the padded frame at each paint, so resizing
 * the frame does not lay the child out again.
 */
#include "wids/guide_illustration_frame.h"

#include "theme/app_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

GuideIllustrationFrame::GuideIllustrationFrame(QWidget* child, QSize childSize, int height, QWidget* parent)
    : QWidget(parent), child_(child), childSize_(childSize) {
    setObjectName(QStringLiteral("guideIllustrationFrame"));
    if (child_) {
        // The unique_ptr owns the child; a Qt parent would delete it a second time.
        child_->setParent(nullptr);
        child_->setAttribute(Qt::WA_DontShowOnScreen);
        child_->resize(childSize_);
    }
    setFrameHeight(height);
}

GuideIllustrationFrame::~GuideIllustrationFrame() = default;

int GuideIllustrationFrame::heightFor(double pageHeight) {
    // A height that is not finite falls back to the minimum; a page of 500 gives 210.
    if (!std::isfinite(pageHeight)) return 140;
    return static_cast<int>(std::round(std::clamp(pageHeight * 0.42, 140.0, 250.0)));
}

void GuideIllustrationFrame::setFrameHeight(int height) {
    setFixedHeight(height);
    update();
}

double GuideIllustrationFrame::scale() const {
    if (childSize_.isEmpty()) return 1.0;
    const double w = std::max(0, width() - 2 * kPadding);
    const double h = std::max(0, height() - 2 * kPadding);
    // The tighter side decides. A 400 x 300 child in a 328 x 178 frame has 300 x 150 to fill, so
    // 0.75 and 0.5 give 0.5.
    return std::min(w / childSize_.width(), h / childSize_.height());
}

void GuideIllustrationFrame::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel inward keeps the one-pixel border within the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, withOpacity(s[ColorRole::primaryContainer], 0.55));
    gradient.setColorAt(1, s[ColorRole::surfaceContainerLow]);
    painter.fillPath(path, gradient);
    painter.setPen(QPen(withOpacity(s[ColorRole::outlineVariant], 0.6), 1));
    painter.drawPath(path);
    if (!child_ || childSize_.isEmpty()) return;
    const double k = scale();
    if (k <= 0) return;
    painter.setClipPath(path);
    painter.translate((width() - childSize_.width() * k) / 2, (height() - childSize_.height() * k) / 2);
    painter.scale(k, k);
    // Without the window background flag, the gradient shows behind the child's own children.
    child_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}
