/*
 * Shows one module's page with a floating device bar, an empty location or the setup body, and
 * moves between modules by swipe, arrow button, arrow key or picker. New data enters through
 * setData, which ignores it, updates the page in place or rebuilds the body, in that order of
 * preference. Moves go out through the select callback and change nothing here but the direction
 * of the next entrance. The page widget is kept across rebuilds for the same module, so it has to
 * leave the old body before that body is deleted. The application-wide event filters watch touches
 * and keys that go to other widgets.
 */
#include "views/workspace/workspace_shell.h"
#include "platform/page_guard.h"

#include "platform/clock.h"
#include "platform/json.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/home/components/device_link_status.h"
#include "views/home/home_location_labels.h"
#include "views/workspace/workspace_picker.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/cached_shadow.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"
#include "wids/veil_overlay.h"
#include "wids/wrap_row.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QEasingCurve>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

namespace detail_workspace_shell {

// Distance from either side of the window within which a touch does not begin a swipe. The 24 in
// decide() is a literal of its own and does not follow this constant.
constexpr double kEdgeRefusal = 24;

// A strip that runs `onTap` when it is clicked anywhere outside its own buttons (a button takes its
// own click).
class TapStrip : public QWidget {
public:
    explicit TapStrip(std::function<void()> onTap) : onTap_(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Both press and release must be the left button, and the release must still lie inside
        // the strip, so dragging off it cancels the tap.
        const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (tap && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    bool pressed_ = false;
};

// One dot per module; the current one wide and in the primary colour.
class PositionDots : public QWidget {
public:
    PositionDots(int position, int count) : position_(position), count_(count) {
        setObjectName(QStringLiteral("workspace-position-dots"));
        setFixedHeight(9);
        // Each dot takes 5 plus a gap of 5, and the current one is 9 wider: three modules need 3 *
        // 10 + 9 = 39, the same total that paintEvent adds up.
        setMinimumWidth(count * 10 + 9);
    }
    int count() const { return count_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& scheme = AppTheme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        double total = 0;
        for (int i = 0; i < count_; ++i) total += (i == position_ ? 14 : 5) + 5;
        double x = (width() - total) / 2;
        for (int i = 0; i < count_; ++i) {
            // Drawing runs from left to right in both directions, so right to left the index is
            // mirrored: of four modules, number 3 is drawn first and number 0 ends up at the
            // right.
            const int at = layoutDirection() == Qt::RightToLeft ? count_ - 1 - i : i;
            const double w = at == position_ ? 14 : 5;
            painter.setBrush(at == position_ ? scheme[ColorRole::primary] : withOpacity(scheme[ColorRole::onSurfaceVariant], 0.4));
            painter.drawRoundedRect(QRectF(x + 2.5, 2, w, 5), 3, 3);
            x += w + 5;
        }
    }

private:
    int position_, count_;
};

// The previous and next arrows stand over the page's lower edge, often over a gauge's flowing band, and
// each frame under an arrow paints it again. At rest (no hover, press or focus) an arrow shows its icon
// alone, so it copies a kept picture of the icon instead of running the style sheet and the icon lookup
// at every frame; any other state is drawn by the style.
class BarArrow : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (underMouse() || isDown() || hasFocus()) {
            QToolButton::paintEvent(event);
            return;
        }
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const qreal ratio = devicePixelRatioF();
        // The kept picture depends on all of these: a theme or direction change brings another
        // icon, and a move to another screen can change the pixel ratio. Leaving one out would
        // show a stale or blurred arrow.
        if (kept_.isNull() || keptMode_ != mode || keptRatio_ != ratio || keptIcon_ != icon().cacheKey() || keptSize_ != iconSize()) {
            kept_ = icon().pixmap(iconSize(), ratio, mode);
            keptMode_ = mode;
            keptRatio_ = ratio;
            keptIcon_ = icon().cacheKey();
            keptSize_ = iconSize();
        }
        QRect place(QPoint(0, 0), iconSize());
        place.moveCenter(rect().center());
        QPainter painter(this);
        painter.drawPixmap(place, kept_);
    }

private:
    QPixmap kept_;
    QIcon::Mode keptMode_ = QIcon::Normal;
    qreal keptRatio_ = 0;
    qint64 keptIcon_ = 0;
    QSize keptSize_;
};

// An empty action gives a disabled arrow rather than none, so the bar keeps its shape at either
// end of the module order. The key becomes the object name.
QToolButton* arrow(const QString& glyph, const QString& tooltip, const QString& key, std::function<void()> action) {
    auto* button = new BarArrow;
    button->setObjectName(key);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(glyph, AppTheme::current()[ColorRole::onSurface], 28));
    button->setIconSize({28, 28});
    button->setFixedSize(48, 48);
    button->setEnabled(bool(action));
    if (action) QObject::connect(button, &QToolButton::clicked, button, [action] { action(); });
    return button;
}

// A null focus widget fails each cast, so it counts as not typing.
bool typingInto(QWidget* focus) {
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
           qobject_cast<QAbstractSpinBox*>(focus);
}

}  // namespace detail_workspace_shell

using namespace detail_workspace_shell;

