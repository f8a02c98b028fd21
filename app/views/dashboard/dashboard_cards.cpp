/*
 * Builds the dashboard cards for security, water-level and watering modules, with the chips, pills
 * and metric tile inside them, and refreshes them in place as module data changes. A concrete
 * card's constructor calls rebuild(), which records the module's shape string and lets build()
 * create the widgets and register setters in texts_ and looks_. setModule() then compares shapes:
 * the same shape reruns the text setters, which read module_ afresh, and a different one replaces
 * the content. So shapeOf() and build() must agree on what a card consists of. Output and schedule
 * taps leave through Handlers as detached tasks, and a chip that was given a command drops further
 * taps while it is in flight.
 */
#include "views/dashboard/dashboard_cards.h"
#include "platform/page_guard.h"

#include "platform/registry.h"
#include "services/handlers.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/dashboard/dashboard_items.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/home/components/device_card.h"
#include "views/security_system/wss_on_off.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/io_state_unknown.h"
#include "wids/key_activation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_dashboard_cards {

// Compared on release, not by a timer: 499 ms is still a tap, 500 ms is a long press, and nothing
// happens while the button stays down.
constexpr qint64 kLongPressMs = 500;

// Children side by side, wrapping to new rows, 6 px apart both ways (mirrored right to left).
class ChipWrap : public QWidget {
public:
    // The height depends on how many rows the width allows, so the size policy has to announce
    // height-for-width; otherwise a parent layout would not ask heightForWidth().
    ChipWrap() {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setObjectName(QStringLiteral("dashboardChips"));
    }
    // setParent() hides a widget, hence the show(). No layout watches these children, so
    // updateGeometry() tells the parent layout that the wanted height may have changed.
    void add(QWidget* child) {
        child->setParent(this);
        children_.append(child);
        child->show();
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // The preferred width is a fixed 200, while the height is measured for the present width, or
    // for 400 as long as that is zero.
    QSize sizeHint() const override { return {200, place(width() > 0 ? width() : 400, false)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Measuring and placing share this one pass so that they cannot disagree; with `apply` false
    // nothing moves and just the height is returned. Example: width 200 and chips 90, 90 and 60
    // wide, 28 high. The second starts at 96 and ends at 186, so it fits; the third would start at
    // 192 and end at 252, so it wraps to y = 34, and the result is 34 + 28 = 62.
    int place(int width, bool apply) const {
        int x = 0, y = 0, rowHeight = 0;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (QWidget* child : children_) {
            const QSize hint = child->sizeHint();
            // A chip wider than the row is cut to the row's width, and the lower bound of 1 keeps
            // that width positive while the widget itself has none.
            const int w = std::min(hint.width(), std::max(1, width));
            // The first chip of a row stays where it is even if it does not fit, as at width 0;
            // wrapping it would leave an empty row above.
            if (x > 0 && x + w > width) {
                x = 0;
                y += rowHeight + 6;
                rowHeight = 0;
            }
            // Right to left, the position is counted from the other edge: width 200, x 96 and w 90
            // give 200 - 96 - 90 = 14.
            if (apply) child->setGeometry(rtl ? width - x - w : x, y, w, hint.height());
            x += w + 6;
            rowHeight = std::max(rowHeight, hint.height());
        }
        // `y` is the top of the last row, so the height ends with that row and carries no trailing
        // gap.
        return children_.isEmpty() ? 0 : y + rowHeight;
    }
    QList<QWidget*> children_;
};

// A chip or pill: a rounded fill, a tap and a long press (also the right click and the menu key).
class Pressable : public QWidget {
public:
    // Either action may be empty. With both empty the widget gets no hand cursor and no key
    // activation, which is how pills that merely display a state are made.
    void setActions(std::function<void()> tap, std::function<void()> longPress) {
        tap_ = std::move(tap);
        longPress_ = std::move(longPress);
        if (tap_ || longPress_) {
            setCursor(Qt::PointingHandCursor);
            // Without a tap the keys run the long press instead, so a chip for a locked output can
            // still open its menu from the keyboard.
            enableKeyActivation(this, [this] { tap_ ? tap_() : longPress_(); }, 14);
        }
        if (longPress_) DashboardUi::onContextMenu(this, [this] { longPress_(); });
    }
    void setFill(QColor fill) {
        fill_ = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(path, fill_);
    }
    // Accepting the press keeps it from going on to the parent widgets, among them the card with
    // its own tap. Other buttons take the default path.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        pressedAt_ = QDateTime::currentMSecsSinceEpoch();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A negative time means that no left press began here, so this release belongs to someone
        // else.
        if (pressedAt_ < 0) return QWidget::mouseReleaseEvent(event);
        const qint64 held = QDateTime::currentMSecsSinceEpoch() - pressedAt_;
        // Cleared before a callback runs, so the next release without a press of its own is not
        // taken for a second tap.
        pressedAt_ = -1;
        // Dragging off the widget before letting go cancels both the tap and the long press.
        if (!rect().contains(event->position().toPoint())) return;
        // A long hold without a long-press action falls through to the tap: 600 ms on a chip with
        // just a tap still taps. The reverse does not hold, since a short press on a chip with
        // just a long press does nothing.
        if (held >= kLongPressMs && longPress_)
            longPress_();
        else if (tap_)
            tap_();
    }

private:
    std::function<void()> tap_, longPress_;
    QColor fill_;
    qint64 pressedAt_ = -1;
};

// The button is returned without a parent; the caller's layout adopts it. Its icon depends on the
// theme and its texts on the language, so they go into separate setter lists that the owner
// applies again on the matching change.
QWidget* starButton(std::function<void()> onFavorite, InPlaceSetters& texts, InPlaceSetters& looks) {
    auto* star = new QToolButton;
    star->setObjectName(QStringLiteral("dashboardFavoriteStar"));
    star->setAutoRaise(true);
    looks.with(star, [](QToolButton* s) { s->setIcon(AppIcons::icon(QStringLiteral("star"), AppTheme::current()[ColorRole::onSurfaceVariant], 20)); });
    texts.with(star, [](QToolButton* s) {
        // A free function has no tr() of its own, so these strings are looked up in the
        // _LargeMetric context, also when the star sits on the security card.
        s->setToolTip(_LargeMetric::tr("Favorite"));
        s->setAccessibleName(_LargeMetric::tr("Favorite"));
    });
    QObject::connect(star, &QToolButton::clicked, star, [onFavorite] {
        // Calling an empty std::function throws, so a star without a callback ignores the click.
        if (onFavorite) onFavorite();
    });
    return star;
}

QLabel* plainText(const QString& text) {
    auto* label = new QLabel(text);
    // QLabel's default is to detect rich text by itself; the plain format shows markup characters
    // as they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A small spinner at the end of a chip's row, hidden until its command is on its way.
QWidget* commandSpinner(QHBoxLayout* row) {
    auto* spinner = new _PendingIndicator;
    spinner->setObjectName(QStringLiteral("dashboardChipBusy"));
    spinner->setFixedSize(14, 14);
    // A hidden widget takes no room in a box layout, so the chip is narrower until the spinner
    // appears.
    spinner->hide();
    row->addWidget(spinner);
    return spinner;
}

// Shows `spinner` while `busy` holds, following the commands in flight.
void followCommand(QWidget* chip, QWidget* spinner, std::function<bool()> busy) {
    // isVisibleTo() asks whether the spinner would show if its parent did. isVisible() would be
    // false for a chip that is not on screen yet, whatever the spinner's own state.
    const auto show = [spinner, busy] {
        if (spinner->isVisibleTo(spinner->parentWidget()) != busy()) spinner->setVisible(busy());
    };
    // The chip is the connection's context, so the connection ends when a rebuild deletes the
    // chip. Each call adds another connection, which is why a chip's command is set once, when it
    // is built.
    QObject::connect(&CommandsInFlight::I(), &CommandsInFlight::changed, chip, show);
    // Picks up a command that was already in flight, for example when the card was rebuilt halfway
    // through it.
    show();
}

// Sets `label`'s text when it changes (a label set again tells assistive technology again).
void setTextIfNew(ElidedLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// A shape's part for the outputs `outputs`: which they are and which of them take a tap.
QString outputsShape(const QList<ModuleDOut>& outputs) {
    // Example: output 3 free and output 5 locked give "3,5L,". Order counts, and a missing
    // `locked` counts as free. Names and on/off states are left out on purpose, because setters
    // update those without a rebuild.
    QString shape;
    for (const ModuleDOut& output : outputs)
        shape += QString::number(output.id) + (output.locked.value_or(0) == 1 ? QLatin1String("L,") : QLatin1String(","));
    return shape;
}

}  // namespace detail_dashboard_cards

using namespace detail_dashboard_cards;

// ---- small components ----

_MiniAction::_MiniAction(const QString& icon, const QString& label, const QString& state, bool active, std::function<void()> onTap,
                         std::function<void()> onLongPress, QWidget* parent)
    : QWidget(parent), icon_(icon), label_(label), state_(state), active_(active), onTap_(std::move(onTap)),
      onLongPress_(std::move(onLongPress)) {
    setObjectName(QStringLiteral("dashboardMiniAction"));
    auto* chip = new Pressable;
    chip->setObjectName(QStringLiteral("dashboardMiniActionFill"));
    // An empty callback is passed on as an empty function instead of a lambda that does nothing,
    // since Pressable decides by it whether to offer a cursor and keys. The tap goes through tap()
    // to get the busy check.
    chip->setActions(onTap_ ? std::function<void()>([this] { tap(); }) : std::function<void()>(),
                     onLongPress_ ? std::function<void()>([this] { longPress(); }) : std::function<void()>());
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(6);
    // Created without a colour; restyle() at the end of the constructor draws the real pixmap.
    symbol_ = DashboardUi::symbol(icon, QColor(), 16);
    row->addWidget(symbol_);
    name_ = new ElidedLabel(label, 13, QFont::Normal);
    name_->setMaximumWidth(140);
    row->addWidget(name_);
    value_ = new ElidedLabel(state, 12, QFont::Bold);
    value_->setObjectName(QStringLiteral("dashboardMiniActionState"));
    row->addWidget(value_);
    busy_ = commandSpinner(row);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chip);
    restyle();
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { restyle(); });
}

void _MiniAction::restyle() {
    const ColorScheme& s = AppTheme::current();
    const ColorRole ink = active_ ? ColorRole::onSecondaryContainer : ColorRole::onSurfaceVariant;
    // Drawn again for the label's present pixel ratio, so the icon stays sharp on a scaled screen.
    symbol_->setPixmap(AppIcons::pixmap(icon_, s[ink], 16, symbol_->devicePixelRatioF()));
    name_->setColour(ink);
    value_->setColour(ink);
    // The cast relies on name_ sitting directly in the Pressable's own row, which makes that
    // Pressable its parent. Putting another widget between them would break it.
    static_cast<Pressable*>(name_->parentWidget())->setFill(active_ ? s[ColorRole::secondaryContainer] : s[ColorRole::surfaceContainerHighest]);
}

void _MiniAction::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    restyle();
}

