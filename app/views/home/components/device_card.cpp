/*
 * Draws the home page's tiles for outputs, inputs and sensor values and turns taps and long
 * presses on them into actions. A static factory builds a tile from a module snapshot; later the
 * matching refresh function puts new text and state into the same widget, so a change can be
 * animated instead of the tile being rebuilt. DeviceCard::setState() is where such a change
 * spreads to the value line, the icon and the card's emphasis. A tile with a command is busy while
 * CommandsInFlight says so, others while run() awaits their action. The position of the last press
 * is one static shared by the tiles, and the output menu opens only once it has been set.
 */
#include "views/home/components/device_card.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "platform/checked_number.h"
#include "platform/errors.h"
#include "platform/with_timeout.h"
#include "services/home_modules.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/module_dins_ev.h"
#include "views/device_details/module_douts_ev.h"
#include "views/home/components/sensor_card.h"
#include "views/home/components/tile_actions.h"
#include "wids/app_card.h"
#include "wids/cached_shadow.h"
#include "wids/elided_label.h"
#include "wids/io_state_unknown.h"
#include "wids/plain_label.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>
#include <cmath>

namespace detail_device_card {

using namespace std::chrono_literals;

// Bounds only the wait in run(). Tiles with a command do not go through run(), so this limit does
// not touch them.
constexpr auto kActionLimit = 10s;

// Blends each channel linearly, alpha included: t = 0 gives a, t = 1 gives b, and t = 0.25 between
// alphas 0.4 and 0.8 gives 0.5. t is not clamped, so callers must keep it within 0 to 1.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Takes no room, yet gives the caller of from_groupitem() a widget instead of null when there is
// nothing to show.
QWidget* emptyBox() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("emptyTileBox"));
    box->setFixedSize(0, 0);
    return box;
}

// The module as the module list holds it now, not as it was when a tile was drawn: an editor opened
// from the tile starts from the values a save since then has put there.
ModuleVM current(const ModuleVM& shown) {
    for (const ModuleVM& module : HomeModules::modules()) {
        if (module.mid == shown.mid) return module;
    }
    // The module has left the list: the tile's own copy is all there is to work with.
    return shown;
}

// The output's number for people: ids count from 0, people from 1.
QString outputLabel(qint64 id) { return DeviceCard::tr("Output %1").arg(localOneBased(id)); }

}  // namespace detail_device_card

// ---- TileIconAvatar ----

TileIconAvatar::TileIconAvatar(CIcon icon, std::function<IconLook(const ColorScheme&)> look, SchemeTone tone, bool active, bool statusDot,
                               bool outlined, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), look_(std::move(look)), tone_(tone), active_(active), statusDot_(statusDot), outlined_(outlined) {
    // paintEvent() counts on exactly this size: it draws around a centre at 21, 21.
    setFixedSize(42, 42);
    setAccessibleName(IconService::draw(icon_, look_(AppTheme::current())).label);
}

void TileIconAvatar::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    // The tone is used as an index into both arrays, so they must follow the order in which
    // SchemeTone declares its values.
    const int t = static_cast<int>(tone_);
    const ColorRole containers[] = {ColorRole::primaryContainer, ColorRole::secondaryContainer, ColorRole::tertiaryContainer};
    const ColorRole tones[] = {ColorRole::primary, ColorRole::secondary, ColorRole::tertiary};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(active_ || !outlined_ ? QPen(Qt::NoPen) : QPen(s[ColorRole::outline], 1.5));
    painter.setBrush(active_ ? s[containers[t]] : s[ColorRole::surfaceContainerHighest]);
    // The inset of 1.75 leaves room for the outline: half of its 1.5 width falls outside the
    // circle, which still ends 1 short of the widget's edge.
    painter.drawEllipse(QRectF(1.75, 1.75, 38.5, 38.5));
    const IconDrawing drawing = IconService::draw(icon_, look_(s), devicePixelRatioF());
    // Centring needs the logical size. A pixmap 52 pixels wide with a ratio of 2 counts as 26 here
    // and starts at 21 - 13 = 8; its raw width would push it off centre.
    const QSizeF size = drawing.pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(21 - size.width() / 2, 21 - size.height() / 2), drawing.pixmap);
    if (statusDot_) {
        // 9.6 across at the bottom end corner, ringed in the surface colour.
        const double x = layoutDirection() == Qt::RightToLeft ? 0.4 : 42 - 9.6 - 0.4;
        painter.setBrush(active_ ? s[tones[t]] : s[ColorRole::outlineVariant]);
        painter.setPen(QPen(s[ColorRole::surface], 1.5));
        painter.drawEllipse(QRectF(x, 42 - 9.6 - 0.4, 9.6, 9.6));
    }
}

// ---- _AnimatedStatusIcon ----