std::optional<QString> workspaceLastSeen(std::optional<Instant> lastContact, Instant now) {
    if (!lastContact) return std::nullopt;
    // The count is divided as microseconds, 60'000'000 to the minute. A contact later than now
    // would give a negative age and is raised to 0, which reads as "just now". Further divisions
    // round down: 90 minutes are 1 h, and 47 hours are 1 day.
    const qint64 minutes = std::max<qint64>(0, (now - *lastContact).count() / 60'000'000);
    if (minutes < 60) {
        if (minutes == 0) return QCoreApplication::translate("DeviceWorkspaceShell", "Last seen just now");
        return QCoreApplication::translate("DeviceWorkspaceShell", "Last seen %n min ago", "", int(minutes));
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) return QCoreApplication::translate("DeviceWorkspaceShell", "Last seen %n h ago", "", int(hours));
    const qint64 days = hours / 24;
    if (days == 1) return QCoreApplication::translate("DeviceWorkspaceShell", "Last seen 1 day ago");
    return QCoreApplication::translate("DeviceWorkspaceShell", "Last seen %n days ago", "", int(days));
}

// ---- swiping ----

WorkspaceDeviceSwipe::WorkspaceDeviceSwipe(bool enabled, std::function<void(int)> onSwipe, QWidget* child, QWidget* parent)
    : QWidget(parent), enabled_(enabled), onSwipe_(std::move(onSwipe)), child_(child) {
    setObjectName(QStringLiteral("workspace-swipe"));
    child_->setParent(this);
    child_->show();
    // The filter sits on the application because touches are delivered to the controls inside the
    // page, not to this widget. With swiping disabled it is not installed, so tracking never
    // starts.
    if (enabled_) qApp->installEventFilter(this);
}

// Mouse and touchpad input is refused through `touch`. In a window 400 wide, starts from 24 to 376
// are taken, both ends included.
bool WorkspaceDeviceSwipe::accepts(bool touch, double startX, double windowWidth) {
    return touch && startX >= kEdgeRefusal && startX <= windowWidth - kEdgeRefusal;
}

// Returns +1 for the next module, -1 for the previous and 0 for no change. At a width of 400 a
// drag counts as far beyond 88; a shorter one needs more than 24 and a speed above 700. A far drag
// goes by its offset even when the finger flicks back at the end, a fast one by its velocity.
// Leftward means next, or previous in a right-to-left layout.
int WorkspaceDeviceSwipe::decide(double offset, double width, double velocity, bool rightToLeft) {
    const bool far = std::abs(offset) > 0.22 * width;
    const bool fast = std::abs(velocity) > 700 && std::abs(offset) > 24;
    if (!far && !fast) return 0;
    const double sign = far ? offset : velocity;
    if (sign == 0) return 0;
    const bool leftward = sign < 0;
    return (leftward != rightToLeft) ? 1 : -1;
}

void WorkspaceDeviceSwipe::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void WorkspaceDeviceSwipe::enter(int direction) {
    // The next module (+1) comes in from the right and the previous from the left, mirrored right
    // to left. Direction 0 gives no sideways movement, only the fade.
    const double sign = layoutDirection() == Qt::RightToLeft ? -direction : direction;
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(220);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, sign](const QVariant& value) {
        const double t = value.toDouble();
        // The page starts 8% of the width away, 32 for a width of 400, and reaches its place as t
        // becomes 1. The drag offset is kept separately, so place() can add the two.
        enterOffset_ = (1 - t) * 0.08 * width() * sign;
        enterOpacity_ = t;
        place();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WorkspaceDeviceSwipe::place() {
    // The page follows the finger at about a third of its way, so a drag of 100 moves it by 35.
    child_->setGeometry(qRound(0.35 * offset_ + enterOffset_), 0, width(), height());
    const double w = window() ? window()->width() : width();
    // The drag alone fades the page no further than half: 200 in a window 400 wide gives 0.75. The
    // lower of drag and entrance opacity wins, so an entering page can still start fully veiled.
    const double opacity = std::min(enterOpacity_, std::clamp(1 - 0.5 * std::abs(offset_) / std::max(1.0, w), 0.5, 1.0));
    // A veil, not an opacity effect: the page's tiles carry effects of their own.
    if (!fade_) fade_ = new VeilOverlay(this);
    fade_->setOpacity(opacity);
}

void WorkspaceDeviceSwipe::reset() {
    tracking_ = false;
    offset_ = 0;
    place();
}

// Touches are only watched: each touch branch returns false, so the page's own controls and
// scrolling still receive them. Only the first point counts. The same event may pass here more
// than once on its way through several receivers, and the steps below allow for that.
bool WorkspaceDeviceSwipe::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd && type != QEvent::TouchCancel)
        return QWidget::eventFilter(watched, event);
    auto* touch = static_cast<QTouchEvent*>(event);
    if (touch->points().isEmpty()) return false;
    const QEventPoint& point = touch->points().first();
    const QPointF global = point.globalPosition();
    switch (type) {
    case QEvent::TouchBegin: {
        auto* target = qobject_cast<QWidget*>(watched);
        // The filter sees the whole application, so a touch counts only when its receiver is this
        // widget, something inside it or something that contains it. For a container the position
        // is tested as well, since the touch may lie beside the page.
        if (!isVisible() || !target || (target != this && !isAncestorOf(target) && !target->isAncestorOf(this))) return false;
        if (!rect().contains(mapFromGlobal(global).toPoint())) return false;
        // The edge margin is measured against the window, not this widget, hence the conversion to
        // window coordinates.
        const double x = window()->mapFromGlobal(global).x();
        if (!accepts(touch->pointingDevice() && touch->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen, x, window()->width())) return false;
        tracking_ = true;
        offset_ = 0;
        lastX_ = global.x();
        speed_.start(global.x(), touch->timestamp());
        return false;
    }
    case QEvent::TouchUpdate:
        if (!tracking_) return false;
        // The offset is summed from differences to the last position, so an update seen a second
        // time for another receiver adds 0.
        offset_ += global.x() - lastX_;
        lastX_ = global.x();
        speed_.move(global.x(), touch->timestamp());
        place();
        return false;
    case QEvent::TouchEnd: {
        if (!tracking_) return false;
        offset_ += global.x() - lastX_;
        // The decision reads offset_, so it has to come before reset() clears it.
        const int change = decide(offset_, width(), speed_.release(global.x(), touch->timestamp()), layoutDirection() == Qt::RightToLeft);
        // The page is put back and tracking ended before the callback runs, as that may lead to
        // another page. It also keeps a repeated end event from swiping twice.
        reset();
        if (change != 0 && onSwipe_) onSwipe_(change);
        return false;
    }
    default:
        // Only a cancelled touch gets here: the page returns to its place and no module is chosen.
        if (tracking_) reset();
        return false;
    }
}