void _MiniAction::setTexts(const QString& label, const QString& state) {
    if (label == label_ && state == state_) return;
    label_ = label;
    state_ = state;
    name_->setText(label);
    value_->setText(state);
}

void _MiniAction::tap() {
    // A tap during the chip's own command is dropped, so the same command is not sent twice in a
    // row. The long press stays available.
    if (onTap_ && !isBusy()) onTap_();
}

// Ties the chip to one command by module, kind and id. Without this call isBusy() stays false, so
// the spinner stays hidden and taps are not held back.
void _MiniAction::setCommand(const CommandsInFlight::Item& item) {
    command_ = item;
    followCommand(this, busy_, [this] { return isBusy(); });
}

bool _MiniAction::isBusy() const { return command_ && CommandsInFlight::busy(*command_); }
void _MiniAction::longPress() {
    if (onLongPress_) onLongPress_();
}

_StatePill::_StatePill(const QString& label, bool active, std::function<void()> onTap, std::function<void()> onLongPress, QWidget* parent)
    : QWidget(parent), label_(label), active_(active), onTap_(std::move(onTap)), onLongPress_(std::move(onLongPress)) {
    setObjectName(QStringLiteral("dashboardStatePill"));
    auto* pill = new Pressable;
    pill->setObjectName(QStringLiteral("dashboardStatePillFill"));
    pill->setActions(onTap_ ? std::function<void()>([this] { tap(); }) : std::function<void()>(),
                     onLongPress_ ? std::function<void()>([this] { longPress(); }) : std::function<void()>());
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 5, 12, 5);
    text_ = new ElidedLabel(label, 12, QFont::Bold);
    row->addWidget(text_);
    busy_ = commandSpinner(row);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pill);
    restyle();
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { restyle(); });
}