_AnimatedStatusIcon::_AnimatedStatusIcon(QWidget* avatar, QWidget* icon2, bool on, QWidget* parent)
    : QWidget(parent), avatar_(avatar), icon2_(icon2), on_(on), scaleIn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("statusIcon"));
    setFixedSize(42, 42);
    // Both avatars become children and are destroyed with this widget. The second may be null;
    // current() then gives the first one for both states.
    for (QWidget* icon : {avatar_, icon2_}) {
        if (!icon) continue;
        icon->setParent(this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);  // taps belong to the tile
    }
    scaleIn_->setDuration(220);
    scaleIn_->setStartValue(0.0);
    scaleIn_->setEndValue(1.0);
    connect(scaleIn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        scale_ = value.toDouble();
        update();
    });
    // Sent after the animation has stopped running, so showCurrent() finds it at rest and shows
    // the real icon again. A stop() halfway does not send it.
    connect(scaleIn_, &QVariantAnimation::finished, this, [this] { showCurrent(); });
    // A picture taken under the old theme has the old colours, so it is dropped and the next
    // scaled frame takes a new one.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] {
        picture_ = QPixmap();
        update();
    });
    showCurrent();
}

// Scales the icon in only when the new state brings up a different widget. With a single avatar
// on_ is still updated, but nothing moves.
void _AnimatedStatusIcon::setOn(bool on) {
    if (on == on_) return;
    const QWidget* before = current();
    on_ = on;
    if (current() == before) return;
    scaleIn_->stop();
    // A hidden tile has no use for the animation: the scale goes straight to its end value.
    if (isVisible()) scaleIn_->start();
    else scale_ = 1;
    // Has to come after start(), because showCurrent() reads the animation's state to choose
    // between the real icon and the painted one.
    showCurrent();
    update();
}

QWidget* _AnimatedStatusIcon::current() const { return on_ || !icon2_ ? avatar_ : icon2_; }

// At rest the current icon is shown as itself. While one scales in, both are hidden and the new one
// is drawn scaled from a picture taken once: taking a picture of a widget lays out its whole window,
// which with a home full of tiles costs more than the rest of the tile's drawing.
void _AnimatedStatusIcon::showCurrent() {
    const bool scaling = scaleIn_->state() == QAbstractAnimation::Running;
    if (!scaling) picture_ = QPixmap();
    for (QWidget* icon : {avatar_, icon2_}) {
        if (!icon) continue;
        icon->move((width() - icon->width()) / 2, (height() - icon->height()) / 2);
        icon->setVisible(!scaling && icon == current());
    }
}