// ---- the device bar ----

WorkspaceDeviceBar::WorkspaceDeviceBar(Values values, QWidget* parent) : QWidget(parent), values_(std::move(values)) {
    setObjectName(QStringLiteral("workspace-device-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 8);
    row->setSpacing(4);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Without arrows both pointers stay null, which retranslate() checks. In a right-to-left
    // layout the previous arrow stands at the right and therefore points right.
    if (values_.showArrows)
        previous_ = arrow(rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left"), QString(), QStringLiteral("workspace-device-previous"),
                          values_.previous);
    if (previous_) row->addWidget(previous_, 0, Qt::AlignBottom);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    // Dots stand in for the arrows, and only for two to eight modules. A position of -1, a module
    // outside the scope order, shows none.
    if (!values_.showArrows && values_.count >= 2 && values_.count <= 8 && values_.position >= 0) {
        dots_ = new PositionDots(values_.position, values_.count);
        middle->addWidget(dots_);
    }
    card_ = new WorkspaceDeviceCard(values_.name, values_.details, values_.reachable, values_.openPicker, values_.settings, true, values_.status);
    // The press lands on the card's switcher, so upward drags are read there by eventFilter; the
    // swipe-up wrapper below handles no events itself.
    card_->switcher()->installEventFilter(this);
    auto* swipeUp = new QWidget;
    swipeUp->setObjectName(QStringLiteral("workspace-device-swipe-up"));
    auto* swipeLayout = new QVBoxLayout(swipeUp);
    swipeLayout->setContentsMargins(0, 0, 0, 0);
    swipeLayout->addWidget(card_);
    middle->addWidget(swipeUp);
    row->addLayout(middle, 1);
    // The card floats over the page, often over an animated gauge: its shadow is a kept picture beside
    // it, so a frame of what lies under it never blurs the card again.
    CachedShadow::under(card_, this, {});
    if (values_.showArrows)
        next_ = arrow(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), QString(), QStringLiteral("workspace-device-next"),
                      values_.next);
    if (next_) row->addWidget(next_, 0, Qt::AlignBottom);
    // Fills in the tooltips that were passed to arrow() as empty texts.
    retranslate();
}

void WorkspaceDeviceBar::retranslate() {
    // The previous module lies at the start side: left, or right in a right-to-left layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor ink = AppTheme::current()[ColorRole::onSurface];
    if (previous_) {
        previous_->setToolTip(tr("Previous device"));
        previous_->setIcon(AppIcons::icon(rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left"), ink, 28));
    }
    if (next_) {
        next_->setToolTip(tr("Next device"));
        next_->setIcon(AppIcons::icon(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), ink, 28));
    }
}

void WorkspaceDeviceBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
}

bool WorkspaceDeviceBar::eventFilter(QObject* watched, QEvent* event) {
    // An upward drag over the card opens the picker; a tap still reaches the card.
    const QEvent::Type type = event->type();
    if (watched == card_->switcher() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const double y = mouse->globalPosition().y();
        if (type == QEvent::MouseButtonPress) {
            dragging_ = true;
            dragStartY_ = y;
            dragSum_ = 0;
            speed_.start(y, mouse->timestamp());
        } else if (type == QEvent::MouseMove && dragging_) {
            // The sum is taken from the press position rather than added up step by step, so a
            // missed move does no harm.
            dragSum_ = y - dragStartY_;
            speed_.move(y, mouse->timestamp());
        } else if (type == QEvent::MouseButtonRelease && dragging_) {
            dragging_ = false;
            const bool up = opensPicker(y - dragStartY_, speed_.release(y, mouse->timestamp()));
            dragSum_ = 0;
            // The release is consumed after an upward drag, so the switcher does not take the same
            // gesture as a tap. Press, moves and other releases go on to it.
            if (up) {
                if (values_.openPicker) values_.openPicker();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Screen y grows downwards, so an upward drag is negative. Going from 500 to 480 gives -20 and
// opens the picker; a slow move from 500 to 490 does not and remains a tap. An upward flick faster
// than 300 opens it over any distance.
bool WorkspaceDeviceBar::opensPicker(double sum, double velocity) { return velocity < -300 || sum < -16; }

// ---- the shell ----

DeviceWorkspaceShell::DeviceWorkspaceShell(WorkspaceShellCallbacks callbacks, std::function<QWidget*(QWidget*)> navigationPanel, QList<QWidget*> actions,
                                           QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), scaffold_(new CScaffold), appBar_(new CAppBar2), menu_(new QToolButton) {
    setObjectName(QStringLiteral("workspace-shell"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    appBar_->setTransparent(true);
    appBar_->setToolbarHeight(48);
    appBar_->setActions(actions);
    menu_->setObjectName(QStringLiteral("workspace-menu-button"));
    menu_->setFixedSize(40, 40);
    menu_->setIconSize({24, 24});
    menu_->setAutoRaise(true);
    menu_->setToolTip(tr("Menu"));
    menu_->setIcon(AppIcons::icon(QStringLiteral("menu"), AppTheme::current()[ColorRole::onSurface]));
    connect(menu_, &QToolButton::clicked, scaffold_, &CScaffold::openNavigationPanel);
    appBar_->setLeading(menu_);
    scaffold_->setAppBar(appBar_);
    scaffold_->setGradient(true);
    scaffold_->setBodyPadding({});
    // The panel is built against the scaffold's own host widget; without a builder the scaffold is
    // given no panel.
    scaffold_->setNavigationPanel(navigationPanel ? navigationPanel(scaffold_->navigationPanelHost()) : nullptr);
    auto* host = new QWidget;
    // rebuild() looks this widget up by its name, so the two strings must stay the same.
    host->setObjectName(QStringLiteral("workspace-body-host"));
    new QVBoxLayout(host);
    host->layout()->setContentsMargins(0, 0, 0, 0);
    scaffold_->setBody(host);
    // Installed on the application so that Left and Right work whichever control of the window has
    // the focus.
    qApp->installEventFilter(this);
}

QString DeviceWorkspaceShell::_scopeId() const {
    if (const auto* device = std::get_if<WorkspaceDevice>(&data_.root)) return device->scopeId;
    if (const auto* empty = std::get_if<WorkspaceLocationEmpty>(&data_.root)) return empty->scopeId;
    // Any other root counts as the scope of all locations.
    return HomeLocationScope::all;
}

// Both conditions matter: deviceBody() and _openPicker() dereference the module on the strength of
// this answer.
bool DeviceWorkspaceShell::deviceMode() const { return std::holds_alternative<WorkspaceDevice>(data_.root) && data_.module.has_value(); }

QString DeviceWorkspaceShell::_title() const {
    // The device bar's card already carries the module's name, so the title stays empty.
    if (deviceMode()) return {};
    if (std::holds_alternative<WorkspaceLocationEmpty>(data_.root)) return homeLocationScopeLabel(data_.prefs, _scopeId());
    return tr("IVRA");
}

namespace detail_workspace_shell {

// The same root, module (with its groups), preferences, order, entries, recents and counts.
bool sameShown(const WorkspaceShellData& a, const WorkspaceShellData& b) {
    if (!(a.root == b.root && a.scopeOrder == b.scopeOrder && a.entries == b.entries && a.recents == b.recents &&
          a.pendingCount == b.pendingCount && a.wideWindow == b.wideWindow && a.module.has_value() == b.module.has_value()))
        return false;
    if (!sameJson(a.prefs.toMap(), b.prefs.toMap())) return false;
    // Both sides were found above to agree on having a module, so testing one is enough.
    if (!a.module) return true;
    // Groups and schema are compared besides the module's own equality, so that a difference in
    // either still leads to an update of the page.
    if (!(*a.module == *b.module) || a.module->schema != b.module->schema) return false;
    const QList<GroupM> left = a.module->groups.value_or(QList<GroupM>());
    const QList<GroupM> right = b.module->groups.value_or(QList<GroupM>());
    if (left.size() != right.size()) return false;
    for (qsizetype k = 0; k < left.size(); ++k)
        if (!sameJson(left[k].toMap(), right[k].toMap())) return false;
    return true;
}
// Finds the entry of the shown module. None is returned when there is no module or when the
// entries do not list it; callers then treat the module as reachable and name it from its own
// data.
std::optional<WorkspacePickerEntry> entryOf(const WorkspaceShellData& data) {
    if (!data.module) return std::nullopt;
    for (const WorkspacePickerEntry& entry : data.entries) {
        if (entry.mid == data.module->mid) return entry;
    }
    return std::nullopt;
}
}  // namespace detail_workspace_shell

bool DeviceWorkspaceShell::shownReachable() const {
    const std::optional<WorkspacePickerEntry> entry = entryOf(data_);
    return !entry || entry->reachable;
}

QString DeviceWorkspaceShell::_cardName() const {
    if (const std::optional<WorkspacePickerEntry> entry = entryOf(data_)) return entry->label;
    return data_.module ? homeLocationModuleLabel(*data_.module) : QString();
}

// Joins the scope and the state, such as "Kitchen · 2 on". An empty result is meaningful: the card
// is then built without a details line, and a change between empty and not empty forces a rebuild.
QString DeviceWorkspaceShell::_cardDetails() const {
    if (!data_.module) return {};
    const std::optional<WorkspacePickerEntry> entry = entryOf(data_);
    const QString scope = _scopeId();
    QString scopePart;
    // The scope is named only when there are locations and one of them is chosen.
    if (data_.prefs.hasLocations() && scope != HomeLocationScope::all) scopePart = homeLocationScopeLabel(data_.prefs, scope);
    QString statusPart;
    if (!entry || entry->reachable) {
        // A reachable module without visible outputs leaves the state empty rather than reading
        // "All off".
        const QList<ModuleDOut> visible = data_.module->visible_douts();
        if (!visible.isEmpty()) {
            const int on = int(std::count_if(visible.begin(), visible.end(), [](const ModuleDOut& o) { return o.state == 1; }));
            statusPart = on == 0 ? tr("All off") : tr("%n on", "", on);
        }
    } else {
        // An unreachable module shows the age of its last contact instead of its outputs, or
        // nothing when no contact is known.
        statusPart = workspaceLastSeen(data_.module->uat, Clock::I().now()).value_or(QString());
    }
    if (scopePart.isEmpty() && statusPart.isEmpty()) {
        // The type label is the last resort, left out when the label already begins with it, as
        // the labels built from a type label do.
        if (entry && !entry->label.startsWith(entry->typeLabel)) return entry->typeLabel;
        return {};
    }
    QStringList parts{scopePart, statusPart};
    // Dropping the empty part first avoids a separator with nothing on one side.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

double DeviceWorkspaceShell::pageOpacity() const { return dim_ ? dim_->opacity() : 1.0; }

void DeviceWorkspaceShell::setData(WorkspaceShellData data, bool redraw) {
    // A refresh follows every packet of any module: when nothing this shell shows has changed, the page
    // keeps its widgets as they are (a command on its way, the focus, a scroll position).
    if (!redraw && body_ && deviceMode() && detail_workspace_shell::sameShown(data_, data)) return;
    // A refusal comes before anything is moved out of `data`, so it is still whole for the rebuild
    // below. With `redraw` neither shortcut is tried.
    if (!redraw && updateInPlace(data)) return;
    data_ = std::move(data);
    rebuild();
}

// Takes new data for the module already on the page without building the body again; false means
// nothing was changed and the caller must rebuild. What is compared below was fixed when the body
// was built: the order behind arrows, dots and swiping, the pending banner, the veil and the
// settings button. Entries and recents are not compared, since they are read again for the card's
// texts and when the picker opens.
bool DeviceWorkspaceShell::updateInPlace(WorkspaceShellData& data) {
    using detail_workspace_shell::entryOf;
    if (!body_ || !deviceMode() || !page_ || !bar_ || !data.module || pageMid_ != data.module->mid) return false;
    const ModuleVM& before = *data_.module;
    const ModuleVM& after = *data.module;
    const std::optional<WorkspacePickerEntry> entryBefore = entryOf(data_);
    const std::optional<WorkspacePickerEntry> entryAfter = entryOf(data);
    const bool reachableBefore = !entryBefore || entryBefore->reachable;
    const bool reachableAfter = !entryAfter || entryAfter->reachable;
    if (!(data.root == data_.root && data.scopeOrder == data_.scopeOrder && data.pendingCount == data_.pendingCount &&
          data.wideWindow == data_.wideWindow && before.schema == after.schema && reachableBefore == reachableAfter &&
          sameJson(data.prefs.toMap(), data_.prefs.toMap())))
        return false;
    // Only the presence of a settings action is compared, because the card is built with or
    // without its button; the action itself is asked for again at the tap.
    const bool settingsBefore = callbacks_.settings && bool(callbacks_.settings(before));
    const bool settingsAfter = callbacks_.settings && bool(callbacks_.settings(after));
    if (settingsBefore != settingsAfter) return false;
    // Has to be read from the old data, before the move replaces it.
    const QString detailsBefore = _cardDetails();
    // `before` and `after` must not be used past this point: data_ now holds the new module, and
    // `data` has been moved from.
    data_ = std::move(data);
    const QString details = _cardDetails();
    // The page takes the module itself: the same page comes back, drawn again only where its rows changed.
    QWidget* page = callbacks_.page ? callbacks_.page(*data_.module, page_) : page_.data();
    if (page != page_ || detailsBefore.isEmpty() != details.isEmpty()) {
        // Another page or another line on the card: the body is built again (the page handed back,
        // if another, goes in its place there).
        if (page != page_) {
            if (page_) page_->deleteLater();
            // pageMid_ still names this module, so deviceBody() picks the new page up as the one
            // to reuse.
            page_ = page;
        }
        rebuild();
        return true;
    }
    appBar_->setTitle(_title());
    bar_->card()->setTexts(_cardName(), details);
    // The transport chips are updated in place too, since the card that holds them is not built
    // again.
    if (linkStatus_) linkStatus_->setModule(*data_.module);
    return true;
}

// Asks for the module `offset` steps along the scope order; without such a neighbour nothing
// happens.
void DeviceWorkspaceShell::_swipe(int offset) {
    if (!data_.module) return;
    const std::optional<QString> next = workspaceNeighbour(data_.scopeOrder, data_.module->mid, offset);
    if (!next) return;
    // Set before select, so that the body built for the new module can enter from the matching
    // side.
    direction_ = offset;
    if (callbacks_.select) callbacks_.select(*next, _scopeId());
}

void DeviceWorkspaceShell::_openPicker() {
    WorkspacePickerSheet sheet;
    sheet.prefs = data_.prefs;
    sheet.entries = data_.entries;
    sheet.recents = data_.recents;
    sheet.scope = _scopeId();
    sheet.onManageDevices = callbacks_.openDevices;
    sheet.onManageLocations = callbacks_.openLocations;
    if (deviceMode()) {
        // A copy, because the chip builder stored in the sheet can run after new data has replaced
        // data_.
        const ModuleVM module = *data_.module;
        sheet.currentMid = module.mid;
        sheet.cardName = _cardName();
        sheet.cardDetails = _cardDetails();
        sheet.linkStatus = [module] { return static_cast<QWidget*>(new DeviceLinkStatus(module, true)); };
        if (callbacks_.menu) sheet.menuItems = callbacks_.menu(module);
        if (callbacks_.settings) sheet.onSettings = callbacks_.settings(module);
    }
    // The sheet answers later, so the coroutine runs detached and gets a guard instead of a plain
    // pointer.
    detach(pick(PageGuard(this), std::move(sheet)), "DeviceWorkspaceShell picker");
}

Task<> DeviceWorkspaceShell::pick(PageGuard<DeviceWorkspaceShell> self, WorkspacePickerSheet sheet) {
    // The guard is tested before the wait for the window and again after it, since the shell may
    // be destroyed while the sheet is open. The function is static so that it cannot use `this` by
    // mistake.
    const WorkspacePickerSheet::Result chosen = co_await WorkspacePickerSheet::showWorkspacePicker(std::move(sheet), self ? self->window() : nullptr);
    if (!self || !chosen) co_return;
    // A picked module has no side to come from: 0 makes its page fade in without sliding.
    self->direction_ = 0;
    if (self->callbacks_.select) self->callbacks_.select(chosen->first, chosen->second);
}

QString DeviceWorkspaceShell::pendingText(int count) {
    return count == 1 ? tr("1 new device found") : tr("%n new devices found", "", count);
}

QWidget* DeviceWorkspaceShell::pendingBanner() {
    auto* banner = new detail_workspace_shell::TapStrip(callbacks_.reviewPending);
    banner->setObjectName(QStringLiteral("workspace-pending-banner"));
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, AppTheme::current()[ColorRole::secondaryContainer]);
    banner->setPalette(palette);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 6, 8, 6);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(QStringLiteral("wifi_find"), AppTheme::current()[ColorRole::onSecondaryContainer], 20, glyph->devicePixelRatioF()));
    row->addWidget(glyph);
    auto* text = new QLabel;
    text->setObjectName(QStringLiteral("workspace-pending-text"));
    // The closure stays registered in texts_ and is applied again after a language change, reading
    // the count held at that time.
    texts_.text(text, [this] { return pendingText(data_.pendingCount); });
    row->addWidget(text, 1);
    auto* review = new AppButton(QString(), callbacks_.reviewPending, AppButtonVariant::text);
    review->setObjectName(QStringLiteral("workspace-pending-review"));
    texts_.text(review, [] { return tr("Review"); });
    row->addWidget(review);
    return banner;
}

QWidget* DeviceWorkspaceShell::locationEmpty() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("workspace-location-empty"));
    auto* column = new QVBoxLayout(body);
    column->addStretch();
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("location_on"), AppTheme::current()[ColorRole::onSurfaceVariant], 48, icon->devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel;
    title->setObjectName(QStringLiteral("workspace-location-empty-title"));
    texts_.text(title, [] { return tr("No modules in this location"); });
    QFont f = title->font();
    f.setBold(true);
    f.setPixelSize(16);
    title->setFont(f);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* scope = new QLabel;
    scope->setObjectName(QStringLiteral("workspace-location-empty-scope"));
    scope->setTextFormat(Qt::PlainText);
    texts_.text(scope, [this] { return homeLocationScopeLabel(data_.prefs, _scopeId()); });
    QPalette palette = scope->palette();
    palette.setColor(QPalette::WindowText, AppTheme::current()[ColorRole::onSurfaceVariant]);
    scope->setPalette(palette);
    column->addWidget(scope, 0, Qt::AlignHCenter);
    const PageGuard self(this);
    auto* change = new AppButton(QString(), [self] {
        if (self) self->_openPicker();
    }, AppButtonVariant::secondary);
    change->setObjectName(QStringLiteral("workspace-change-location"));
    texts_.text(change, [] { return tr("Change location"); });
    auto* manage = new AppButton(QString(), callbacks_.openDevices, AppButtonVariant::secondary);
    manage->setObjectName(QStringLiteral("workspace-manage-devices"));
    texts_.text(manage, [] { return tr("Manage devices"); });
    // Side by side where they fit, the second below the first on a narrow window.
    auto* buttons = new WrapRow(8, 0);
    buttons->setObjectName(QStringLiteral("workspace-location-empty-buttons"));
    buttons->add(change);
    buttons->add(manage);
    // The row's width follows its buttons' texts, and its order the reading direction.
    texts_.add([buttons = QPointer<WrapRow>(buttons), change = QPointer<QWidget>(change), manage = QPointer<QWidget>(manage)] {
        if (!buttons || !change || !manage) return;
        // The hint is both buttons plus the gap of 8: 120 and 150 ask for 278, and in less room
        // the second button wraps.
        buttons->setHintWidth(change->sizeHint().width() + 8 + manage->sizeHint().width());
        buttons->relayout();
    });
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    column->addStretch();
    return body;
}

QWidget* DeviceWorkspaceShell::deviceBody() {
    const ModuleVM& module = *data_.module;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("workspace-device-body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (data_.pendingCount > 0) column->addWidget(pendingBanner());

    const QString pageMidBefore = pageMid_;
    // A page is offered for reuse only to the module it was built for.
    QWidget* reuse = pageMid_ == module.mid ? page_.data() : nullptr;
    // The page still sits in the old body, which rebuild() deletes together with its children.
    // Taking it out here is what keeps it alive.
    if (reuse) reuse->setParent(nullptr);
    QWidget* page = callbacks_.page ? callbacks_.page(module, reuse) : new QWidget;
    // The callback may answer with a different widget. The offered page has no parent any more, so
    // it must be deleted here or nothing would do it.
    if (reuse && page != reuse) reuse->deleteLater();
    // Compared before pageMid_ takes the new id; the veil and the entrance below both depend on
    // it.
    const bool changed = pageMid_ != module.mid;
    page_ = page;
    pageMid_ = module.mid;
    page->setObjectName(QStringLiteral("workspace-") + module.mid);

    const PageGuard self(this);
    // Swiping needs a second module to go to. The swipe widget becomes the page's parent, which
    // puts the page into the new body.
    auto* swipe = new WorkspaceDeviceSwipe(data_.scopeOrder.size() >= 2, [self](int offset) {
        if (self) self->_swipe(offset);
    }, page);
    swipe_ = swipe;
    const bool reachable = shownReachable();
    // The dimming is a veil over the page rather than an opacity effect on it, so that nothing on the
    // page is drawn through a second offscreen picture.
    auto* effect = new VeilOverlay(swipe);
    effect->setObjectName(QStringLiteral("workspace-page-reachability"));
    // Read from the old veil before dim_ is replaced, so that the new one can continue from the
    // opacity last set.
    const double previous = dim_ ? dim_->opacity() : 1.0;
    dim_ = effect;
    const double target = reachable ? 1.0 : 0.55;
    // A different module starts at its own opacity at once. The same module starts from the
    // previous value and fades for 300 ms, for instance from 1.0 to 0.55 when it becomes
    // unreachable.
    effect->setOpacity(changed ? target : previous);
    if (!changed && previous != target) {
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(300);
        fade->setEndValue(target);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        effect->setOpacity(target);  // the value tests and later builds read; the animation draws the way there
    }
    column->addWidget(swipe, 1);
    // The first page after start or after a body without a module has no predecessor and appears
    // without an entrance.
    if (changed && !pageMidBefore.isEmpty()) swipe->enter(direction_);

    // The device bar floats over the page's lower edge.
    WorkspaceDeviceBar::Values values;
    values.name = _cardName();
    values.details = _cardDetails();
    values.reachable = reachable;
    values.openPicker = [self] {
        if (self) self->_openPicker();
    };
    // The module as shown at the tap: the bar stays while pushes bring it new data.
    if (callbacks_.settings && callbacks_.settings(module)) values.settings = [self] {
            if (!self || !self->data_.module) return;
            // The callback is asked again with the current module and may now return no action,
            // hence the test before the call.
            if (const std::function<void()> open = self->callbacks_.settings(*self->data_.module)) open();
        };
    auto* status = new DeviceLinkStatus(module, true);
    linkStatus_ = status;
    values.status = status;
    // Without a neighbour the callback stays empty, and the bar then shows this arrow disabled.
    if (workspaceNeighbour(data_.scopeOrder, module.mid, -1)) values.previous = [self] {
            if (self) self->_swipe(-1);
        };
    if (workspaceNeighbour(data_.scopeOrder, module.mid, +1)) values.next = [self] {
            if (self) self->_swipe(+1);
        };
    // Arrows need a window of at least 720 and two modules; otherwise the bar may show position
    // dots instead.
    values.showArrows = window()->width() >= 720 && data_.scopeOrder.size() >= 2;
    values.position = int(data_.scopeOrder.indexOf(module.mid));
    values.count = int(data_.scopeOrder.size());
    // The bar is a child of the body but not in its layout, so it can overlap the page; placeBar()
    // gives it its geometry.
    bar_ = new WorkspaceDeviceBar(std::move(values), body);
    bar_->raise();
    return body;
}

void DeviceWorkspaceShell::placeBar() {
    if (!bar_ || !bar_->parentWidget()) return;
    QWidget* body = bar_->parentWidget();
    // The height comes from the hint, which follows the card's content: a hint of 90 in a body 700
    // high puts the bar at y 610.
    const int h = bar_->sizeHint().height();
    bar_->setGeometry(0, body->height() - h, body->width(), h);
    bar_->raise();
    // The page keeps its last content clear of the bar.
    barHeight_ = h;
    // A scroll page adds the height below its content, so the last row can be scrolled clear of
    // the bar. Any other page gets it as a bottom margin.
    if (auto* scroll = qobject_cast<WorkspaceScrollPage*>(page_.data())) scroll->setBottomInset(barHeight_);
    else if (page_) page_->setContentsMargins(0, 0, 0, barHeight_);
}

// Replaces the body. The order matters: focus and place are noted while the old body is still
// shown, the new body is built and takes the page over, and only then is the old one removed. The
// bar is placed once the new body is in the layout, and the focus returns last.
void DeviceWorkspaceShell::rebuild() {
    QWidget* host = scaffold_->findChild<QWidget*>(QStringLiteral("workspace-body-host"));
    // The page is kept across a rebuild of the body around it; its focused control keeps the focus.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Only focus inside the kept page is restored; a weak pointer holds it because the page may
    // delete that control while it is updated.
    if (focused && !(page_ && page_->isAncestorOf(focused))) focused = nullptr;
    // A control the page draws again for its new state (a tile switched from the keyboard) is found
    // by its place on the page.
    const FocusPlace place = focused ? FocusPlace::of(page_) : FocusPlace();
    // Hiding the old body moves the focus away for a moment: given back, it keeps the ring the
    // keyboard gave it.
    const bool byKeyboard = focused && FocusRing::on(focused);
    appBar_->setTitle(_title());
    menu_->setVisible(!data_.wideWindow);
    // The registered texts belong to the old body's labels, so they go before the new body
    // registers its own.
    texts_.clear();
    QWidget* next = nullptr;
    if (deviceMode()) {
        next = deviceBody();
    } else {
        if (page_) page_->deleteLater();
        page_ = nullptr;
        // Forgetting the id makes the next module count as a first page, which is built anew and
        // enters without movement.
        pageMid_.clear();
        bar_ = nullptr;
        swipe_ = nullptr;
        dim_ = nullptr;
        if (std::holds_alternative<WorkspaceLocationEmpty>(data_.root))
            next = locationEmpty();
        else
            next = callbacks_.setupBody ? callbacks_.setupBody() : new QWidget;
    }
    if (body_) {
        host->layout()->removeWidget(body_);
        // Deletion waits for the event loop, so the old body is hidden now to keep it from showing
        // beside the new one.
        body_->hide();
        body_->deleteLater();
    }
    body_ = next;
    host->layout()->addWidget(next);
    next->show();
    // The body gets its size from the layout, possibly after this shell's own resize, so its
    // events are watched to place the bar again.
    next->installEventFilter(this);
    placeBar();
    // The same control is preferred while it is still visible in this window; otherwise the noted
    // place on the page decides what gets the focus.
    if (focused && focused->isVisible() && focused->window() == window())
        focused->setFocus(byKeyboard ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
    else if (page_) place.restore(page_);
}

void DeviceWorkspaceShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBar();
}

void DeviceWorkspaceShell::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
}

void DeviceWorkspaceShell::retranslate() {
    menu_->setToolTip(tr("Menu"));
    appBar_->setTitle(_title());
    if (deviceMode() && bar_) {
        const QString details = _cardDetails();
        // A card is built with or without its details line: one that gains or loses it is built again.
        if (bar_->card()->details().isEmpty() != details.isEmpty()) return rebuild();
        bar_->card()->setTexts(_cardName(), details);
    }
    // Covers the texts of the banner and the empty location, which are registered rather than set
    // by name here.
    texts_.apply();
}

bool DeviceWorkspaceShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) placeBar();
    // Left and Right page between modules (mirrored right to left) while no text field has the focus.
    if (event->type() == QEvent::KeyPress && deviceMode() && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && key->modifiers() == Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            auto* target = qobject_cast<QWidget*>(watched);
            // The filter sees keys for other windows as well; only those for this window, the
            // shell or a widget inside it count.
            const bool ours = target && (target == window() || isAncestorOf(target) || target == this);
            if (ours && !typingInto(focus) && window()->isActiveWindow()) {
                const bool rtl = layoutDirection() == Qt::RightToLeft;
                // Right means the next module from left to right and the previous one from right
                // to left; Left is the opposite.
                const int offset = (key->key() == Qt::Key_Right) != rtl ? +1 : -1;
                _swipe(offset);
                // The key is consumed even when there is no neighbour, so at the end of the order
                // it does not go on to the focused control.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

WorkspaceScrollPage::WorkspaceScrollPage(QWidget* content, QWidget* parent)
    : QWidget(parent), area_(new QScrollArea(this)), inner_(new QWidget), content_(content) {
    area_->setFrameShape(QFrame::NoFrame);
    // place() sizes the inner widget itself, since its height includes the bar's inset; automatic
    // resizing would override that.
    area_->setWidgetResizable(false);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->viewport()->setAutoFillBackground(false);
    inner_->setAutoFillBackground(false);
    content_->setParent(inner_);
    area_->setWidget(inner_);
    // The inner widget has no layout, so a content whose size hint changes reports it here as a
    // LayoutRequest.
    inner_->installEventFilter(this);
    WorkspaceDragScroll::enable(area_);
}

bool WorkspaceScrollPage::eventFilter(QObject* watched, QEvent* event) {
    // The content asks for another height whenever it is drawn again.
    if (watched == inner_ && event->type() == QEvent::LayoutRequest) place();
    return QWidget::eventFilter(watched, event);
}

void WorkspaceScrollPage::setBottomInset(int inset) {
    // placeBar() passes the inset on each call, mostly unchanged, and this saves laying the page
    // out again.
    if (bottomInset_ == inset) return;
    bottomInset_ = inset;
    place();
}

void WorkspaceScrollPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The area is sized first because place() works from the width of its viewport.
    area_->setGeometry(rect());
    place();
}

void WorkspaceScrollPage::place() {
    const double width = area_->viewport()->width();
    const double gutter = AdaptiveBreakpoints::gutterForWidth(width);
    const double maxWidth = AdaptiveBreakpoints::pageMaxWidthForWidth(width, 1120, 1280, 960);
    // In a viewport of 1000, a gutter of 24 and a maximum of 960 give a column of 952 starting at
    // x 24. When two gutters exceed the width, the column becomes 0 instead of negative.
    const int columnWidth = int(std::max(0.0, std::min(width - 2 * gutter, maxWidth)));
    const int x = int((width - columnWidth) / 2);
    // Content that wraps has to be asked for its height at this column width; its plain size hint
    // could be for another width.
    const int contentHeight = content_->hasHeightForWidth() ? content_->heightForWidth(columnWidth) : content_->sizeHint().height();
    content_->setGeometry(x, 8, columnWidth, contentHeight);
    // The scroll height is 8 above the content, the bar's inset and 12 below: content of 600 with
    // an inset of 90 gives 710.
    inner_->resize(int(width), 8 + contentHeight + bottomInset_ + 12);
}
