/*
 * Builds the card of one sensor and the small widgets that such cards are put together from. The
 * constructor takes a renderer for the sensor from the registry; the card supplies the frame, the
 * name and the fault chip, while the renderer supplies the icon, the header's controls, the body
 * and the long press. Symbols, badge and border follow the theme through connections to the
 * AppTheme notifier. A new language arrives in changeEvent, which renames the header's controls in
 * place and swaps the body for a new one.
 */
#include "views/home/components/sensor_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/home/components/sensor_renderers.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/rounded_box.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_sensor_card {

// Keeps its children's visual order left to right, also when the page reads right to left.
class LeftToRightRow : public QWidget {
public:
    explicit LeftToRightRow(int spacing) {
        row_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(spacing);
        // Sets the direction for the start; later changes come through changeEvent.
        follow();
    }
    QBoxLayout* row() const { return row_; }

protected:
    void changeEvent(QEvent* event) override {
        // The direction can change after construction, for instance when the row is put into a
        // right-to-left parent and inherits its direction.
        if (event->type() == QEvent::LayoutDirectionChange) follow();
        QWidget::changeEvent(event);
    }

private:
    // A box layout mirrors itself in a right-to-left widget; asking for the opposite undoes that.
    void follow() { row_->setDirection(layoutDirection() == Qt::RightToLeft ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight); }
    QBoxLayout* row_;
};


// The fault chip: an error icon and, when there is one, the status text, in the error colour.
QWidget* faultChip(const QString& text) {
    auto* chip = new QWidget;
    // DeviceCard3::changeEvent finds the chip by this object name, and the label in it by
    // "faultText", to put in the new language's text. Renaming either one breaks that update
    // without an error.
    chip->setObjectName(QStringLiteral("sensor-card-fault"));
    chip->setAccessibleName(text);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(SensorCardUtils::symbol(QStringLiteral("error"), ColorRole::error, 16));
    if (!text.isEmpty()) {
        auto* label = plainLabel(text, TextStyles::bodySmall, QFont::DemiBold, ColorRole::error, false);
        label->setObjectName(QStringLiteral("faultText"));
        row->addWidget(label);
    }
    return chip;
}

// The round badge of the header: drawn in the theme's colours of the moment, so a theme switch
// repaints it at once with its symbol (a background fixed when the card was made stayed in the old
// theme, the symbol on it in the new one, until the card was made again).
class HeaderBadge : public QWidget {
public:
    // QWidget has several update() overloads, and qOverload<>() picks the one without arguments.
    // With the badge as receiver, the connection ends when the badge is deleted.
    HeaderBadge() { connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::current()[ColorRole::primaryContainer]);
        painter.drawEllipse(QRectF(rect()));
    }
};

QWidget* headerBadge(const QString& icon) {
    auto* badge = new HeaderBadge;
    badge->setFixedSize(36, 36);
    badge->setObjectName(QStringLiteral("sensorBadge"));
    badge->setAccessibleName(icon);
    auto* layout = new QHBoxLayout(badge);
    // The margins and the symbol fill the fixed size exactly: 8 + 20 + 8 = 36.
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(SensorCardUtils::symbol(icon, ColorRole::onPrimaryContainer, 20));
    return badge;
}

}  // namespace detail_sensor_card

using namespace detail_sensor_card;

// ---- SensorCardUtils ----

QWidget* SensorCardUtils::noData() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sensorNoData"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    column->addWidget(SensorCardUtils::symbol(QStringLiteral("info"), ColorRole::onSurfaceVariant, 22), 0, Qt::AlignHCenter);
    auto* text = plainLabel(tr("No data"), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, false);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}