void _AnimatedStatusIcon::paintEvent(QPaintEvent*) {
    QWidget* icon = current();
    // At rest the icon is a visible child that paints itself, so there is nothing to draw here.
    if (!icon || scaleIn_->state() != QAbstractAnimation::Running) return;
    if (picture_.isNull()) {
        // An avatar puts its status dot on the side given by its layout direction, so the
        // direction must be set before the picture is taken.
        icon->setLayoutDirection(layoutDirection());
        picture_ = icon->grab(QRect(QPoint(0, 0), icon->size()));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scales about the middle: the origin moves to the widget's centre, then back by half the icon
    // in scaled units. At a scale of 0.5 an icon 42 wide covers 10.5 to 31.5.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale_, scale_);
    painter.translate(-icon->width() / 2.0, -icon->height() / 2.0);
    painter.drawPixmap(0, 0, picture_);
}

// ---- _DeviceCardValue ----

namespace detail_device_card {

// The state dot: filled when on, a ring when off, in its line's colour.
class StateDot : public QWidget {
public:
    // Keeps no state of its own: on and colour are read from the value line at each paint, so that
    // line must call update() on the dot after a change, as restyle() does. The pointer is not
    // owned; the line's layout makes the dot its child, so the dot is destroyed along with it.
    explicit StateDot(const _DeviceCardValue* value) : value_(value) {
        setObjectName(QStringLiteral("stateDot"));
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF dot(rect());
        if (value_->isOn()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(value_->colour());
            painter.drawEllipse(dot);
        } else {
            painter.setPen(QPen(value_->colour(), 1.2));
            painter.setBrush(Qt::NoBrush);
            // A pen is centred on its path, so the path moves in by half the 1.2 width: an ellipse
            // 4.8 across whose outer edge still measures 6.
            painter.drawEllipse(dot.adjusted(0.6, 0.6, -0.6, -0.6));
        }
    }

private:
    const _DeviceCardValue* value_;
};

}  // namespace detail_device_card

_DeviceCardValue::_DeviceCardValue(const QString& text, bool emphasize, bool on, QWidget* parent)
    : QWidget(parent), label_(new ElidedLabel(text, TextStyles::bodySmall)), emphasize_(emphasize), on_(on) {
    setObjectName(QStringLiteral("deviceCardValue"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A box layout lays the dot out at the start edge, so it stays beside the text's first word also
    // in right-to-left languages.
    if (emphasize_) {
        // dot_ stays null in a line without emphasis, which is why restyle() tests it.
        dot_ = new detail_device_card::StateDot(this);
        row->addWidget(dot_, 0, Qt::AlignVCenter);
        row->addSpacing(5);
    }
    label_->setObjectName(QStringLiteral("stateText"));
    row->addWidget(label_, 1);
    restyle();
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { restyle(); });
}

// Restyles without comparing old and new; DeviceCard::setState() has already turned away calls
// that change nothing.
void _DeviceCardValue::setState(const QString& text, bool on) {
    label_->setText(text);
    on_ = on;
    restyle();
}

QString _DeviceCardValue::text() const { return label_->text(); }
QWidget* _DeviceCardValue::label() const { return label_; }

// Gives text and dot the same colour. A line built without emphasis keeps the muted one even when
// it is on.
QColor _DeviceCardValue::colour() const {
    const ColorScheme& s = AppTheme::current();
    return emphasize_ && on_ ? s[ColorRole::primary] : s[ColorRole::onSurfaceVariant];
}

void _DeviceCardValue::restyle() {
    label_->setCustomColour(colour());
    label_->setWeight(emphasize_ && on_ ? QFont::Bold : QFont::DemiBold);
    if (dot_) dot_->update();
    update();
}

// ---- _PendingIndicator ----

_PendingIndicator::_PendingIndicator(QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pendingIndicator"));
    setFixedSize(20, 20);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(1000);
    // -1 repeats without end: one turn a second until hideEvent() stops it.
    turn_->setLoopCount(-1);
    // qOverload picks the update() that takes no arguments. The animated value is not handed over;
    // paintEvent() reads it back from turn_.
    connect(turn_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void _PendingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(AppTheme::current()[ColorRole::onSurface], 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double angle = turn_->currentValue().toDouble();
    // drawArc() counts in sixteenths of a degree, from three o'clock and anticlockwise. The
    // negated start makes the three-quarter arc turn clockwise: at 90 it is -1440, which is six
    // o'clock.
    painter.drawArc(QRectF(1, 1, 18, 18), int(-angle * 16), 270 * 16);
}

// Turns only while shown, so an idle tile with its indicator hidden asks for no repaints.
void _PendingIndicator::showEvent(QShowEvent* event) {
    turn_->start();
    QWidget::showEvent(event);
}

void _PendingIndicator::hideEvent(QHideEvent* event) {
    turn_->stop();
    QWidget::hideEvent(event);
}

// ---- DeviceCard ----

std::optional<QPoint> DeviceCard::_tapPos;

// Takes over the avatar and options.icon2 as children. The options settle at this point which
// gestures the card handles, whether it follows a command and whether its state is emphasised;
// setActions() later exchanges only the actions.
DeviceCard::DeviceCard(QWidget* avatar, bool on, const QString& title, const QString& stateText, Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), on_(on), emphasisAnimation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("deviceCard"));
    content_ = new QWidget;
    row_ = new QHBoxLayout(content_);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    icon_ = new _AnimatedStatusIcon(avatar, options_.icon2, on);
    auto* leading = new QWidget;
    leading->setMinimumWidth(40);
    auto* leadingLayout = new QHBoxLayout(leading);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    leadingLayout->addWidget(icon_);
    row_->addWidget(leading);
    row_->addSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new ElidedLabel(title, TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface);
    title_->setObjectName(QStringLiteral("title"));
    value_ = new _DeviceCardValue(stateText, options_.emphasizeState, on);
    texts->addWidget(title_);
    texts->addWidget(value_);
    row_->addLayout(texts, 1);
    pendingBox_ = new QWidget;
    pendingBox_->setObjectName(QStringLiteral("pendingBox"));
    auto* pendingLayout = new QHBoxLayout(pendingBox_);
    pendingLayout->setContentsMargins(0, 0, 0, 0);
    pendingLayout->setSpacing(0);
    // The layout owns the spacer; the member is kept because relayout() changes its width.
    pendingGap_ = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    pendingLayout->addSpacerItem(pendingGap_);
    pendingIndicator_ = new _PendingIndicator;
    pendingLayout->addWidget(pendingIndicator_);
    // The gap sits inside the hidden box, so an idle tile leaves that width to the texts.
    pendingBox_->hide();
    row_->addWidget(pendingBox_);
    // Only a tile with a command listens here; for the others setPending() calls showPending()
    // itself. The first call catches a command that was already under way when the tile was built.
    if (options_.command) {
        connect(&CommandsInFlight::I(), &CommandsInFlight::changed, this, [this] { showPending(); });
        showPending();
    }

    AppCard::Handlers handlers;
    // The handlers go through the tile instead of holding the action, so an action exchanged by
    // setActions() counts from the next press without a new handler. A gesture without an action
    // at this point gets no handler at all.
    if (options_.enableGestures && options_.onTap) handlers.onTap = [this] { tap(); };
    if (options_.enableGestures && options_.onLongPress) handlers.onLongPress = [this] { longPress(); };
    card_ = new AppCard(content_, handlers, QMargins(12, 6, 12, 6));
    // A filter sees an event before the card handles it, so _tapPos is already set when the long
    // press wants to open a menu there.
    card_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    setMinimumHeight(64);

    emphasisAnimation_->setDuration(240);
    emphasisAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(emphasisAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        emphasis_ = value.toDouble();
        applyEmphasis();
    });
    // A new tile starts at the end value and shows its state at once; only later changes fade.
    emphasis_ = options_.emphasizeState && on_ ? 1 : 0;
    applyEmphasis();
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { applyEmphasis(); });
    relayout();
}