// Label and active state change together here, so a pill is restyled once for both, and not at all
// when neither differs.
void _StatePill::setState(const QString& label, bool active) {
    if (label == label_ && active == active_) return;
    label_ = label;
    active_ = active;
    restyle();
}

void _StatePill::restyle() {
    const ColorScheme& s = AppTheme::current();
    text_->setText(label_);
    text_->setColour(active_ ? ColorRole::onPrimaryContainer : ColorRole::onSurfaceVariant);
    // As in _MiniAction, the cast needs text_ to remain a direct child of the Pressable.
    static_cast<Pressable*>(text_->parentWidget())->setFill(active_ ? s[ColorRole::primaryContainer] : s[ColorRole::surfaceContainerHighest]);
}

void _StatePill::tap() {
    if (onTap_ && !isBusy()) onTap_();
}

void _StatePill::setCommand(const CommandsInFlight::Item& item) {
    command_ = item;
    followCommand(this, busy_, [this] { return isBusy(); });
}

bool _StatePill::isBusy() const { return command_ && CommandsInFlight::busy(*command_); }
void _StatePill::longPress() {
    if (onLongPress_) onLongPress_();
}

_LargeMetric::_LargeMetric(const QString& label, const QString& value, std::function<void()> onFavorite, QWidget* parent)
    : QWidget(parent), label_(label), value_(value) {
    setObjectName(QStringLiteral("dashboardLargeMetric"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(DashboardUi::symbol(QStringLiteral("water_drop"), ColorRole::primary, 28));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    labelText_ = new ElidedLabel(label, 13, QFont::Normal, ColorRole::onSurfaceVariant);
    texts->addWidget(labelText_);
    valueText_ = new ElidedLabel(value, 26, QFont::ExtraBold, std::nullopt, true);
    valueText_->setObjectName(QStringLiteral("dashboardLargeMetricValue"));
    texts->addWidget(valueText_);
    row->addLayout(texts, 1);
    row->addWidget(starButton(std::move(onFavorite), starTexts_, starLooks_));
    // The tile's background is painted from the current theme in paintEvent(), so it needs an
    // update() besides the star's new icon.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] {
        starLooks_.apply();
        update();
    });
}

