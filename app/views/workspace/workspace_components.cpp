#include "views/workspace/workspace_components.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/elided_label.h"
#include "wids/flick_gesture.h"
#include "wids/key_activation.h"
#include "wids/scale_down_box.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QEasingCurve>
#include <QVariantAnimation>
#include <QScrollerProperties>
#include <QApplication>
#include <QPainterPath>
#include <QScrollBar>
#include <QScroller>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace detail_workspace_components {

const QColor kReachableGreen(0x3E, 0xD0, 0x85);

}  // namespace detail_workspace_components

using namespace detail_workspace_components;

WorkspaceDeviceAvatar::WorkspaceDeviceAvatar(bool reachable, double size, bool highlighted, QWidget* parent)
    : QWidget(parent), reachable_(reachable), size_(size), highlighted_(highlighted) {
    setObjectName(QStringLiteral("workspace-avatar"));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize WorkspaceDeviceAvatar::sizeHint() const { return {qRound(size_), qRound(size_)}; }

void WorkspaceDeviceAvatar::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size_, size_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlighted_ ? withOpacity(scheme[ColorRole::primary], 0.18) : scheme[ColorRole::surfaceContainerHighest]);
    painter.drawRoundedRect(box, size_ * 0.3, size_ * 0.3);
    const int glyph = qRound(size_ * 0.55);
    const QColor tint = highlighted_ ? scheme[ColorRole::primary] : scheme[ColorRole::onSurfaceVariant];
    painter.drawPixmap(QPointF((size_ - glyph) / 2, (size_ - glyph) / 2),
                       AppIcons::pixmap(QStringLiteral("developer_board"), tint, glyph, devicePixelRatioF()));
    const double dot = std::max(8.0, size_ * 0.28);
    const double x = layoutDirection() == Qt::RightToLeft ? 0 : size_ - dot;
    painter.setPen(QPen(scheme[ColorRole::surface], 2));
    painter.setBrush(reachable_ ? kReachableGreen : scheme[ColorRole::error]);
    painter.drawEllipse(QRectF(x + 1, size_ - dot + 1, dot - 2, dot - 2));
}

WorkspaceDeviceCard::WorkspaceDeviceCard(QString name, QString details, bool reachable, std::function<void()> onTap,
                                         std::function<void()> onSettings, bool floating, QWidget* status, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), details_(std::move(details)), onTap_(std::move(onTap)), floating_(floating) {
    setObjectName(QStringLiteral("workspace-device-card"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 8, 8);
    row->setSpacing(8);
    switcher_ = new QWidget;
    switcher_->setObjectName(QStringLiteral("workspace-device-switcher"));
    // A screen reader tells which module it is and how it is.
    switcher_->setAccessibleDescription(details_.isEmpty() ? name_ : name_ + QStringLiteral(", ") + details_);
    switcher_->setCursor(Qt::PointingHandCursor);
    switcher_->installEventFilter(this);
    enableKeyActivation(switcher_, [this] { tap(); });
    auto* inner = new QHBoxLayout(switcher_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(10);
    inner->addWidget(new WorkspaceDeviceAvatar(reachable, 40, false));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(name_, 15, QFont::Bold);
    title->setObjectName(QStringLiteral("workspace-device-name"));
    texts->addWidget(title);
    if (!details_.isEmpty()) {
        auto* line = new ElidedLabel(details_, 12, QFont::Normal, ColorRole::onSurfaceVariant);
        line->setObjectName(QStringLiteral("workspace-device-details"));
        texts->addWidget(line);
    }
    inner->addLayout(texts, 1);
    if (status) {
        status->setAttribute(Qt::WA_TransparentForMouseEvents);
        status->setObjectName(QStringLiteral("workspace-device-status"));
        // A long row of chips gives way to the name: it is drawn smaller, never cut.
        statusBox_ = new ScaleDownBox(status);
        statusBox_->setObjectName(QStringLiteral("workspace-device-status-box"));
        statusBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(statusBox_, 0, Qt::AlignVCenter | Qt::AlignTrailing);
    }
    row->addWidget(switcher_, 1);
    if (onSettings) {
        auto* divider = new QWidget;
        divider->setFixedSize(1, 32);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, AppTheme::current()[ColorRole::outlineVariant]);
        divider->setPalette(palette);
        row->addWidget(divider);
        auto* gear = new QToolButton;
        gear->setObjectName(QStringLiteral("workspace-device-settings"));
        gear->setAutoRaise(true);
        gear->setIcon(AppIcons::icon(QStringLiteral("settings"), AppTheme::current()[ColorRole::onSurfaceVariant]));
        gear->setIconSize({22, 22});
        connect(gear, &QToolButton::clicked, this, [onSettings] { onSettings(); });
        row->addWidget(gear);
        settings_ = gear;
    }
    retranslate();
}

void WorkspaceDeviceCard::retranslate() {
    switcher_->setAccessibleName(tr("Switch device"));
    if (settings_) settings_->setToolTip(tr("Settings"));
}

void WorkspaceDeviceCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void WorkspaceDeviceCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (statusBox_) statusBox_->setMaxWidth(int(std::floor(width() * kStatusShare)));
}