namespace detail_device_card {

// What an output tile shows and does for the module's output as it is now.
struct OutputFace {
    bool on;
    QString title;
    QString state;
    DeviceCard::Action onTap;
    DeviceCard::Action onLongPress;
};

OutputFace outputFace(const ModuleVM& module, const ModuleDOut& output, qint64 id) {
    // A hidden output is treated like a locked one: same word, no actions.
    const bool locked = output.locked == 1 || output.hidden == 1;
    OutputFace face;
    face.on = output.state == 1;
    // Only a missing name is replaced by the number, so the output with id 2 then reads "Output
    // 3".
    face.title = output.name ? *output.name : outputLabel(id);
    // "Locked" is this word in every language.
    face.state = locked ? QStringLiteral("Locked") : face.on ? DeviceCard::tr("On") : DeviceCard::tr("Off");
    if (!locked) {
        // Both actions hold copies of the module and the id, as they may run long after this call.
        // refreshOutput() exchanges them for newer ones.
        face.onTap = [module, id] { return TileActions::switchTap(module, id); };
        face.onLongPress = [module, id] { return DeviceCard::_onCardLongPress(module, id); };
    }
    return face;
}

}  // namespace detail_device_card

// Hands the card two avatars of the same icon, a strong one for on and a faded one for off. What
// comes back is the wrapper that marks an unknown state; of() finds the card inside it again.
IoStateUnknown* DeviceCard::output(const ModuleVM& module, const ModuleDOut& output, qint64 id, bool enableGestures) {
    const CIcon icon = output.icon.value_or(CIcon::fromInt(30));
    auto* avatar = new TileIconAvatar(icon, [](const ColorScheme& s) {
        return IconLook{s[ColorRole::onPrimaryContainer], true, 26.0, 26.0, std::nullopt};
    }, SchemeTone::primary, true, false, false);
    Options options;
    options.icon2 = new TileIconAvatar(icon, [](const ColorScheme& s) {
        return IconLook{withOpacity(s[ColorRole::onSurfaceVariant], 0.58), false, 26.0, 26.0, std::nullopt};
    }, SchemeTone::primary, false, false, false);
    detail_device_card::OutputFace face = detail_device_card::outputFace(module, output, id);
    // Must be read before the next line moves onTap out of the face. An empty onTap means a locked
    // output, and then the long press is off as well.
    options.enableGestures = enableGestures && face.onTap;
    options.onTap = std::move(face.onTap);
    options.onLongPress = std::move(face.onLongPress);
    options.centerContentOnWide = true;
    options.emphasizeState = true;
    // Module, kind and id together name the command, so tiles built for the same output show their
    // spinner at the same time.
    options.command = CommandsInFlight::Item{module.mid, CommandsInFlight::Kind::output, id};
    auto* card = new DeviceCard(avatar, face.on, face.title, face.state, options);
    card->setObjectName(QStringLiteral("outputTile"));
    return new IoStateUnknown(output.stateUnknown, card);
}

// Tells whether refreshOutput() is enough or the tile has to be built anew. Icon and lock are
// compared because they are fixed when the tile is built: the avatars are made from the icon, and
// a tile built locked takes no gestures later. Name, state and the unknown mark are left out,
// since a refresh brings them up to date. Going from locked to hidden counts as no change.
bool DeviceCard::sameOutputTile(const ModuleDOut& shown, const ModuleDOut& now) {
    const auto locked = [](const ModuleDOut& output) { return output.locked == 1 || output.hidden == 1; };
    return shown.id == now.id && shown.icon == now.icon && locked(shown) == locked(now);
}