void _LargeMetric::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    labelText_->setText(label);
}

void _LargeMetric::setValue(const QString& value) {
    if (value == value_) return;
    value_ = value;
    valueText_->setText(value);
}

void _LargeMetric::changeEvent(QEvent* event) {
    // Just the star's texts are renewed here; the label and the value come from the owning card,
    // whose own setters run on a language change.
    if (event->type() == QEvent::LanguageChange) starTexts_.apply();
    QWidget::changeEvent(event);
}

void _LargeMetric::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 14, 14);
    painter.fillPath(path, withOpacity(AppTheme::current()[ColorRole::primaryContainer], 0.55));
}

_ModuleCardHeader::_ModuleCardHeader(const QString& icon, const ModuleVM& module, QWidget* parent) : QWidget(parent), module_(module) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(DashboardUi::symbol(icon, ColorRole::primary, 24));
    name_ = new ElidedLabel(DashboardItems::_moduleLabel(module), 15, QFont::Bold);
    name_->setObjectName(QStringLiteral("dashboardCardTitle"));
    row->addWidget(name_, 1);
    // Made without callbacks, so it shows the reachability and takes no tap.
    pill_ = new _StatePill(QString(), false);
    pill_->setObjectName(QStringLiteral("dashboardReachabilityPill"));
    row->addWidget(pill_);
    refresh();
    // The guard is tested before use, so a notice that arrives after a rebuild has deleted this
    // header does nothing.
    const PageGuard self(this);
    // Follows the mid given at construction, and setModule() does not move it: pass that function
    // newer data of the same module, not another module.
    DashboardUi::followReachability(this, module.mid, [self] {
        if (self) self->refresh();
    });
}

void _ModuleCardHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) refresh();
    QWidget::changeEvent(event);
}

