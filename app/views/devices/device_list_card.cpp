/*
 * Shows one module of the device list as a card and keeps it current in place. The constructor
 * lays out the fixed parts once and ends in setData(), which later updates call again to push new
 * values into the same widgets. Chips, details and approval buttons are compared through string
 * keys, and placePart() swaps one of them when its key differs. Clicks, menu entries and taps on
 * the card end in the callbacks the card holds. The small painted widgets draw the avatar, the
 * dots and the focus outline.
 */
#include "views/devices/device_list_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/home/components/module_title_badges.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/rounded_box.h"
#include "wids/value_text.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace detail_device_card {

// The label is returned without a parent; it gets one, and with it an owner, when its layout is
// installed on a widget.
QLabel* iconLabel(const QString& name, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setPixmap(AppIcons::pixmap(name, colour, size));
    label->setFixedSize(size, size);
    return label;
}

// A small rounded chip with an icon and a left-to-right value, edged in the outline colour.
QWidget* metaChip(const QString& icon, const QString& text, const QColor& colour, bool mono, const QString& name) {
    auto* chip = new RoundedBox(8, {}, RoundedBox::role(ColorRole::outlineVariant));
    chip->setObjectName(name);
    // Maximum makes the size hint the upper limit, so a chip never stretches to fill the row and
    // the spare width goes to the stretch at its end.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    row->addWidget(iconLabel(icon, colour, 14));
    auto* value = new ValueText(text);
    // Starts from the label's own font, so what is not set here (weight, style) stays as it was.
    QFont f = value->font();
    f.setPixelSize(TextStyles::bodySmall);
    if (mono) f.setFamily(QStringLiteral("monospace"));
    value->setFont(f);
    row->addWidget(value);
    return chip;
}

// The avatar's state dot: 12 px in the state colour, ringed 2 px in the surface colour, over the
// avatar's bottom end corner (bottom left in a right-to-left language).
class AvatarDot : public QLabel {
public:
    explicit AvatarDot(QWidget* avatar) : QLabel(avatar) {
        setObjectName(QStringLiteral("device-avatar-dot"));
        setFixedSize(kSize, kSize);
        // The dot lies in no layout, so nothing moves it when the avatar changes. Filtering the
        // avatar's events lets it follow by itself.
        avatar->installEventFilter(this);
        place();
    }
    static constexpr int kSize = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) place();
        // The base filter's result is returned, so the avatar still gets the events that were
        // looked at here.
        return QLabel::eventFilter(watched, event);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange) place();
        QLabel::changeEvent(event);
    }
    // The state colour ringed 2 px in the surface colour.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The ring is not stroked: a full 12 px disc is painted first, then one inset by 2 px on
        // each side, which leaves 12 - 4 = 8 px for the state colour.
        painter.setBrush(AppTheme::current()[ColorRole::surface]);
        painter.drawEllipse(QRectF(rect()));
        painter.setBrush(property("stateColour").value<QColor>());
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }

private:
    void place() {
        const QWidget* avatar = parentWidget();
        // With the 44 px avatar the dot sits at x = 44 - 12 = 32, or at 0 in a right-to-left
        // layout; y is 32 in both cases.
        const int x = avatar->layoutDirection() == Qt::RightToLeft ? 0 : avatar->width() - kSize;
        move(x, avatar->height() - kSize);
        raise();
    }
};

// The avatar: the state icon on a filled circle ringed 1 px.
class Avatar : public QLabel {
public:
    void setColours(const QColor& fill, const QColor& ring) {
        // setData() runs for each new sighting, so unchanged colours return early and cost no
        // repaint.
        if (fill == fill_ && ring == ring_) return;
        fill_ = fill;
        ring_ = ring;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before QLabel paints, because a widget can have
            // just one active painter at a time. The disc comes first so that the icon lands on
            // top of it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(ring_, 1));
            painter.setBrush(fill_);
            // A 1 px pen is centred on its path, so the half pixel inset keeps the ring from being
            // cut at the widget's edge.
            painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        QLabel::paintEvent(event);
    }

private:
    QColor fill_;
    QColor ring_;
};