void DeviceCard::refreshOutput(IoStateUnknown* tile, const ModuleVM& module, const ModuleDOut& output, qint64 id) {
    DeviceCard* card = of(tile);
    if (!card) return;
    detail_device_card::OutputFace face = detail_device_card::outputFace(module, output, id);
    // Exchanged at every refresh, even if the state is the same, because the actions carry a copy
    // of the module that would otherwise grow old.
    card->setActions(std::move(face.onTap), std::move(face.onLongPress));
    card->setState(face.on, face.title, face.state);
    tile->setUnknown(output.stateUnknown);
}

// An empty action passed in is final: the test below then fails at later calls. A tile whose lock
// has changed therefore needs rebuilding, which sameOutputTile() reports.
void DeviceCard::setActions(Action onTap, Action onLongPress) {
    // Gestures were chosen when the tile was built: a tile that took none takes none now.
    if (options_.onTap) options_.onTap = std::move(onTap);
    if (options_.onLongPress) options_.onLongPress = std::move(onLongPress);
}

// The module comes by value because the coroutine goes on after its caller has returned; a
// reference might not last across the waits.
Task<> DeviceCard::_onCardLongPress(ModuleVM module, qint64 id) {
    // Without an earlier press, key or context menu event on some tile there is no place to open
    // the menu.
    if (!_tapPos) co_return;
    QList<MenuEntry> entries;
    entries.append(MenuEntry{tr("Timed Command"), QStringLiteral("TimedOn"), QIcon(), true});
    entries.append(MenuEntry{tr("Output Settings"), QStringLiteral("Settings"), QIcon(), true});
    const std::optional<QVariant> chosen = co_await Utils::show_menu(entries, *_tapPos);
    if (!chosen) co_return;
    const QString value = chosen->toString();
    if (value == QLatin1String("TimedOn")) {
        co_await TileActions::switchLongTap(module, id);
    } else if (value == QLatin1String("Settings")) {
        // Looked up after the menu has closed, not before it opened: the list may have changed
        // while it was up.
        module = detail_device_card::current(module);
        // Schema 1 opens the editor from here with a save callback; for other schemas TileActions
        // does the whole job.
        if (module.schema == 1) {
            const std::optional<ModuleDOut> output = module.getSwichById(id);
            // The output can be missing from the newer copy of the module, and then there is
            // nothing to edit.
            if (!output) co_return;
            const DoutM1 config = output->record();  // the output as the module list has it
            // Captures the module just looked up, so the save works with the same data the editor
            // was opened with.
            std::function<Task<bool>(DoutM1)> save = [module](DoutM1 edited) { return TileActions::doutSave(module, edited); };
            co_await ModuleDoutsEV::open(config, std::move(save));
        } else {
            co_await TileActions::submoduleOutputLongTap(module, id);
        }
    }
}

namespace detail_device_card {

// An input's state line ("On" or "Off", then its linked output) and title.
std::pair<QString, QString> inputTexts(const ModuleVM& module, const ModuleDIn& input) {
    // An input that names no output is taken as linked to the output with its own id: input 2
    // looks for output 2. If none is found, the line is just "On" or "Off".
    const std::optional<ModuleDOut> linked = module.getSwichById(input.output.value_or(input.id));
    QString state = input.state == 1 ? DeviceCard::tr("On") : DeviceCard::tr("Off");
    if (linked) {
        // A missing and an empty name are treated alike, so an unnamed output 2 adds " - Output 3"
        // to the line.
        const QString name = linked->name.value_or(QString());
        state += QStringLiteral(" - ") + (name.isEmpty() ? outputLabel(linked->id) : name);
    }
    return {state, input.name ? *input.name : DeviceCard::tr("Input %1").arg(localOneBased(input.id))};
}

}  // namespace detail_device_card

// Leaves the actions alone: the long press made in input() looks up the current module when it
// runs, so it needs no exchange.
void DeviceCard::refreshInput(IoStateUnknown* tile, const ModuleVM& module, const ModuleDIn& input) {
    DeviceCard* card = of(tile);
    if (!card) return;
    const auto [state, title] = detail_device_card::inputTexts(module, input);
    card->setState(input.state == 1, title, state);
    tile->setUnknown(input.stateUnknown);
}