void _ModuleCardHeader::setModule(const ModuleVM& module) {
    module_ = module;
    setTextIfNew(name_, DashboardItems::_moduleLabel(module_));
    refresh();
}

void _ModuleCardHeader::refresh() {
    // Asked again on each refresh instead of being kept, because reachability can change without a
    // new ModuleVM.
    const bool reachable = DashboardItems::_isReachable(module_);
    pill_->setState(reachable ? tr("Online") : tr("Unreachable"), reachable);
}

// ---- the card base ----

_DashboardModuleCard::_DashboardModuleCard(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)) {
    // The content is not built here: during a base constructor the subclass's shapeOf() and
    // build() cannot be reached by a virtual call. Each subclass therefore calls rebuild() as the
    // last step of its own constructor.
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { looks_.apply(); });
}

void _DashboardModuleCard::changeEvent(QEvent* event) {
    // Works without a rebuild because the setters call tr() themselves and the shape holds no
    // translated text.
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}

void _DashboardModuleCard::setModule(const ModuleVM& module) {
    if (module == module_) return;
    // Compares with the shape of the last build. An output 3 that goes from off to on keeps "3,"
    // and gets new texts in place; once it is locked the part reads "3L," and the card is rebuilt.
    const bool sameParts = shapeOf(module) == shape_;
    // Must come before the branch below, as both the setters and rebuild() read module_.
    module_ = module;
    if (sameParts)
        texts_.apply();
    else
        rebuild();
}

// An empty result tells the chip to offer no tap. The lock is judged when the chip is built, which
// is why it has to be part of the shape.
std::function<void()> _DashboardModuleCard::outputTap(const ModuleDOut& output) {
    if (output.locked.value_or(0) == 1) return {};
    // Captures the id alone and reads module_ at the time of the tap, so the handler gets the
    // newest data and not that of the build.
    return [this, id = output.id] { detach(Handlers::onSwitchTap(module_, id), "dashboard card switch"); };
}

void _DashboardModuleCard::rebuild() {
    ++builds_;
    shape_ = shapeOf(module_);
    // Has to be recorded before the old content is deleted, since the focused widget may be inside
    // it.
    const FocusPlace focus = FocusPlace::of(this);
    // The old setters work on widgets that are about to go, so both lists are emptied before the
    // delete and filled again by build().
    texts_.clear();
    looks_.clear();
    // Null on the first build, where delete does nothing. Deleting the widget also takes it out of
    // outer_.
    delete content_;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    build(column);
    // Takes up spare height, so the parts stay together at the top when the card is taller than
    // its content.
    column->addStretch(1);
    content_ = new AppCard(inner, {.onTap = [this] { detach(Handlers::onModuleTap(module_), "dashboard card"); }}, {16, 14, 16, 14});
    outer_->addWidget(content_);
    if (!focus.isEmpty()) {
        content_->show();  // now rather than by the layout's next turn, so the focus can go back into it
        focus.restore(this);
    }
}

// ---- security ----

_SecurityModuleCard::_SecurityModuleCard(ModuleVM module, std::function<void()> onFavorite, QWidget* parent)
    : _DashboardModuleCard(std::move(module), parent), onFavorite_(std::move(onFavorite)) {
    setObjectName(QStringLiteral("dashboardSecurityCard"));
    rebuild();
}

QString _SecurityModuleCard::shapeOf(const ModuleVM& module) const {
    // The arm control shows a new view in place only with the same modes.
    QString shape = QStringLiteral("c%1:").arg(module.hasSecuritySystemCapability());
    if (module.hasSecuritySystemCapability())
        for (SSState mode : WSS_ON_OFF::offeredModes(module)) shape += QString::number(mode.code()) + QLatin1Char(',');
    // Example: a security system with mode codes 0 and 2, siren output 7 and two inputs gives
    // "c1:0,2,s7,:i2". Without the capability and a siren it is just "c0::i2".
    if (const std::optional<ModuleDOut> siren = module.securitySirenOutput()) shape += QLatin1Char('s') + outputsShape({*siren});
    // Inputs count up to the 6 that build() shows, so going from 8 to 9 needs no rebuild. Keep
    // this limit equal to the one in build().
    return shape + QStringLiteral(":i%1").arg(std::min<qsizetype>(module.dins.size(), 6));
}

