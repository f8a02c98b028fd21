// The redesigned form of the home's module section: a card whose header is tinted by the module's
// type, whose body dims and stops taking touches while the module cannot be reached, and whose
// update banner stays active either way.

#include "platform/registry.h"
#include "services/ws/local_link_records.h"
#include "services/ws/ws_hub.h"
#include "theme/app_theme.h"
#include "views/home/components/device_link_status.h"
#include "views/home/components/sensor_card.h"
#include "views/home/module_section_layout.h"
#include "views/home/module_section_v.h"
#include "views/security_system/wss_on_off.h"
#include "views/workspace/redesigned_output_tile.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

namespace detail_module_section_redesigned {

// The card: radius 20, a 1 px border, clipping what it holds to its rounded shape.
class SectionCard : public QWidget {
public:
    SectionCard() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = AppTheme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Moved in by half a pixel, because the pen is centred on the path: the 1 px border then
        // fills whole pixels and stays inside the widget.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        painter.fillPath(path, s[ColorRole::surfaceContainerLow]);
        painter.setPen(QPen(s[ColorRole::outlineVariant], 1));
        painter.drawPath(path);
    }
    // The mask also clips the child widgets, such as the tinted header, which would otherwise
    // paint over the rounded corners. It is a fixed region, so each new size needs a new one.
    void resizeEvent(QResizeEvent*) override {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 20, 20);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

// Holds the card and draws its soft shadow (a drop-shadow effect would not nest with the body's
// fading, which is an effect too).
class ShadowHost : public QWidget {
public:
    void setCard(QWidget* card) { card_ = card; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!card_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor shadow = AppTheme::current()[ColorRole::shadow];
        const QRectF base = QRectF(card_->geometry()).translated(0, 3);
        // Six rounded shapes, from the largest inwards, each a little stronger: 0.012 at 6 px out,
        // 0.072 at 1 px. They lie over one another, so the shadow deepens towards the card.
        for (int i = 6; i >= 1; --i) {
            QPainterPath path;
            path.addRoundedRect(base.adjusted(-i, -i, i, i), 20 + i, 20 + i);
            painter.fillPath(path, withOpacity(shadow, 0.012 * (7 - i)));
        }
    }

private:
    QPointer<QWidget> card_;
};

// Over the body: while the module is unreachable it takes every touch, so that none reaches a
// control, and veils the body in the card's colour. A veil rather than an opacity effect: the tiles
// draw with effects of their own, and Qt's effects do not nest.
class BodyShield : public QWidget {
public:
    explicit BodyShield(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("sectionBodyShield")); }
    // 1: the body as it is; 0.46: dimmed.
    void setOpacity(double opacity) {
        opacity_ = opacity;
        update();
    }
    double opacity() const { return opacity_; }
    // The attribute has the opposite sense: when set, the mouse goes through the shield to the
    // controls below.
    void setBlocking(bool blocking) { setAttribute(Qt::WA_TransparentForMouseEvents, !blocking); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (opacity_ >= 1) return;
        QPainter painter(this);
        // The veil is the complement of the body's opacity: at 0.46 the card's own fill colour is
        // laid over it at 0.54, which looks as if the body had faded into the card.
        painter.fillRect(rect(), withOpacity(AppTheme::current()[ColorRole::surfaceContainerLow], 1 - opacity_));
    }
    // Accepted, because an ignored mouse event would travel on to the parent widgets.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    double opacity_ = 1;
};

}  // namespace detail_module_section_redesigned