void WorkspaceDeviceCard::setTexts(const QString& name, const QString& details) {
    if (name == name_ && details == details_) return;
    name_ = name;
    details_ = details;
    if (auto* title = findChild<ElidedLabel*>(QStringLiteral("workspace-device-name"))) title->setText(name_);
    if (auto* line = findChild<ElidedLabel*>(QStringLiteral("workspace-device-details"))) line->setText(details_);
    switcher_->setAccessibleDescription(details_.isEmpty() ? name_ : name_ + QStringLiteral(", ") + details_);
}

void WorkspaceDeviceCard::tap() {
    if (onTap_) onTap_();
}

bool WorkspaceDeviceCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == switcher_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && switcher_->rect().contains(mouse->position().toPoint())) tap();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WorkspaceDeviceCard::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = AppTheme::current();
    // The blur under a floating card is a translucent fill: the page shows through it.
    QColor fill = AppSurfaces::card(scheme);
    if (floating_) fill.setAlphaF(0.88);
    const QColor outline = floating_ ? scheme[ColorRole::outlineVariant] : QColor(Qt::transparent);
    // A floating card lies over the page, and every frame of an animation under it (a gauge's flowing
    // band) paints the card's part there again: that part is copied from a kept picture of the face,
    // made again only for another size, look or pixel ratio.
    const qreal ratio = devicePixelRatioF();
    if (face_.isNull() || faceSize_ != size() || faceRatio_ != ratio || faceFill_ != fill || faceOutline_ != outline) {
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter face(&image);
        face.setRenderHint(QPainter::Antialiasing);
        face.setBrush(fill);
        face.setPen(floating_ ? QPen(outline, 1) : Qt::NoPen);
        face.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        face.end();
        face_ = QPixmap::fromImage(std::move(image));
        faceSize_ = size();
        faceRatio_ = ratio;
        faceFill_ = fill;
        faceOutline_ = outline;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, face_);
}

WorkspaceFilterChip::WorkspaceFilterChip(QString label, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), selected_(selected), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label_);
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(selected_ ? QFont::Bold : QFont::Normal);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    enableKeyActivation(this, [this] { tap(); }, 16);
}

void WorkspaceFilterChip::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    setAccessibleName(label_);
    updateGeometry();
    update();
}

QSize WorkspaceFilterChip::sizeHint() const { return {fontMetrics().horizontalAdvance(label_) + 28, 32}; }

void WorkspaceFilterChip::tap() {
    if (onTap_) onTap_();
}

void WorkspaceFilterChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void WorkspaceFilterChip::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(selected_ ? Qt::NoPen : QPen(scheme[ColorRole::outline], 1));
    painter.setBrush(selected_ ? scheme[ColorRole::secondaryContainer] : Qt::transparent);
    painter.drawRoundedRect(box, 10, 10);
    painter.setPen(selected_ ? scheme[ColorRole::onSecondaryContainer] : scheme[ColorRole::onSurfaceVariant]);
    painter.drawText(rect(), Qt::AlignCenter, label_);
}

void WorkspaceDragScroll::enable(QAbstractScrollArea* area) {
    // The left button's gesture alone (a scroller keeps one): a finger reaches it too, as the mouse
    // events the toolkit makes of a touch that no widget takes.
    grabFlick(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    flickFromDragDistance(scroller);
    QScrollerProperties properties = scroller->scrollerProperties();
    // A press reaches the tile or chip under it after the least hold the scroller knows (1 ms) rather
    // than its quarter of a second, so a click acts at once; a drag past the drag distance takes the
    // press back from the tile with a release away from it, so a drag never clicks.
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.001);
    scroller->setScrollerProperties(properties);
}

void WorkspaceDragSpeed::start(double at, quint64 time) {
    last_ = at;
    time_ = time;
    speed_ = 0;
}

void WorkspaceDragSpeed::move(double at, quint64 time) {
    if (time > time_) speed_ = (at - last_) * 1000.0 / double(time - time_);
    last_ = at;
    time_ = time;
}

double WorkspaceDragSpeed::release(double at, quint64 time) {
    if (at != last_) move(at, time);
    else if (time >= time_ + 40) speed_ = 0;
    return speed_;
}

WorkspacePullDownToClose::WorkspacePullDownToClose(QAbstractScrollArea* list, QWidget* sheet, double height, std::function<void()> close)
    : QObject(list), list_(list), viewport_(list->viewport()), sheet_(sheet), height_(height), close_(std::move(close)) {
    list_->viewport()->installEventFilter(this);
    QScroller* scroller = QScroller::scroller(list_->viewport());
    // The list follows the pointer once it has moved as far as a drag must.
    flickFromDragDistance(scroller);
    QScrollerProperties properties = scroller->scrollerProperties();
    // The list never overshoots its top: a pull there moves the sheet.
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
    scroller->setScrollerProperties(properties);
}

bool WorkspacePullDownToClose::atTop() const {
    const QScrollBar* bar = list_->verticalScrollBar();
    return bar->value() <= bar->minimum() + 0.5;
}

bool WorkspacePullDownToClose::eventFilter(QObject* watched, QEvent* event) {
    // Compared with the viewport as it was given: while the list is being destroyed it is no scroll
    // area any more.
    if (watched != viewport_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) down(mouse->position(), mouse->timestamp());
        return false;  // a press may become a click on a row
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return tracking_ && (mouse->buttons() & Qt::LeftButton) && move(mouse->position(), mouse->timestamp());
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return tracking_ && mouse->button() == Qt::LeftButton && up(mouse->position(), mouse->timestamp());
    }
    default:
        return false;
    }
}

void WorkspacePullDownToClose::down(QPointF at, quint64 time) {
    if (spring_) spring_->stop();
    tracking_ = true;
    moved_ = false;
    pressedAt_ = at;
    lastY_ = at.y();
    speed_.start(at.y(), time);
    offset_ = 0;
    dragging_ = false;
    released_ = false;
    if (sheet_) restY_ = sheet_->y();
    QScroller::scroller(list_->viewport())->handleInput(QScroller::InputPress, at, qint64(time));
}