void _SecurityModuleCard::build(QVBoxLayout* column) {
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(DashboardUi::symbol(QStringLiteral("shield"), ColorRole::primary, 24));
    auto* name = new ElidedLabel(QString(), 15, QFont::Bold);
    name->setObjectName(QStringLiteral("dashboardCardTitle"));
    texts_.with(name, [this](ElidedLabel* l) { setTextIfNew(l, DashboardItems::_moduleLabel(module_)); });
    header->addWidget(name, 1);
    header->addWidget(starButton(onFavorite_, texts_, looks_));
    column->addLayout(header);
    // English in every language, as the module gives it.
    auto* status = new ElidedLabel(QString(), 14, QFont::Normal, ColorRole::onSurfaceVariant);
    status->setObjectName(QStringLiteral("dashboardSecurityStatus"));
    texts_.with(status, [this](ElidedLabel* l) { setTextIfNew(l, module_.securityStatusLabel()); });
    column->addWidget(status);
    if (module_.hasSecuritySystemCapability()) {
        auto* control = new WSS_ON_OFF(module_);
        // The arm control is handed the new module instead of being rebuilt; that works because
        // its offered modes are part of the shape.
        texts_.with(control, [this](WSS_ON_OFF* c) { c->setModule(module_); });
        column->addWidget(control);
    }
    if (const std::optional<ModuleDOut> siren = module_.securitySirenOutput()) {
        auto* chips = new ChipWrap;
        auto* sirenChip = new _MiniAction(QStringLiteral("volume_up"), QString(), QString(), siren->state == 1, outputTap(*siren));
        texts_.with(sirenChip, [this](_MiniAction* chip) {
            // Looked up again on each run, as the siren found during the build would keep its old
            // state and name.
            const std::optional<ModuleDOut> siren = module_.securitySirenOutput();
            if (!siren) return;
            const bool on = siren->state == 1;
            chip->setTexts(siren->name && !siren->name->isEmpty() ? *siren->name : tr("Siren"), on ? tr("On") : tr("Off"));
            chip->setActive(on);
        });
        sirenChip->setCommand({module_.mid, CommandsInFlight::Kind::output, siren->id});
        chips->add(sirenChip);
        column->addWidget(chips);
    }
    if (!module_.dins.isEmpty()) {
        auto* pills = new ChipWrap;
        // The pills remember a position, not an input. The same shape means the same number of
        // shown inputs, so the position still exists when the setter runs.
        for (qsizetype i = 0; i < module_.dins.size() && i < 6; ++i) {
            auto* pill = new _StatePill(QString(), false);
            texts_.with(pill, [this, i](_StatePill* p) {
                if (i >= module_.dins.size()) return;
                const ModuleDIn& input = module_.dins[i];
                p->setState(DashboardItems::inputTitle(input), input.state == 1);
            });
            pills->add(pill);
        }
        column->addWidget(pills);
    }
}

// ---- water level ----

_WaterModuleCard::_WaterModuleCard(ModuleVM module, std::function<void(DashboardItemRef)> onFavorite,
                                   std::function<void(DashboardItemRef)> onMenu, QWidget* parent)
    : _DashboardModuleCard(std::move(module), parent), onFavorite_(std::move(onFavorite)), onMenu_(std::move(onMenu)) {
    setObjectName(QStringLiteral("dashboardWaterCard"));
    rebuild();
}

QString _WaterModuleCard::shapeOf(const ModuleVM& module) const {
    // One mark for each form that build() can take: "v4.0:" for a reading with id 4 and index 0,
    // "l:" for a module with just the older sensor list, ":" for neither. Pumps and valves follow,
    // as in "v4.0:2,3L,".
    QString shape;
    if (const std::optional<SensorValueVM> value = DashboardItems::waterLevelValue(module))
        shape = QStringLiteral("v%1.%2").arg(value->id).arg(value->index);
    else if (module.sensors && !module.sensors->isEmpty())
        shape = QStringLiteral("l");
    return shape + QLatin1Char(':') + outputsShape(DashboardItems::pumpAndValveOutputs(module));
}