IoStateUnknown* DeviceCard::input(const ModuleVM& module, const ModuleDIn& input, bool enableGestures) {
    const auto [state, title] = detail_device_card::inputTexts(module, input);
    auto* avatar = new TileIconAvatar(input.icon.value_or(CIcon::input()), [](const ColorScheme& s) {
        return IconLook{s[ColorRole::onSecondaryContainer], true, 26.0, 26.0, std::nullopt};
    }, SchemeTone::secondary, true, true, true);
    Options options;
    options.icon2 = new TileIconAvatar(input.icon.value_or(CIcon::fromInt(30)), [](const ColorScheme& s) {
        return IconLook{withOpacity(s[ColorRole::secondary], 0.55), false, 26.0, 26.0, std::nullopt};
    }, SchemeTone::secondary, false, true, true);
    options.enableGestures = enableGestures;  // a tap does nothing: no action, no spinner
    options.onLongPress = [shown = module, shownInput = input]() -> Task<> {
        // The captures are read only here, before the first wait. They live in the function object
        // and not in the coroutine's frame, so the code after a co_await must use these local
        // copies.
        const ModuleVM module = detail_device_card::current(shown);
        // An input no longer found in the module falls back to the one the tile was built with.
        const ModuleDIn input = module.getDinById(shownInput.id).value_or(shownInput);
        if (module.schema == 1) {
            const DinM1 config = input.record();
            std::function<Task<bool>(DinM1)> save = [module](DinM1 edited) { return TileActions::dinSave(module, edited); };
            co_await ModuleDinsEV::open(config, module.douts.value_or(QList<ModuleDOut>{}), std::move(save));
            co_return;
        }
        co_await TileActions::submoduleInputLongTap(module, input.id);
    };
    auto* card = new DeviceCard(avatar, input.state == 1, title, state, options);
    card->setObjectName(QStringLiteral("inputTile"));
    return new IoStateUnknown(input.stateUnknown, card);
}

namespace detail_device_card {

// A value without a type takes the title of SensorType_t::NA, so the tile still has one.
QString sensorTitle(const SensorValueVM& value) { return value.type ? value.type->toStringFa() : SensorType_t(SensorType_t::NA).toStringFa(); }

}  // namespace detail_device_card

// Returns the bare card, without the wrapper that inputs and outputs get. It is built as on and
// refreshSensor() keeps it so; a refresh can change only title and text.
DeviceCard* DeviceCard::sensor(const SensorValueVM& value) {
    auto* avatar = new AppIconAvatar(QStringLiteral("sensors"), SchemeTone::primary, true, true, true);
    auto* card = new DeviceCard(avatar, true, detail_device_card::sensorTitle(value), value.formatInLanguage(value.value));
    card->setObjectName(QStringLiteral("sensorTile"));
    return card;
}

void DeviceCard::refreshSensor(DeviceCard* tile, const SensorValueVM& value) {
    if (tile) tile->setState(true, detail_device_card::sensorTitle(value), value.formatInLanguage(value.value));
}

// Looks the group's entry up in the module and puts its tile into a box sized for the screen's
// columns. An output that is missing or hidden takes no room, while a missing input or sensor
// leaves a blank box that keeps its place. The result has no parent yet, so the caller must place
// it.
QWidget* DeviceCard::from_groupitem(const GroupItemM& item, const ModuleVM& module, double screenWidth) {
    QWidget* content = nullptr;
    const auto sensorValue = [&]() -> std::optional<SensorValueVM> {
        if (!item.i || !item.i2) return std::nullopt;
        return module.getSensorById(*item.i, *item.i2);
    };
    // An unknown kind stays visible instead of vanishing: the text is followed by the entry's id,
    // or "null" without one, and then its kind.
    const auto notImplemented = [&] {
        return plainLabel(tr("Not implemented") + QStringLiteral(" ") + (item.i ? QString::number(*item.i) : QStringLiteral("null")) +
                              QStringLiteral(" ") + QString::number(item.t),
                          TextStyles::bodyMedium);
    };
    switch (item.t) {
    case GroupItemM::output: {
        const std::optional<ModuleDOut> output = item.i ? module.getSwichById(*item.i) : std::nullopt;
        if (!output || output->hidden == 1) return detail_device_card::emptyBox();
        // Built without gestures, so the card gets no handlers and a press on it starts nothing.
        content = DeviceCard::output(module, *output, output->id, false);
        break;
    }
    case GroupItemM::input: {
        const std::optional<ModuleDIn> input = item.i ? module.getDinById(*item.i) : std::nullopt;
        content = input ? static_cast<QWidget*>(DeviceCard::input(module, *input, false)) : new QWidget;
        break;
    }
    case GroupItemM::sensorValue:
    case GroupItemM::sensor: {
        // A sensorValue entry without a second id does not point at a single value, so it is shown
        // as the whole sensor too.
        if (item.t == GroupItemM::sensor || !item.i2) {
            // A whole sensor shows as its card, as the workspace shows it; its height is the card's.
            for (const SensorVM1& whole : module.sensors_v1.value_or(QList<SensorVM1>())) {
                if (!item.i || whole.id != *item.i) continue;
                const int columns = screenWidth >= 1200 ? 4 : screenWidth >= 900 ? 3 : 2;
                auto* box = new QWidget;
                box->setObjectName(QStringLiteral("groupItemBox"));
                // Shares out what is left after 16 and a gap of 8 between columns, rounded down so
                // that a row cannot get too wide. A screen of 1000 has 3 columns: (1000 - 16 - 16)
                // / 3 gives 322.
                box->setFixedWidth(int((screenWidth - 16 - (columns - 1) * 8) / columns));
                auto* layout = new QVBoxLayout(box);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(new DeviceCard3(module, whole, QMargins()));
                // Leaves before the common box below, whose fixed height would not fit a card that
                // sets its own.
                return box;
            }
            content = new QWidget;
            break;
        }
        const std::optional<SensorValueVM> value = sensorValue();
        content = value ? static_cast<QWidget*>(DeviceCard::sensor(*value)) : new QWidget;
        break;
    }
    default:
        content = notImplemented();
    }
    const int columns = screenWidth >= 1200 ? 4 : screenWidth >= 900 ? 3 : 2;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("groupItemBox"));
    // The width follows the same sum as the box for a whole sensor; change both together, or the
    // columns no longer line up.
    box->setFixedSize(int((screenWidth - 16 - (columns - 1) * 8) / columns), 86);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return box;
}