QWidget* ModuleSectionV::_buildRedesigned() {
    using namespace detail_module_section_redesigned;
    // Worked out before the build, since applyReachability only applies the stored value and does
    // not compute it.
    reachable_ = computeReachable();

    auto* outer = new ShadowHost;
    outer->setParent(this);  // in its place before anything is built into it, so nothing is styled twice
    outer->setObjectName(QStringLiteral("sectionRedesigned"));
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 8, 0, 8);

    auto* card = new SectionCard;
    card->setObjectName(QStringLiteral("sectionCard"));
    outer->setCard(card);
    outerLayout->addWidget(card);

    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(_buildHeaderRedesigned());
    divider_ = new QFrame;
    divider_->setObjectName(QStringLiteral("sectionDivider"));
    divider_->setFixedHeight(1);
    // A plain QFrame has no frame to draw; the line is its background, filled with the palette's
    // Window colour.
    divider_->setAutoFillBackground(true);
    QPalette dividerPalette = divider_->palette();
    dividerPalette.setColor(QPalette::Window, AppTheme::current()[ColorRole::outlineVariant]);
    divider_->setPalette(dividerPalette);
    cardLayout->addWidget(divider_);

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("sectionBody"));
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(14, 12, 14, 12);
    bodyLayout->setSpacing(8);
    security_ = securityControl();
    // There may be no security control; the null is tested again below to decide on the "No data"
    // line.
    if (security_) bodyLayout->addWidget(security_);
    const bool sensors = hasSensors();
    if (sensors) {
        // The limit is 860 px whatever the text scale, while the classic form also takes the scale
        // into account.
        sensorsGrid_ = sensorsFlow([](int width) { return width >= 860; });
        bodyLayout->addWidget(sensorsGrid_);
    }
    const QList<ModuleDOut> outputs = module_.douts_ungrouped();
    if (!outputs.isEmpty()) {
        // Extra space sets the outputs apart from the sensors; without sensors the normal spacing
        // is enough.
        if (sensors) bodyLayout->addSpacing(4);
        auto* label = new QWidget;
        label->setObjectName(QStringLiteral("sectionOutputsLabel"));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* labelRow = new QHBoxLayout(label);
        labelRow->setContentsMargins(0, 0, 0, 0);
        labelRow->setSpacing(6);
        labelRow->addWidget(SensorCardUtils::symbol(QStringLiteral("power_settings_new"), ColorRole::onSurfaceVariant, 14));
        auto* text = new ElidedLabel(tr("Outputs").toUpper(), 12, QFont::Bold, ColorRole::onSurfaceVariant);
        QFont font = text->font();
        // Set on a copy of the label's own font, so that its size and weight stay as they were
        // given.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
        text->setFont(font);
        labelRow->addWidget(text, 1);
        outputsLabel_ = text;
        bodyLayout->addWidget(label);
        // Whole-number division: 700 px give 3 columns, 300 px are raised to 2, and from 1260 px
        // on it stays at 6. The rows have a fixed height, so the tiles are not measured: two rows
        // take 88 + 14 + 88 = 190 px.
        auto* grid = new SectionGrid([](int width) { return std::clamp(width / 210, 2, 6); }, [](int) { return 88; }, 14, 14);
        grid->setObjectName(QStringLiteral("sectionOutputs"));
        outputsGrid_ = grid;
        for (const ModuleDOut& output : outputs) {
            auto* tile = new RedesignedOutputTile(module_, output);
            tile->setObjectName(QStringLiteral("out-") + module_.mid + QStringLiteral("-") + QString::number(output.id));
            grid->addTile(tile);
        }
        bodyLayout->addWidget(grid);
    }
    // Shown only when sensors, outputs and security control are all missing. The update banner
    // does not count, as it lies outside the body.
    if (!sensors && outputs.isEmpty() && !security_) {
        auto* noData = new QLabel(tr("No data"));
        noData->setObjectName(QStringLiteral("sectionNoData"));
        QFont font = noData->font();
        font.setItalic(true);
        noData->setFont(font);
        QPalette palette = noData->palette();
        palette.setColor(QPalette::WindowText, AppTheme::current()[ColorRole::onSurfaceVariant]);
        noData->setPalette(palette);
        bodyLayout->addWidget(noData);
        noData_ = noData;
    }
    cardLayout->addWidget(body_);
    // A child of the body but not in its layout, so that it can lie over the controls instead of
    // taking a row among them. Its geometry therefore has to be set by hand, as applyReachability
    // does.
    shield_ = new BodyShield(body_);
    body_->installEventFilter(this);

    // The banner goes into the card's layout, not the body's: applyReachability disables the
    // body's children and veils its area, and the banner must escape both.
    if (QWidget* banner = updateBanner()) {
        auto* bannerBox = new QWidget;
        auto* bannerLayout = new QVBoxLayout(bannerBox);
        bannerLayout->setContentsMargins(14, 0, 14, 12);
        bannerLayout->addWidget(banner);
        cardLayout->addWidget(bannerBox);
    }

    // Needs the divider, the body and the shield, so it comes after all of them. The first state
    // is set without a fade; the hub is followed only afterwards, and its changes do fade.
    applyReachability(false);
    followReachability();
    return outer;
}