void _WaterModuleCard::build(QVBoxLayout* column) {
    auto* header = new _ModuleCardHeader(QStringLiteral("water_drop"), module_);
    texts_.with(header, [this](_ModuleCardHeader* h) { h->setModule(module_); });
    column->addWidget(header);
    const QString mid = module_.mid;
    // Called without a check when the star is pressed, and so is onMenu_ on a long press, so this
    // card has to be given both callbacks.
    const auto favorite = onFavorite_;
    if (const std::optional<SensorValueVM> value = DashboardItems::waterLevelValue(module_)) {
        // May be fixed at build time because id and index are in the shape; a different reading
        // rebuilds the card and with it the reference.
        const DashboardItemRef ref{QStringLiteral("sensor"), mid, value->id, value->index};
        auto* metric = new _LargeMetric(QString(), QString(), [favorite, ref] { favorite(ref); });
        texts_.with(metric, [this](_LargeMetric* m) {
            const std::optional<SensorValueVM> value = DashboardItems::waterLevelValue(module_);
            if (!value) return;
            m->setLabel(value->type ? value->type->toStringFa() : tr("Water level"));
            m->setValue(value->formatInLanguage(value->value));
        });
        column->addWidget(metric);
    } else if (module_.sensors && !module_.sensors->isEmpty()) {
        // This form refers to the sensor with a fixed id of 1 and no index, while the text comes
        // from the first entry of the list.
        const DashboardItemRef ref{QStringLiteral("sensor"), mid, 1, std::nullopt};
        auto* metric = new _LargeMetric(QString(), QString(), [favorite, ref] { favorite(ref); });
        texts_.with(metric, [this](_LargeMetric* m) {
            if (!module_.sensors || module_.sensors->isEmpty()) return;
            m->setLabel(tr("Water level"));
            m->setValue(DashboardItems::legacyLevelText(module_.sensors->first()));
        });
        column->addWidget(metric);
    } else {
        auto* none = plainText(QString());
        texts_.text(none, [] { return tr("No water value is available yet."); });
        none->setObjectName(QStringLiteral("dashboardNoWaterValue"));
        column->addWidget(none);
    }
    const QList<ModuleDOut> outputs = DashboardItems::pumpAndValveOutputs(module_);
    if (outputs.isEmpty()) return;
    auto* chips = new ChipWrap;
    const auto menu = onMenu_;
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const ModuleDOut& output = outputs[i];
        const DashboardItemRef ref{QStringLiteral("output"), mid, output.id, std::nullopt};
        // A locked output gets an empty tap here but keeps its long press, so its menu can still
        // be opened.
        auto* chip = new _MiniAction(QStringLiteral("power_settings_new"), QString(), QString(), output.state == 1, outputTap(output),
                                     [menu, ref] { menu(ref); });
        chip->setCommand({module_.mid, CommandsInFlight::Kind::output, output.id});
        // The wrapper takes the chip in, so it is the wrapper that goes into the row. The setter
        // is registered for the chip but captures the wrapper too, since both show parts of the
        // same output.
        auto* veiled = new IoStateUnknown(output.stateUnknown, chip);
        texts_.with(chip, [this, i, veiled](_MiniAction* c) {
            // Outputs are found again by position. That is sound because their ids, in order, are
            // in the shape, so position i still means the output this chip was built for.
            const QList<ModuleDOut> outputs = DashboardItems::pumpAndValveOutputs(module_);
            if (i >= outputs.size()) return;
            const ModuleDOut& output = outputs[i];
            const bool on = output.state == 1;
            c->setTexts(DashboardItems::outputTitle(output), on ? tr("On") : tr("Off"));
            c->setActive(on);
            if (veiled->isUnknown() != output.stateUnknown) veiled->setUnknown(output.stateUnknown);
        });
        chips->add(veiled);
    }
    column->addWidget(chips);
}

// ---- watering ----

_WateringModuleCard::_WateringModuleCard(ModuleVM module, std::function<void(DashboardItemRef)> onFavorite,
                                         std::function<void(DashboardItemRef)> onMenu, QWidget* parent)
    : _DashboardModuleCard(std::move(module), parent), onFavorite_(std::move(onFavorite)), onMenu_(std::move(onMenu)) {
    setObjectName(QStringLiteral("dashboardWateringCard"));
    rebuild();
}