// Accepts a bare card as well as a wrapper around one, so a refresh can be given what a factory
// returned. A null tile or one without a card inside gives null, which callers have to test.
DeviceCard* DeviceCard::of(QWidget* tile) {
    if (!tile) return nullptr;
    if (auto* card = qobject_cast<DeviceCard*>(tile)) return card;
    return tile->findChild<DeviceCard*>();
}

void DeviceCard::setState(bool on, const QString& title, const QString& stateText) {
    // Ends a refresh that brings nothing new, so frequent updates cause no restyling or
    // repainting.
    if (on == on_ && title == title_->text() && stateText == value_->text()) return;
    on_ = on;
    if (title != title_->text()) title_->setText(title);
    value_->setState(stateText, on);
    icon_->setOn(on);
    // Works from on_, which therefore has to be set before this call.
    animateEmphasis();
}

QString DeviceCard::title() const { return title_->text(); }
QString DeviceCard::stateText() const { return value_->text(); }

// The tile's own flag is not enough: a command for the same item may have been started elsewhere,
// and this tile must then be busy too.
bool DeviceCard::isPending() const { return pending_ || (options_.command && CommandsInFlight::busy(*options_.command)); }

bool DeviceCard::takesTap() const { return options_.enableGestures && options_.onTap && !isPending(); }
// Unlike takesTap() this does not ask whether the tile is busy, so an output's menu can be opened
// while its command is running.
bool DeviceCard::takesLongPress() const { return options_.enableGestures && bool(options_.onLongPress); }

// Reads back the object name that relayout() set last.
QString DeviceCard::layoutKey() const { return content_->objectName(); }

void DeviceCard::tap() {
    // Asked again at each press, because the handler was attached when the tile was built and the
    // tile may have become busy since.
    if (!takesTap()) return;
    // A command tile shows its item's command, which the handler marks busy as it sends it.
    if (options_.command) return detach(options_.onTap(), "DeviceCard tap");
    // Without a command nothing else marks the tile as busy, so run() does it and also limits the
    // wait.
    detach(run(options_.onTap, QStringLiteral("ontap timeout")), "DeviceCard tap");
}

void DeviceCard::longPress() {
    if (!takesLongPress()) return;
    // Started without spinner or time limit, so a menu or an editor may stay open for as long as
    // the user needs.
    if (options_.command) return detach(options_.onLongPress(), "DeviceCard long press");
    detach(run(options_.onLongPress, QStringLiteral("onlongpress timeout")), "DeviceCard long press");
}