bool WorkspacePullDownToClose::move(QPointF at, quint64 time) {
    const double dy = at.y() - lastY_;
    lastY_ = at.y();
    speed_.move(at.y(), time);
    if (!moved_ && (at - pressedAt_).manhattanLength() > QApplication::startDragDistance()) moved_ = true;
    QScroller* scroller = QScroller::scroller(list_->viewport());
    if (offset_ == 0) {
        if (!(atTop() && dy > 0)) {
            // The list's own drag: the scroller moves it with the pointer and measures the speed it
            // flings with at the release. Back from a pull, the scroller takes the drag up again here.
            if (scroller->state() == QScroller::Inactive) scroller->handleInput(QScroller::InputPress, at, qint64(time));
            else scroller->handleInput(QScroller::InputMove, at, qint64(time));
            return moved_;
        }
        scroller->stop();  // the list stays where it is while the sheet moves
    }
    offset_ = std::clamp(offset_ + dy, 0.0, height_);
    dragging_ = offset_ > 0;
    placeSheet();
    return true;
}

bool WorkspacePullDownToClose::up(QPointF at, quint64 time) {
    tracking_ = false;
    if (offset_ == 0) {
        // A list gesture: it flings as the platform's scroller decides.
        QScroller::scroller(list_->viewport())->handleInput(QScroller::InputRelease, at, qint64(time));
        return moved_;
    }
    const bool close = closes(offset_, speed_.release(at.y(), time), height_);
    const double from = offset_;
    offset_ = 0;
    dragging_ = false;
    released_ = true;
    QScroller::scroller(list_->viewport())->stop();  // no fling after a pull
    if (close) {
        if (close_) close_();
        return true;
    }
    auto* spring = new QVariantAnimation(this);
    spring->setDuration(200);
    spring->setEasingCurve(QEasingCurve::OutCubic);
    spring->setStartValue(from);
    spring->setEndValue(0.0);
    connect(spring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (sheet_) sheet_->move(sheet_->x(), restY_ + qRound(value.toDouble()));
    });
    spring_ = spring;
    spring->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

void WorkspacePullDownToClose::placeSheet() {
    if (sheet_) sheet_->move(sheet_->x(), restY_ + qRound(offset_));
}