QString _WateringModuleCard::shapeOf(const ModuleVM& module) const {
    QString shape;
    if (module.scheds)
        for (qsizetype i = 0; i < module.scheds->size() && i < 3; ++i) {
            const std::optional<qint64>& id = (*module.scheds)[i].id;
            shape += id ? QString::number(*id) + QLatin1Char(',') : QStringLiteral("-,");
        }
    QList<ModuleDOut> outputs = module.visible_douts();
    // Cut to the 4 outputs that build() shows, so changes further down the list cause no rebuild.
    // The limits of 3 and 4 have to match those in build().
    if (outputs.size() > 4) outputs.resize(4);
    return shape + QLatin1Char(':') + outputsShape(outputs);
}

void _WateringModuleCard::build(QVBoxLayout* column) {
    auto* header = new _ModuleCardHeader(QStringLiteral("grass"), module_);
    texts_.with(header, [this](_ModuleCardHeader* h) { h->setModule(module_); });
    column->addWidget(header);
    const QString mid = module_.mid;
    const auto favorite = onFavorite_;
    const auto menu = onMenu_;
    if (module_.scheds && !module_.scheds->isEmpty()) {
        auto* list = new QVBoxLayout;
        list->setSpacing(6);
        for (qsizetype i = 0; i < module_.scheds->size() && i < 3; ++i) {
            const ScheduleM& schedule = (*module_.scheds)[i];
            std::function<void()> run;
            // A schedule without an id cannot be run, so its chip gets no tap and, further down,
            // no command. Being disabled does not matter here: such a schedule can still be
            // started by hand.
            if (schedule.id) run = [this, id = *schedule.id] { detach(Handlers::sched_run(module_, id), "dashboard card schedule"); };
            const DashboardItemRef ref{QStringLiteral("schedule"), mid, schedule.id, std::nullopt};
            auto* chip = new _MiniAction(QStringLiteral("event_repeat"), QString(), QString(), schedule.enabled.value_or(false), run,
                                         [favorite, ref] { favorite(ref); });
            // Takes the position instead of the `schedule` reference, which points into module_'s
            // list and would not outlive the next assignment to module_.
            texts_.with(chip, [this, i](_MiniAction* c) {
                if (!module_.scheds || i >= module_.scheds->size()) return;
                const ScheduleM& schedule = (*module_.scheds)[i];
                const bool enabled = schedule.enabled.value_or(false);
                c->setTexts(DashboardItems::scheduleTitle(schedule), enabled ? tr("Enabled") : tr("Disabled"));
                c->setActive(enabled);
            });
            if (schedule.id) chip->setCommand({mid, CommandsInFlight::Kind::schedule, *schedule.id});
            // The alignment keeps the chip at its own width on the leading side; without it the
            // column would stretch it across the card.
            list->addWidget(chip, 0, Qt::AlignLeading);
        }
        column->addLayout(list);
    } else {
        auto* none = plainText(QString());
        texts_.text(none, [] { return tr("No watering schedules are configured."); });
        none->setObjectName(QStringLiteral("dashboardNoSchedules"));
        column->addWidget(none);
    }
    const QList<ModuleDOut> outputs = module_.visible_douts();
    // Leaves before a row is made, so a module without visible outputs does not get an empty strip
    // with spacing around it.
    if (outputs.isEmpty()) return;
    auto* pills = new ChipWrap;
    for (qsizetype i = 0; i < outputs.size() && i < 4; ++i) {
        const ModuleDOut& output = outputs[i];
        const DashboardItemRef ref{QStringLiteral("output"), mid, output.id, std::nullopt};
        auto* pill = new _StatePill(QString(), output.state == 1, outputTap(output), [menu, ref] { menu(ref); });
        pill->setCommand({mid, CommandsInFlight::Kind::output, output.id});
        auto* veiled = new IoStateUnknown(output.stateUnknown, pill);
        texts_.with(pill, [this, i, veiled](_StatePill* p) {
            const QList<ModuleDOut> outputs = module_.visible_douts();
            if (i >= outputs.size()) return;
            const ModuleDOut& output = outputs[i];
            p->setState(DashboardItems::outputTitle(output), output.state == 1);
            // Whether the state is known is not in the shape, so the veil has to follow it here,
            // and it is touched just when that changes.
            if (veiled->isUnknown() != output.stateUnknown) veiled->setUnknown(output.stateUnknown);
        });
        pills->add(veiled);
    }
    column->addWidget(pills);
}