QWidget* SensorCardUtils::buildSensorValues(bool rtl, const SensorVM1& sensor, bool hasValues) {
    // hasValues lets the caller ask for the "No data" box even when the list holds values. The
    // check for an empty list also guards values[0] below.
    if (!hasValues || sensor.values.isEmpty()) return noData();
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("sensorValues"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(buildSensorValueTile(rtl, sensor, sensor.values[0]));
    // The second value gets no tile: a sensor with two values shows the first, one with three or
    // more shows the first and the third with a divider between them.
    if (sensor.values.size() > 2) {
        column->addWidget(rowDivider());
        column->addWidget(buildSensorValueTile(rtl, sensor, sensor.values[2]));
    }
    return list;
}

QWidget* SensorCardUtils::buildSensorValueTile(bool rtl, const SensorVM1& sensor, const SensorValue& value) {
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("sensorValueTile"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto* label = new ElidedLabel(typeLabel(rtl, value), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    label->setObjectName(QStringLiteral("valueLabel"));
    auto* text = new ElidedLabel(DeviceCard3::_formatSensorValue(sensor.id, value), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface, true);
    text->setObjectName(QStringLiteral("valueText"));
    // The number keeps its own size and the name beside it takes the remaining width, so in a
    // narrow card it is the name that gives way.
    text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(label, 1);
    row->addWidget(text);
    return tile;
}

QWidget* SensorCardUtils::metricTile(const QString& icon, const QString& label, const QString& valueText) {
    auto* box = new RoundedBox(12, RoundedBox::role(ColorRole::primaryContainer, 0.35));
    box->setObjectName(QStringLiteral("metricTile"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(symbol(icon, ColorRole::primary, 24));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new ElidedLabel(label, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    name->setObjectName(QStringLiteral("metricLabel"));
    auto* value = new ElidedLabel(valueText, TextStyles::titleLarge, QFont::Bold, ColorRole::onSurface, true);
    value->setObjectName(QStringLiteral("metricValue"));
    texts->addWidget(name);
    texts->addWidget(value);
    row->addLayout(texts, 1);
    return box;
}

QWidget* SensorCardUtils::rowDivider() {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("rowDivider"));
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    return line;
}

// The first source that has something wins: the value's own name, then its type. A value with
// neither reads "Unknown". In a right-to-left layout toStringFa() gives the text for each type;
// otherwise the water levels have texts of their own, the flow types still use toStringFa(), and
// the remaining types get a label made from the enum's name.
QString SensorCardUtils::typeLabel(bool rtl, const SensorValue& value) {
    if (value.n && !value.n->isEmpty()) return *value.n;
    if (!value.t) return tr("Unknown");
    const SensorType_t type = *value.t;
    if (rtl) return type.toStringFa();
    switch (type.value()) {
    case SensorType_t::WaterLevel_liter: return tr("Liters");
    case SensorType_t::WaterLevel_percent: return tr("Water level");
    case SensorType_t::WaterLevel_raw: return tr("Distance");
    case SensorType_t::FlowRate:
    case SensorType_t::FlowMeter:
    case SensorType_t::FlowVolume: return type.toStringFa();
    default: break;
    }
    return _humanizeEnumName(type.toString()).value_or(tr("Unknown"));
}

// Makes a readable label from an enum's text. "n:Sensor_Type_Soil_moisture" is captured as
// "Sensor_Type_Soil_moisture", loses its prefix and becomes "Soil moisture". A text without "n:"
// is used whole, and only what follows its last dot counts: "SensorType_t.humidity" gives
// "Humidity".
std::optional<QString> SensorCardUtils::_humanizeEnumName(const QString& text) {
    static const QRegularExpression namePattern(QStringLiteral("n:([A-Za-z0-9_]+)"));
    // The longer "Sensor_Type_" has to stand before "Sensor_": the first alternative that matches
    // is taken, and the short one would leave "Type_" in the label.
    static const QRegularExpression prefix(QStringLiteral("^(Sensor_Type_|SensorType_|Sensor_)"));
    const QRegularExpressionMatch match = namePattern.match(text);
    QString name = match.hasMatch() ? match.captured(1) : text;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name = name.mid(dot + 1);
    name.remove(prefix);
    name = name.replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    // Nothing is left of a text such as "Sensor_". The check has to come before name[0], which
    // needs at least one character; typeLabel turns the missing result into "Unknown".
    if (name.isEmpty()) return std::nullopt;
    name[0] = name[0].toUpper();
    // The underscore is a space by now, so "WaterLevel_percent" is compared as "waterlevel
    // percent". The comparison ignores case, and a match replaces the whole label with the
    // translated text.
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String("waterlevel percent"))) return tr("Water level");
    if (lower.contains(QLatin1String("waterlevel raw"))) return tr("Distance");
    if (lower.contains(QLatin1String("waterlevel liter"))) return tr("Liters");
    return name;
}

// When several values share the type, the earliest in the list is returned. A value without a type
// never matches, because an empty optional is unequal to any type.
std::optional<SensorValue> SensorCardUtils::firstOf(const SensorVM1& sensor, SensorType_t type) {
    for (const SensorValue& value : sensor.values)
        if (value.t == type) return value;
    return std::nullopt;
}

QString SensorCardUtils::state_str(const SensorVM1& sensor) { return sensor.state ? sensor.state->toStringFa() : tr("Unknown"); }

QWidget* SensorCardUtils::leftToRightRow(const QList<QWidget*>& children, int spacing) {
    auto* row = new LeftToRightRow(spacing);
    // The stretch is read from the child's size policy at this moment, so a child that should take
    // the spare width needs its stretch set before the call. Adding a child also makes the row its
    // parent and owner.
    for (QWidget* child : children) row->row()->addWidget(child, child->sizePolicy().horizontalStretch());
    return row;
}

QLabel* SensorCardUtils::symbol(const QString& name, ColorRole colour, int size) {
    auto* label = new QLabel;
    label->setFixedSize(size, size);
    // Captures copies, since the lambda outlives this call. It holds the colour's role and not the
    // colour itself, so each run looks it up in the theme of the moment. The label is the
    // connection's context, which keeps the lambda from running after the label is gone.
    const auto paint = [label, name, colour, size] { label->setPixmap(AppIcons::pixmap(name, AppTheme::current()[colour], size, 2.0)); };
    paint();
    QObject::connect(&AppTheme::notifier(), &AppTheme::changed, label, paint);
    return label;
}

QWidget* SensorCardUtils::tuneButton(const QString& tooltip, std::function<void()> onPressed) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("sensorSettingsButton"));
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(QStringLiteral("tune"), AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    button->setIconSize(QSize(20, 20));
    // Qt may take a tooltip for rich text, so markup characters in it are escaped. The accessible
    // name is given as it is.
    button->setToolTip(tooltip.toHtmlEscaped());
    button->setAccessibleName(tooltip);
    // The connection owns the callback from here on. onPressed must not be empty: calling an empty
    // std::function throws.
    QObject::connect(button, &QToolButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
    return button;
}

// ---- DeviceCard3 ----

DeviceCard3::DeviceCard3(const ModuleVM& module, const SensorVM1& sensor, QMargins margin, QWidget* parent)
    : QWidget(parent), module_(module), sensor_(sensor), renderer_(&SensorRendererRegistry::getRenderer(sensor)), margin_(margin) {
    setObjectName(QStringLiteral("sensorCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must come last: _buildCard and the methods it calls read module_, sensor_, renderer_ and
    // margin_, all set in the initialiser list.
    layout->addWidget(_buildCard());
}

QWidget* DeviceCard3::_buildCard() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(_buildHeader());
    // Kept in a member so that changeEvent can find the body and replace it without touching the
    // header.
    body_ = _buildBody();
    column->addWidget(body_);
    AppCard::Handlers handlers;
    // A tap gives a light tick on phones and does nothing here, so the card is no stop of the Tab chain.
    if (hasLongPress()) handlers.onLongPress = [this] { longPress(); };
    auto* card = new AppCard(content, handlers, QMargins(14, 12, 14, 12), margin_);
    // The pen holds a fixed colour, so a theme switch has to make a new one; the same lambda
    // serves the first look and later switches.
    const auto border = [card] { card->setBorder(QPen(AppTheme::current()[ColorRole::outlineVariant], 1)); };
    border();
    connect(&AppTheme::notifier(), &AppTheme::changed, card, border);
    card_ = card;
    return card;
}

QWidget* DeviceCard3::_buildBody() const {
    // Takes the application's direction and not the widget's, since the body is built before it
    // has a parent to inherit one from.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    QWidget* body = renderer_->buildBody(rtl, sensor_);
    // A name given by the renderer stays; "sensorBody" is only for a body that came without one.
    body->setObjectName(body->objectName().isEmpty() ? QStringLiteral("sensorBody") : body->objectName());
    return body;
}

// The card's texts (the value names, the numbers in the language's digits and separators, the state)
// follow a new language in the card, its header and its controls: only the renderer's body, which
// holds no control, is drawn again. A focused control and a press on the card are kept.
void DeviceCard3::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Events can arrive while the card is still being built, before there is a body to replace.
    if (event->type() != QEvent::LanguageChange || !card_ || !body_) return;
    if (auto* fault = card_->findChild<QWidget*>(QStringLiteral("sensor-card-fault"))) {
        const QString state = SensorCardUtils::state_str(sensor_);
        fault->setAccessibleName(state);
        if (auto* text = fault->findChild<QLabel*>(QStringLiteral("faultText"))) text->setText(state);
    }
    // The header's controls keep their place; their names come from the renderer in the new language.
    const QList<QWidget*> named = renderer_->buildHeaderActions(module_, sensor_);
    // These controls are made only to read their names and are matched to the shown ones by
    // position, so a renderer has to return its actions in the same order each time. The double
    // bound covers lists of different lengths.
    for (qsizetype i = 0; i < named.size() && i < actions_.size(); ++i)
        if (actions_.at(i)) {
            actions_.at(i)->setToolTip(named.at(i)->toolTip());
            actions_.at(i)->setAccessibleName(named.at(i)->accessibleName());
        }
    // The extra controls were never put into a layout, so no parent would delete them.
    qDeleteAll(named);
    QWidget* old = body_;
    body_ = _buildBody();
    // replaceWidget hands back the layout item that held the old body, and the caller has to
    // delete it. The old widget itself survives this and is dealt with below.
    delete old->parentWidget()->layout()->replaceWidget(old, body_);
    // A widget that joins a parent already on screen starts out hidden.
    body_->show();
    // Deleted later: the language event is still on its way to the old body's widgets.
    old->hide();
    old->deleteLater();
}

QString DeviceCard3::_formatSensorValue(qint64 sensorId, const SensorValue& value) {
    SensorValueVM vm;
    vm.id = sensorId;
    vm.value = value.v;
    vm.type = value.t;
    return vm.formatInLanguage(vm.value);
}

bool DeviceCard3::isHealthy(const SensorVM1& sensor) {
    // A sensor without a state counts as unhealthy too, so its header shows the fault chip with
    // the text "Unknown".
    return sensor.state && sensor.state->status == SensorState_Status::sensorStateStatusOK;
}

// Asked while the card is built, to decide whether it takes a long press at all. longPress asks
// the renderer again at the press itself and does nothing if no action comes back then.
bool DeviceCard3::hasLongPress() const { return bool(renderer_->onLongPress(module_, sensor_)); }

void DeviceCard3::longPress() {
    if (const std::function<void()> action = renderer_->onLongPress(module_, sensor_)) action();
}

QWidget* DeviceCard3::_buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("sensorHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(headerBadge(renderer_->headerIcon()));
    auto* name = new ElidedLabel(sensor_.name.value_or(QString()), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface);
    name->setObjectName(QStringLiteral("sensorName"));
    // The name takes the spare width even when it is empty, which keeps the chip and the controls
    // at the far end of the header.
    row->addWidget(name, 1);
    if (!isHealthy(sensor_)) row->addWidget(faultChip(SensorCardUtils::state_str(sensor_)));
    for (QWidget* action : renderer_->buildHeaderActions(module_, sensor_)) {
        row->addWidget(action);
        // changeEvent relies on this list having the renderer's order.
        actions_.append(action);
    }
    return header;
}