// Takes the action by value, so the coroutine keeps its own copy when setActions() exchanges the
// tile's action or the tile goes away during the wait.
Task<> DeviceCard::run(Action action, QString timeoutLog) {
    // The tile can be deleted while its action is awaited. After the wait only this guard may be
    // asked, and members are touched only if it still holds.
    const PageGuard self(this);
    setPending(true);
    // A failure is kept until the spinner has been cleared and thrown again after that, so an
    // error cannot leave the tile busy. A timeout is only logged and not passed on.
    std::exception_ptr failure;
    try {
        co_await withTimeout(action(), detail_device_card::kActionLimit, QStringLiteral("tile action"),
                             GiveUp::endsByItself("the command service keeps the item busy until its own time limit"));
    } catch (const TimeoutError&) {
        LogA::i(timeoutLog);  // the action goes on; the tile is free again
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->setPending(false);
    if (failure) std::rethrow_exception(failure);  // to the log of uncaught errors
}

void DeviceCard::setPending(bool pending) {
    pending_ = pending;
    showPending();
}

void DeviceCard::showPending() {
    const bool pending = isPending();
    // isVisibleTo() tells whether the box would show if the tile did. isVisible() would be false
    // for a hidden tile whatever the box is set to.
    if (pendingBox_->isVisibleTo(this) != pending) pendingBox_->setVisible(pending);
}

// The wide form needs the option, a window of at least 720 and a tile of at least 340: a tile of
// 400 in a window of 700 keeps the list form. The choice sets the name returned by layoutKey() and
// the gap before the spinner.
void DeviceCard::relayout() {
    const QWidget* w = window();
    // A tile without a parent is its own window; its width says nothing about the screen, so it
    // counts as narrow.
    const bool screenWide = w && w != this ? w->width() >= 720 : false;
    const bool wide = options_.centerContentOnWide && screenWide && width() >= 340;
    content_->setObjectName(wide ? QStringLiteral("device-card-wide-centered-layout") : QStringLiteral("device-card-list-tile-layout"));
    // The pending indicator keeps 8 from the texts in the centred layout, the list row's gap of 12 otherwise.
    pendingGap_->changeSize(wide ? 8 : 12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer's new size takes effect only once its layout has been invalidated.
    pendingBox_->layout()->invalidate();
}

// Turns emphasis_, from 0 to 1, into fill, border and shadow. It runs at each step of the fade and
// after a theme change, so it works out the colours anew each time.
void DeviceCard::applyEmphasis() {
    const ColorScheme& s = AppTheme::current();
    const double t = options_.emphasizeState ? emphasis_ : 0;
    const QColor surface = AppSurfaces::card(s);
    const QColor onColour = colorOver(withOpacity(s[ColorRole::primaryContainer], s.isDark() ? 0.34 : 0.26), surface);
    card_->setFillColor(detail_device_card::mix(surface, onColour, t));
    if (options_.emphasizeState) {
        const QColor border = detail_device_card::mix(withOpacity(s[ColorRole::outlineVariant], 0.5), withOpacity(s[ColorRole::primary], 0.62), t);
        // The border grows with the fade, from 1 wide when off to 1.35 when fully on.
        card_->setBorder(QPen(border, 1 + 0.35 * t));
        // A kept picture, not an effect on the card: an effect would blur the whole card again at
        // every frame of a gauge or pulse inside it.
        if (t > 0.001) {
            // The shadow fades along with the rest. At t = 0.5 in a light theme the 16 becomes 8,
            // the offset 2.5 is rounded to 3 and the opacity drops from 0.12 to 0.06.
            const CachedShadow::Look look{16, static_cast<int>(std::lround(16 * t)), QPoint(0, static_cast<int>(std::lround(5 * t))),
                                          withOpacity(s[ColorRole::primary], (s.isDark() ? 0.16 : 0.12) * t)};
            if (shadow_)
                shadow_->setLook(look);
            else
                shadow_ = CachedShadow::under(card_, this, look);
        } else {
            delete shadow_;
        }
    }
}

void DeviceCard::animateEmphasis() {
    const double target = options_.emphasizeState && on_ ? 1 : 0;
    // Before the first show there is nobody to see a fade, so the end value is applied directly.
    if (!shownOnce_) {
        emphasis_ = target;
        applyEmphasis();
        return;
    }
    // qFuzzyCompare() is of no use when one of the values is 0, so both are moved up by 1 first.
    if (qFuzzyCompare(emphasis_ + 1, target + 1)) return;
    emphasisAnimation_->stop();
    // Starts from what is shown now, so a change in the middle of a fade does not jump: switched
    // off at 0.6, it runs from 0.6 to 0.
    emphasisAnimation_->setStartValue(emphasis_);
    emphasisAnimation_->setEndValue(target);
    emphasisAnimation_->start();
}

void DeviceCard::resizeEvent(QResizeEvent* event) {
    relayout();
    QWidget::resizeEvent(event);
}

void DeviceCard::showEvent(QShowEvent* event) {
    shownOnce_ = true;
    // A tile built without a parent had no window to measure in the constructor; by now it sits in
    // its real one.
    relayout();
    QWidget::showEvent(event);
}

// Only notes where a menu should open and lets the event go on, so the card still handles it.
bool DeviceCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == card_ && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Kept in the window's coordinates, the form in which _onCardLongPress() passes the point
        // to the menu.
        _tapPos = card_->mapTo(card_->window(), press->position().toPoint());
    } else if (watched == card_ && event->type() == QEvent::KeyPress) {
        // Run from the keyboard: a menu opens over the tile's middle.
        _tapPos = card_->mapTo(card_->window(), card_->rect().center());
    } else if (watched == card_ && event->type() == QEvent::ContextMenu) {
        // The right click (where it was clicked) or the menu key (over the middle): the long press.
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        _tapPos = card_->mapTo(card_->window(), menu->reason() == QContextMenuEvent::Mouse ? menu->pos() : card_->rect().center());
    }
    return QWidget::eventFilter(watched, event);
}