// Draws the strip through the mask while an edge is faded: the strip's last picture (content_) with
// the gradient's alpha applied to it, so whatever lies behind the strip shows at a faded edge. The
// strip's own painting on screen is held back meanwhile (WorkspaceScrollFade::eventFilter).
class WorkspaceScrollFade::Veil : public QWidget {
public:
    explicit Veil(WorkspaceScrollFade* owner) : QWidget(owner), owner_(owner) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QWidget* strip = owner_->widget();
        if (!owner_->fadeShown() || !strip || owner_->content_.isNull()) return;
        const qreal ratio = devicePixelRatioF();
        QImage masked((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        masked.setDevicePixelRatio(ratio);
        masked.fill(Qt::transparent);
        {
            QPainter picture(&masked);
            picture.setClipRect(event->rect());
            picture.drawImage(strip->pos(), owner_->content_);
            picture.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient gradient(0, 0, std::max(width(), 1), 0);
            gradient.setStops(maskStops(width(), owner_->layoutDirection(), owner_->hiddenBefore(), owner_->hiddenAfter()));
            picture.fillRect(rect(), gradient);
        }
        QPainter painter(this);
        painter.setClipRect(event->rect());
        painter.drawImage(QPoint(0, 0), masked);
    }

private:
    WorkspaceScrollFade* owner_;
};

WorkspaceScrollFade::WorkspaceScrollFade(QWidget* strip, QWidget* parent) : QScrollArea(parent), veil_(new Veil(this)) {
    setObjectName(QStringLiteral("workspace-scroll-fade"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    strip->adjustSize();
    setWidget(strip);
    // After setWidget, which turns it on: under the mask nothing of the strip may paint on screen
    // (a filled background is painted outside its paint event), so what lies behind shows.
    strip->setAutoFillBackground(false);
    watch(strip);
    setFixedHeight(strip->sizeHint().height());
    WorkspaceDragScroll::enable(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        _update();
        // The strip moved under the mask: the picture is the same, its place is not.
        if (fadeShown()) veil_->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &WorkspaceScrollFade::_update);
}

double WorkspaceScrollFade::fadeFraction(double width) { return std::min(0.5, 28.0 / (width <= 0 ? 1.0 : width)); }

QGradientStops WorkspaceScrollFade::maskStops(double width, Qt::LayoutDirection direction, bool hiddenBefore, bool hiddenAfter) {
    const bool rtl = direction == Qt::RightToLeft;
    const bool left = rtl ? hiddenAfter : hiddenBefore;
    const bool right = rtl ? hiddenBefore : hiddenAfter;
    const double f = fadeFraction(width);
    // Only the alpha counts in a mask.
    const QColor shown(0, 0, 0, 255);
    const QColor hidden(0, 0, 0, 0);
    QLinearGradient gradient;
    gradient.setColorAt(0, left ? hidden : shown);
    gradient.setColorAt(f, shown);
    gradient.setColorAt(1 - f, shown);
    gradient.setColorAt(1, right ? hidden : shown);
    return gradient.stops();
}

bool WorkspaceScrollFade::fadeShown() const { return hiddenBefore_ || hiddenAfter_; }

void WorkspaceScrollFade::_update() {
    const QScrollBar* bar = horizontalScrollBar();
    const double before = std::max(0, bar->value() - bar->minimum());
    const double after = std::max(0, bar->maximum() - bar->value());
    const bool hb = before > 1;
    const bool ha = after > 1;
    if (hb == hiddenBefore_ && ha == hiddenAfter_) return;
    const bool wasShown = fadeShown();
    hiddenBefore_ = hb;
    hiddenAfter_ = ha;
    if (fadeShown() && !wasShown) {
        if (widget()) dirty_ = widget()->rect();
        _takePicture();
    }
    if (!fadeShown()) {
        content_ = QImage();
        if (widget()) widget()->update();  // it paints itself again
    }
    veil_->update();
}

void WorkspaceScrollFade::_takePicture() {
    pictureDue_ = false;
    QRegion dirty = std::exchange(dirty_, QRegion());
    QWidget* strip = widget();
    if (!strip || !fadeShown()) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(strip->size()) * ratio).toSize();
    QImage picture = content_;  // shared until it is drawn on
    if (picture.size() != pixels || picture.devicePixelRatio() != ratio) {
        picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        dirty = strip->rect();
    }
    dirty &= strip->rect();
    if (dirty.isEmpty()) return;
    // Only what asked to repaint is drawn again, in its place.
    {
        QPainter clear(&picture);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& part : dirty) clear.fillRect(part, Qt::transparent);
    }
    painting_ = true;
    strip->render(&picture, dirty.boundingRect().topLeft(), dirty, QWidget::DrawChildren);
    painting_ = false;
    // A repaint that changed nothing (the window exposed again, the veil redrawn) ends here.
    if (picture == content_) return;
    content_ = std::move(picture);
    veil_->update(dirty.translated(strip->pos()));
}

void WorkspaceScrollFade::watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool WorkspaceScrollFade::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        // A rebuilt row's new items are held back and pictured like the old ones.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(child);
    } else if (event->type() == QEvent::Paint && fadeShown() && !painting_) {
        // The strip wants to draw itself on screen: under the mask it is drawn from a new picture,
        // taken once the event loop is free (many paints of one pass make one picture).
        auto* painted = static_cast<QWidget*>(watched);
        if (QWidget* strip = widget())
            dirty_ += static_cast<QPaintEvent*>(event)->region().translated(painted == strip ? QPoint() : painted->mapTo(strip, QPoint()));
        if (!pictureDue_) {
            pictureDue_ = true;
            QMetaObject::invokeMethod(this, &WorkspaceScrollFade::_takePicture, Qt::QueuedConnection);
        }
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void WorkspaceScrollFade::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    veil_->setGeometry(viewport()->geometry());
    veil_->raise();
    _update();
}

QWidget* workspaceRow(const QList<QWidget*>& items, int spacing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) layout->addWidget(item);
    return row;
}