// The state line's dot: a circle in the state colour.
class ListStateDot : public QWidget {
public:
    void setColour(const QColor& colour) {
        if (colour == colour_) return;
        colour_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor colour_;
};

// The open area: a button that draws no panel of its own, only a focus outline when the keyboard
// brought it there.
class OpenArea : public QPushButton {
protected:
    void paintEvent(QPaintEvent*) override {
        // Qt sets this attribute on the window when the focus moves by keyboard, so a button
        // focused by a mouse click shows no outline. The base paintEvent() is left out on purpose:
        // the labels inside paint themselves.
        if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::current()[ColorRole::primary], 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

}  // namespace detail_device_card

// mid_ and the object names built from it are set here and never again, so a card must later be
// fed entries of the same module.
_DeviceCard::_DeviceCard(const WsListEntry& entry, const _DeviceState& state, bool expanded, Instant now,
                       _DeviceCardCallbacks callbacks, QWidget* parent)
    : QFrame(parent), mid_(entry.mid), show_(entry.show), callbacks_(std::move(callbacks)), more_(new QToolButton) {
    using namespace detail_device_card;
    setObjectName(QStringLiteral("device-card-") + mid_);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 10, 8, 10);
    column_->setSpacing(8);

    // The open area: avatar, title with badges, state line.
    auto* top = new QHBoxLayout;
    auto* open = new OpenArea;
    open->setObjectName(QStringLiteral("device-details-") + mid_);
    open->setFlat(true);
    open->setAccessibleDescription(tr("Open device details"));
    open->setCursor(Qt::PointingHandCursor);
    // A push button takes its size hint from its own text and icon, not from a layout placed
    // inside it. Without this minimum the row could become too low for the 44 px avatar.
    open->setMinimumHeight(52);
    open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* openRow = new QHBoxLayout(open);
    openRow->setContentsMargins(0, 0, 0, 0);
    openRow->setSpacing(10);
    auto* avatar = new Avatar;
    // The member is a plain QLabel pointer, but setData() casts it back to Avatar without a check,
    // so it must never hold another type. The same goes for stateDot_ and ListStateDot.
    avatar_ = avatar;
    avatar_->setObjectName(QStringLiteral("device-avatar"));
    avatar_->setFixedSize(44, 44);
    avatar_->setAlignment(Qt::AlignCenter);
    // Made after the avatar has its fixed size, since the dot works out its place from that size
    // in its constructor.
    avatarDot_ = new AvatarDot(avatar_);
    openRow->addWidget(avatar_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(4);
    // Title and state line start empty; the setData() call at the end of the constructor fills
    // them.
    title_ = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    title_->setObjectName(QStringLiteral("device-title"));
    titleRow_->addWidget(title_);
    crashBadge_ = new DevCrashBadge(entry.coredumpWarning);
    titleRow_->addWidget(crashBadge_);
    titleRow_->addWidget(new FactoryNetworkBadge);
    titleRow_->addStretch();
    texts->addLayout(titleRow_);
    auto* stateRow = new QHBoxLayout;
    stateRow->setSpacing(6);
    stateDot_ = new ListStateDot;
    stateDot_->setFixedSize(6, 6);
    stateRow->addWidget(stateDot_);
    stateLabel_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Medium, std::nullopt, false);
    stateLabel_->setObjectName(QStringLiteral("device-state"));
    stateRow->addWidget(stateLabel_);
    stateRow->addStretch();
    texts->addLayout(stateRow);
    openRow->addLayout(texts, 1);
    // The lambda reads callbacks_ at the time of the click, so setCallbacks() takes effect without
    // connecting again. An unset callback makes the click do nothing.
    connect(open, &QPushButton::clicked, this, [this] { if (callbacks_.open) callbacks_.open(); });
    top->addWidget(open, 1);