// One accent, chosen by the module's type, colours the whole header: the icon in full, its box at
// 0.16 and the header's fill at 0.07.
QWidget* ModuleSectionV::_buildHeaderRedesigned() {
    using namespace detail_module_section_redesigned;
    const ColorRole accent = accentFor(module_.type);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* iconBox = new TintedBox(accent, 0.16, 12, SensorCardUtils::symbol(iconFor(module_.type), accent, 22));
    iconBox->setObjectName(QStringLiteral("sectionTypeIcon"));
    iconBox->setFixedSize(42, 42);
    row->addWidget(iconBox);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto* name = new ElidedLabel(_displayName(module_), 16, QFont::Bold);
    name->setObjectName(QStringLiteral("sectionName"));
    nameRow->addWidget(name);
    addTitleBadges(nameRow, 18);
    // Keeps the name and its badges together at the leading edge.
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    const QString partNumber = module_.part_number.value_or(QString());
    // A part number that is absent or empty gives way to the type's code, so the line is not left
    // blank for want of a number.
    auto* subtitle = new ElidedLabel(partNumber.isEmpty() ? module_.type.code() : partNumber, 12, QFont::Normal,
                                     ColorRole::onSurfaceVariant, true);
    subtitle->setObjectName(QStringLiteral("sectionSubtitle"));
    texts->addWidget(subtitle);
    // The texts take the spare width, so the link status keeps to the trailing edge.
    row->addLayout(texts, 1);
    chips_ = new DeviceLinkStatus(module_, false);
    row->addWidget(chips_);

    AppCard* header = tappableHeader(content, QMargins(14, 12, 14, 12));
    header->setFillColor(withOpacity(AppTheme::current()[accent], 0.07));
    header_ = header;
    return header;
}

// Without a registered hub the module counts as unreachable. Otherwise the module weighs the cloud
// link, the start of the backend session and the phone's direct connection, and every answer but
// unreachable leaves the controls usable.
bool ModuleSectionV::computeReachable() const {
    if (!Registry::isRegistered<WsHub>()) return false;
    WsHub& hub = WsHub::I();
    const QString mid = WsHub::_normalizeMid(module_.mid);
    const bool direct = hub.phoneDirectConnectionStateFor(mid) == PhoneDirectConnectionState::connected;
    return module_.resolveReachability(hub.status() == WSReconnectStatus::connected, hub.backendSessionStartedAt(), direct) !=
           DeviceReachability::unreachable;
}

void ModuleSectionV::followReachability() {
    // With no hub there is nothing to follow, and the section stays in the state computed at the
    // build.
    if (!Registry::isRegistered<WsHub>()) return;
    WsHub& hub = WsHub::I();
    const QString mid = WsHub::_normalizeMid(module_.mid);
    hub.localConnectivityRevisionFor(mid);  // records the current state, so that the next change is published
    // The signal is sent for other modules too, so the id is compared. It is compared in the
    // normalized form, the one the hub is asked with. Each call of this method adds connections,
    // so it belongs to the build and not to a redraw of the state.
    hubRevision_ = connect(&hub, &WsHub::moduleConnectivityRevisionChanged, this, [this, mid](const QString& changed, qint64) {
        if (changed != mid) return;
        reachable_ = computeReachable();
        applyReachability(true);
    });
    // The hub's own status bears on every module, so there is no id to check here.
    hubStatus_ = connect(&hub, &WsHub::statusChanged, this, [this](WSReconnectStatus) {
        reachable_ = computeReachable();
        applyReachability(true);
    });
}

// Brings the divider, the mouse, the keyboard and the veil in line with reachable_. Callers must
// update reachable_ first.
void ModuleSectionV::applyReachability(bool animate) {
    using namespace detail_module_section_redesigned;
    auto* shield = static_cast<BodyShield*>(shield_);
    // Without a redesigned body and its shield there is nothing to apply.
    if (!body_ || !shield) return;
    divider_->setVisible(reachable_);
    shield->setBlocking(!reachable_);
    // The shield stops the mouse; the keyboard is stopped here: under the veil no control takes focus.
    for (QWidget* child : body_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != shield) child->setEnabled(reachable_);
    shield->setGeometry(body_->rect());
    // Raised each time, since a child added to the body later would otherwise lie above it.
    shield->raise();
    // The shield stays shown even when the module is reachable; it then lets the mouse through
    // and, at opacity 1, paints nothing.
    shield->show();
    const double target = bodyOpacityTarget();
    // Made once and used again. Its handler looks up shield_ on every step instead of keeping the
    // pointer it had when it was connected.
    if (!fade_) {
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(160);
        fade_->setEasingCurve(QEasingCurve::OutCubic);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            if (shield_) static_cast<BodyShield*>(shield_)->setOpacity(value.toDouble());
        });
    }
    // Stopped first, or a fade still running would overwrite the opacity set directly below.
    fade_->stop();
    if (!animate) {
        shield->setOpacity(target);
        return;
    }
    // Starts from the opacity shown at this moment, so a change in the middle of a fade turns back
    // without a jump, for instance from 0.7 up to 1.
    fade_->setStartValue(shield->opacity());
    fade_->setEndValue(target);
    fade_->start();
}