    expand_ = new QToolButton;
    expand_->setObjectName(QStringLiteral("device-expand-") + mid_);
    expand_->setAutoRaise(true);
    connect(expand_, &QToolButton::clicked, this, [this] { if (callbacks_.toggleExpanded) callbacks_.toggleExpanded(); });
    top->addWidget(expand_);
    more_->setObjectName(QStringLiteral("device-more-") + mid_);
    more_->setAutoRaise(true);
    connect(more_, &QToolButton::clicked, this, [this] {
        QMenu* menu = buildMenu(this);
        // popup() returns at once, so the menu has to live on the heap. It deletes itself on
        // closing; otherwise each opening would leave one more child on the card.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(more_->mapToGlobal(QPoint(0, more_->height())));
    });
    top->addWidget(more_);
    column_->addLayout(top);
    column_->addStretch();  // a short card in a row of taller ones keeps its parts at the top
    // Has to come last, because setData() uses the labels, dots and buttons made above without
    // testing them for null.
    setData(entry, state, expanded, now);
}

void _DeviceCard::setData(const WsListEntry& entry, const _DeviceState& state, bool expanded, Instant now) {
    // The parts stay where they are and take the new values: a sighting or a new state never takes the
    // focus or a press away from the card's buttons. Only the parts without a control of their own
    // (chips, details) and the approval buttons, when the approval changed, are made anew.
    using namespace detail_device_card;
    const ColorScheme& s = AppTheme::current();
    const QColor colour = s[state.colour];
    border_ = colour;
    border_.setAlphaF(0.4);
    // The width also sets the inset in paintEvent(), which is why it is stored beside the colour.
    borderWidth_ = state.kind == _StateKind::connected ? 1.2 : 1.0;
    setProperty("stateKind", int(state.kind));
    // Offline and hidden share the last, neutral fill; reachable and connecting share the tertiary
    // one.
    const ColorRole fill = state.kind == _StateKind::connected      ? ColorRole::primaryContainer
                           : state.kind == _StateKind::discovered   ? ColorRole::secondaryContainer
                           : (state.kind == _StateKind::reachable || state.kind == _StateKind::connecting) ? ColorRole::tertiaryContainer
                                                                    : ColorRole::surfaceContainerHighest;
    QColor ring = colour;
    ring.setAlphaF(0.35);
    static_cast<Avatar*>(avatar_)->setColours(s[fill], ring);
    avatar_->setPixmap(AppIcons::pixmap(state.icon, colour, 22));
    avatarDot_->setProperty("stateColour", colour);
    // Setting a dynamic property does not repaint a widget, so the dot has to be told.
    avatarDot_->update();
    if (title_->text() != deviceTitleText_(entry)) title_->setText(deviceTitleText_(entry));
    // The badge is given its warning when it is constructed, so a changed warning means a new
    // badge in the same place of the title row.
    if (crashBadge_->warning() != entry.coredumpWarning) {
        auto* badge = new DevCrashBadge(entry.coredumpWarning);
        // replaceWidget() hands back the layout item that held the old badge, and the caller owns
        // it. The old widget itself is not deleted by that call, hence the second delete.
        delete titleRow_->replaceWidget(crashBadge_, badge);
        delete crashBadge_;
        crashBadge_ = badge;
    }
    static_cast<ListStateDot*>(stateDot_)->setColour(colour);
    // The age is added when the state has one, for example "Reachable · 5m"; a connected module
    // shows the label alone.
    QString line = state.label;
    if (state.detail) line += QStringLiteral(" · ") + *state.detail;
    if (stateLabel_->text() != line) stateLabel_->setText(line);
    setPlainLabelColour(stateLabel_, state.colour);
    expand_->setIcon(AppIcons::icon(expanded ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"), s[ColorRole::onSurfaceVariant]));
    expand_->setToolTip(expanded ? tr("Collapse device information") : tr("Expand device information"));
    more_->setIcon(AppIcons::icon(QStringLiteral("more_vert"), s[ColorRole::onSurfaceVariant]));

    // Chips: address, firmware, id, detection.
    const QColor muted = s[ColorRole::onSurfaceVariant];
    const bool manual = entry.detection == Detection::manualIp;
    const QString ipText = entry.ip.isEmpty() ? QStringLiteral("—") : entry.ip;
    // Fingerprint of what the chips show. The separator keeps neighbouring values apart, so "ab"
    // and "c" differ from "a" and "bc". The translated word is part of it so that a language
    // change is noticed; the id is left out because it is fixed for the card.
    const QString chipsKey = QStringList{ipText, entry.config && entry.config->v ? *entry.config->v : QString(), QString::number(manual),
                                         manual ? tr("Manual") : tr("Auto"), colour.name()}.join(QChar(0x1f));
    if (chipsKey != chipsKey_) {
        chipsKey_ = chipsKey;
        auto* chipsBox = new QWidget;
        auto* chips = new QHBoxLayout(chipsBox);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->setSpacing(6);
        chips->addWidget(metaChip(QStringLiteral("dns"), ipText, muted, false, QStringLiteral("chip-ip")));
        if (entry.config && entry.config->v) chips->addWidget(metaChip(QStringLiteral("memory"), QStringLiteral("v") + *entry.config->v, muted, false, QStringLiteral("chip-version")));
        chips->addWidget(metaChip(QStringLiteral("sell"), entry.mid, muted, true, QStringLiteral("chip-id")));
        chips->addWidget(metaChip(manual ? QStringLiteral("edit") : QStringLiteral("wifi_find"), manual ? tr("Manual") : tr("Auto"),
                                  manual ? s[ColorRole::tertiary] : muted, false, QStringLiteral("chip-detection")));
        chips->addStretch();
        // The key was stored above, so the next call with equal values leaves this row alone.
        placePart(chipsBox_, chipsBox, 1);
    }

    // The details while expanded.
    QList<std::array<QString, 3>> details;  // icon, label, value
    // Collapsed leaves the list empty, which later means no block at all. Expanded gives at least
    // the ID, IP and Detection rows; the others depend on what the entry knows.
    if (expanded) {
        details.append({QStringLiteral("sell"), QStringLiteral("ID"), entry.mid});
        details.append({QStringLiteral("dns"), QStringLiteral("IP"), ipText});
        if (entry.config) {
            const ConfigM& c = *entry.config;
            // An absent part number and an empty one are treated alike: the row is left out
            // instead of showing a blank value.
            if (c.part_number && !c.part_number->isEmpty()) details.append({QStringLiteral("label"), QStringLiteral("Part #"), *c.part_number});
            if (c.type) details.append({QStringLiteral("developer_board"), QStringLiteral("Type"), c.type->code()});
            if (c.mac && !c.mac->isEmpty()) details.append({QStringLiteral("lan"), QStringLiteral("MAC"), *c.mac});
            if (c.v) details.append({QStringLiteral("memory"), tr("Firmware version"), QStringLiteral("v") + *c.v});
            if (c.hv) details.append({QStringLiteral("memory"), tr("Hardware version"), QString::number(*c.hv)});
        }
        // This text depends on `now`. Below a minute it counts seconds, so going from "5s ago" to
        // "6s ago" changes the key and the block is built again.
        if (entry.lastMdnsSeen) details.append({QStringLiteral("history"), QStringLiteral("Last seen"), DeviceStateTexts::_absoluteAgo(*entry.lastMdnsSeen, now)});
        details.append({QStringLiteral("wifi_find"), QStringLiteral("Detection"), manual ? tr("Manual") : tr("Auto")});
    }
    // The icons are drawn in the muted colour, so its name goes into the key and a change of theme
    // redraws them.
    QStringList detailsParts{muted.name()};
    for (const auto& d : details) detailsParts << d[0] << d[1] << d[2];
    // An empty key stands for "no block". It equals the initial detailsKey_, so a new card that
    // starts collapsed skips the step below.
    const QString detailsKey = details.isEmpty() ? QString() : detailsParts.join(QChar(0x1f));
    if (detailsKey != detailsKey_) {
        detailsKey_ = detailsKey;
        // Stays null when collapsed; placePart() then takes the old block away and puts nothing in
        // its place.
        QWidget* block = nullptr;
        if (!details.isEmpty()) {
            block = new QWidget;
            block->setObjectName(QStringLiteral("device-details-block"));
            auto* rows = new QVBoxLayout(block);
            rows->setContentsMargins(0, 4, 0, 0);
            rows->setSpacing(4);
            for (const auto& [icon, label, value] : details) {
                auto* row = new QHBoxLayout;
                row->addWidget(iconLabel(icon, muted, 16));
                QLabel* l = plainLabel(label, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
                // One fixed width for the labels makes the values line up in a column, though each
                // row has its own layout.
                l->setFixedWidth(96);
                row->addWidget(l);
                auto* v = new ValueText(value);
                v->setObjectName(QStringLiteral("detail-") + label);
                row->addWidget(v, 1);
                rows->addLayout(row);
            }
        }
        placePart(details_, block, 2);
    }

    // Approval buttons while the module is not approved: made anew only when the approval changed.
    const QString actionsKey = entry.show == true ? QString() : entry.show ? QStringLiteral("hidden:") + tr("Remove") : QStringLiteral("new:") + tr("Show") + tr("Hide");
    // An approved module's key equals the initial empty actionsKey_; actionsMade_ lets the first
    // call through all the same, which then places nothing.
    if (actionsKey != actionsKey_ || !actionsMade_) {
        actionsMade_ = true;
        actionsKey_ = actionsKey;
        QWidget* box = nullptr;
        if (entry.show != true) {
            box = new QWidget;
            auto* actions = new QHBoxLayout(box);
            actions->setContentsMargins(0, 0, 0, 0);
            // Unset offers Show and Hide. The else branch is the hidden module, since approved was
            // ruled out above.
            if (!entry.show) {
                auto* approve = new AppButton(tr("Show"), [this] { callbacks_.approve(); }, AppButtonVariant::primary, QStringLiteral("check"));
                approve->setObjectName(QStringLiteral("device-approve"));
                auto* hide = new AppButton(tr("Hide"), [this] { callbacks_.hide(); }, AppButtonVariant::secondary, QStringLiteral("visibility_off"));
                hide->setObjectName(QStringLiteral("device-hide"));
                actions->addWidget(approve, 1);
                actions->addWidget(hide, 1);
            } else {
                auto* restore = new AppButton(QStringLiteral("Restore"), [this] { callbacks_.restore(); }, AppButtonVariant::secondary,
                                              QStringLiteral("settings_backup_restore"));
                restore->setObjectName(QStringLiteral("device-restore"));
                actions->addWidget(restore, 1);
                auto* remove = new QToolButton;
                remove->setObjectName(QStringLiteral("device-remove"));
                remove->setIcon(AppIcons::icon(QStringLiteral("delete"), s[ColorRole::error]));
                remove->setToolTip(tr("Remove"));
                connect(remove, &QToolButton::clicked, this, [this] { callbacks_.remove(); });
                actions->addWidget(remove);
            }
        }
        placePart(actions_, box, 3);
    }
    // Kept for menuValues(), which builds the overflow menu from the state last shown.
    show_ = entry.show;
    update();
}

void _DeviceCard::placePart(QPointer<QWidget>& slot, QWidget* made, int at) {
    // The column holds the top row, the chips, the details and the approval buttons, in this order,
    // each one when present; `at` is the part's place among them.
    if (slot) {
        // Hidden at once, because deletion waits for the event loop and the old part would
        // otherwise stay visible over the new one until then.
        slot->hide();
        // Deferred, so a part that is replaced from within a click on one of its own buttons is
        // not destroyed while that click is still being handled.
        slot->deleteLater();
        column_->removeWidget(slot);
    }
    slot = made;
    if (!made) return;
    // Counts the parts present before this one. Approval buttons (at = 3) go to 1 + 1 + 1 = 3 with
    // chips and details shown, and to 2 while collapsed. The column's stretch stays behind them
    // all.
    int index = 1;  // after the top row
    if (at > 1 && chipsBox_) ++index;
    if (at > 2 && details_) ++index;
    column_->insertWidget(index, made);
}

QString _DeviceCard::deviceTitleText_(const WsListEntry& entry) { return deviceTitle(entry); }

QStringList _DeviceCard::menuValues() const {
    QStringList values;
    // The first group depends on the approval, the rest is shared. A new module gets approve,
    // hide, divider, copyMid, copyIp, changeIp, divider, remove.
    if (!show_) values << QStringLiteral("approve") << QStringLiteral("hide");
    else if (*show_) values << QStringLiteral("refresh") << QStringLiteral("hide");
    else values << QStringLiteral("restore");
    values << QString() << QStringLiteral("copyMid") << QStringLiteral("copyIp") << QStringLiteral("changeIp") << QString()
           << QStringLiteral("remove");
    return values;
}

QMenu* _DeviceCard::buildMenu(QWidget* parent) const {
    const ColorScheme& s = AppTheme::current();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("device-menu"));
    const QColor normal = s[ColorRole::onSurface];
    for (const QString& value : menuValues()) {
        if (value.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Ties each menu value to its icon, its text and the callback member to run. A value added
        // to menuValues() needs a row here as well, or it yields no entry.
        const struct {
            const char* value;
            const char* icon;
            QString text;
            std::function<void()> _DeviceCardCallbacks::*callback;
        } items[] = {
            {"approve", "check", tr("Show"), &_DeviceCardCallbacks::approve},
            {"hide", "visibility_off", tr("Hide"), &_DeviceCardCallbacks::hide},
            {"restore", "settings_backup_restore", QStringLiteral("Restore"), &_DeviceCardCallbacks::restore},
            {"refresh", "refresh", tr("Refresh"), &_DeviceCardCallbacks::refresh},
            {"copyMid", "content_copy", QStringLiteral("Copy ID"), &_DeviceCardCallbacks::copyId},
            {"copyIp", "content_copy", QStringLiteral("Copy IP"), &_DeviceCardCallbacks::copyIp},
            {"changeIp", "edit", QStringLiteral("Change IP"), &_DeviceCardCallbacks::changeIp},
            {"remove", "delete", tr("Remove"), &_DeviceCardCallbacks::remove},
        };
        for (const auto& item : items) {
            if (value != QLatin1String(item.value)) continue;
            const bool danger = value == QLatin1String("remove");
            QAction* action = menu->addAction(AppIcons::icon(QString::fromLatin1(item.icon), danger ? s[ColorRole::error] : normal), item.text);
            action->setData(value);
            // The function is copied, so an open menu keeps the callback it was built with even if
            // setCallbacks() runs meanwhile. The card's buttons differ: they look it up at the
            // click.
            const std::function<void()> fn = callbacks_.*(item.callback);
            connect(action, &QAction::triggered, menu, [fn] { if (fn) fn(); });
        }
    }
    return menu;
}

void _DeviceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, borderWidth_));
    painter.setBrush(AppTheme::current()[ColorRole::surfaceContainerLow]);
    // Half the pen width keeps the whole stroke inside the widget: 0.6 px for a connected module,
    // 0.5 px for the others.
    const qreal half = borderWidth_ / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 14, 14);
}

void _DeviceCard::mouseReleaseEvent(QMouseEvent* event) {
    // A tap elsewhere on the card opens or closes its details.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && callbacks_.toggleExpanded)
        callbacks_.toggleExpanded();
    QFrame::mouseReleaseEvent(event);
}

void _DeviceCard::contextMenuEvent(QContextMenuEvent* event) {
    // The same menu as the overflow button's, opened at the pointer.
    QMenu* menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    // Accepting stops the event from travelling on to the parent widgets.
    event->accept();
}
