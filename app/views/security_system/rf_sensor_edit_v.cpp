/*
 * Edits one security entry on its own page and hands a changed copy to a callback. The constructor
 * takes the current zone and command into zone_ and action_, buildBody() lays out the form for a
 * sensor or a remote, and restyleCards() marks the current choice. Tapping a card changes only
 * zone_ or action_ and repaints; entry_ stays as it came in. _onSave() checks the name, then the
 * choice, builds the copy, passes it to onSaved_ and closes the page. Sensors get zone cards and
 * two switches, remotes get command cards, so each later step must allow for the controls the
 * other kind lacks.
 */
#include "views/security_system/rf_sensor_edit_v.h"

#include "l10n/local_number.h"
#include "models/event_name_budget.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/security_system/rf_sensor_card.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/vertical_scroll.h"
#include "wids/w_toggle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_rf_sensor_edit_v {

// Counted as QString::size() counts, in UTF-16 units, so a character outside the basic plane, such
// as many emoji, takes two.
constexpr int kMaxName = 16;

QString zoneIcon(SSSensorZone zone) {
    switch (zone.value()) {
    case SSSensorZone::off: return QStringLiteral("block");
    case SSSensorZone::perimeter: return QStringLiteral("shield");
    case SSSensorZone::interior: return QStringLiteral("directions_run");
    case SSSensorZone::fire24h: return QStringLiteral("local_fire_department");
    case SSSensorZone::panic24h: return QStringLiteral("front_hand");
    case SSSensorZone::water24h: return QStringLiteral("water_drop");
    case SSSensorZone::tamper24h: return QStringLiteral("verified_user");
    // A zone outside the list still gets an icon, the same one as the perimeter zone.
    default: return QStringLiteral("shield");
    }
}

// A free function has no tr() of its own, so the strings are looked up in the page's translation
// context. An empty answer makes selectionCard() leave out the second line.
QString zoneSubtitle(SSSensorZone zone) {
    switch (zone.value()) {
    case SSSensorZone::off: return RFSensorEditV::tr("Sensor is disabled and will not trigger alarms");
    case SSSensorZone::perimeter: return RFSensorEditV::tr("For doors and windows. Active in all armed modes");
    case SSSensorZone::interior: return RFSensorEditV::tr("Bypassed in Stay mode");
    case SSSensorZone::fire24h: return RFSensorEditV::tr("Always active (24h fire)");
    case SSSensorZone::panic24h: return RFSensorEditV::tr("Always active (24h panic). Siren is off by default");
    case SSSensorZone::water24h: return RFSensorEditV::tr("Always active (24h flood)");
    case SSSensorZone::tamper24h: return RFSensorEditV::tr("Always active (24h tamper)");
    default: return QString();
    }
}

QString actionIcon(SSRemoteAction action) {
    switch (action.value()) {
    case SSRemoteAction::ArmHome: return QStringLiteral("home");
    case SSRemoteAction::Disarm: return QStringLiteral("lock_open");
    // ArmAway has no case of its own and takes this shield.
    default: return QStringLiteral("shield");
    }
}

QString actionSubtitle(SSRemoteAction action) {
    switch (action.value()) {
    case SSRemoteAction::ArmAway: return RFSensorEditV::tr("Arm in Away mode");
    case SSRemoteAction::ArmHome: return RFSensorEditV::tr("Arm in Stay mode");
    case SSRemoteAction::Disarm: return RFSensorEditV::tr("Disarm the security system");
    default: return QString();
    }
}

// The label gets the stretch, so the icon keeps its size and the title takes the rest of the row.
QWidget* rfSectionHeader(const QString& icon, const QString& title) {
    const ColorScheme& scheme = AppTheme::current();
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::icon(icon, scheme[ColorRole::primary], 20).pixmap(20, 20));
    row->addWidget(glyph);
    row->addWidget(plainLabel(title, TextStyles::titleMedium, QFont::Bold, ColorRole::primary), 1);
    return box;
}

}  // namespace detail_rf_sensor_edit_v

using namespace detail_rf_sensor_edit_v;

RFSensorEditV::RFSensorEditV(SSSensor entry, ModuleVM module, std::function<void(SSSensor)> onSaved, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), module_(std::move(module)), onSaved_(std::move(onSaved)) {
    // Both are optional. An entry without a zone or command opens with no card selected, and
    // _onSave() then asks for one. They are set before buildBody(), which passes zone_ on to
    // choose the zones on offer.
    zone_ = entry_.zone;
    action_ = entry_.remote_action;
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    scaffold_->appBar()->setTitle(_getPageTitle());
    scaffold_->setBody(verticalScroll(buildBody()));

    auto* bar = new QWidget;
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 16, 12);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    barLayout->addWidget(line);
    auto* save = new AppButton(tr("Save"), [this] { _onSave(); }, AppButtonVariant::primary, QStringLiteral("check"), true);
    save->setObjectName(QStringLiteral("entrySave"));
    save->setMinimumHeight(52);
    save_ = save;
    barLayout->addWidget(save);
    scaffold_->setBottomBar(bar);
    // The cards leave buildBody() with no frame, no glyph and the check mark not yet hidden; this
    // first pass gives them their look, so it must follow buildBody().
    restyleCards();
}

QString RFSensorEditV::_getPageTitle() const {
    return entry_.type == SSSensorType::RF_Remote ? tr("Edit Command") : tr("Edit Sensor");
}

// Builds the form from top to bottom and fills the members the other methods use: name_,
// nameError_ and counter_ for both kinds, then zones_, zoneCards_ and the switches for a sensor,
// or actions_ and actionCards_ for a remote.
QWidget* RFSensorEditV::buildBody() {
    const ColorScheme& scheme = AppTheme::current();
    const bool remote = entry_.type == SSSensorType::RF_Remote;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    // Info header.
    const QColor kind = SecurityKindLook::colour(entry_.type, scheme);
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("entryInfo"));
    info->setAttribute(Qt::WA_StyledBackground, true);
    // Tints the header with the kind's colour, 8% for the fill and 30% for the border; HexArgb
    // keeps that alpha in the style sheet.
    info->setStyleSheet(QStringLiteral("QWidget#entryInfo { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(withOpacity(kind, 0.08).name(QColor::HexArgb), withOpacity(kind, 0.3).name(QColor::HexArgb)));
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(14, 12, 14, 12);
    infoRow->setSpacing(12);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::icon(SecurityKindLook::icon(entry_.type), kind, 28).pixmap(28, 28));
    infoRow->addWidget(glyph);
    auto* infoTexts = new QVBoxLayout;
    infoTexts->addWidget(plainLabel(entry_.type.toStringFa(), TextStyles::titleMedium, QFont::Bold));
    // A wired entry shows its input line even without `c`, which then counts as 0. Other kinds
    // show a code only when they have one, in the same words as on the card.
    if (entry_.type == SSSensorType::Wired) {
        infoTexts->addWidget(plainLabel(tr("Input %1").arg(localOneBased(entry_.c.value_or(0))), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
    } else if (entry_.c) {
        auto* chip = plainLabel(RFSensorCard::codeLine(entry_), TextStyles::labelSmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        QFont mono = chip->font();
        mono.setFamily(QStringLiteral("monospace"));
        chip->setFont(mono);
        chip->setLayoutDirection(Qt::LeftToRight);
        infoTexts->addWidget(chip, 0, Qt::AlignLeading);
    }
    infoRow->addLayout(infoTexts, 1);
    column->addWidget(info);

    // Name.
    column->addWidget(rfSectionHeader(QStringLiteral("label"), remote ? tr("Command Name") : tr("Sensor Name")));
    name_ = new QLineEdit(entry_.name);
    name_->setObjectName(QStringLiteral("entryNameField"));
    name_->setPlaceholderText(remote ? tr("e.g. Main Remote, Bedroom") : tr("e.g. Front Door, Living Room"));
    // QLineEdit cuts text beyond its maximum length, so an entry that arrives with a longer name
    // raises the limit to keep that name whole. A 20 character name gives a limit of 20 and the
    // counter shows 20/16; nameError() then refuses to save until it is down to 16.
    name_->setMaxLength(std::max<int>(kMaxName, int(entry_.name.size())));
    name_->addAction(AppIcons::icon(QStringLiteral("edit"), scheme[ColorRole::onSurfaceVariant], 20), QLineEdit::LeadingPosition);
    name_->setMinimumHeight(44);
    column->addWidget(name_);
    auto* under = new QHBoxLayout;
    nameError_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error);
    nameError_->setObjectName(QStringLiteral("entryNameError"));
    // Hidden until _onSave() finds an error; typing does not check the name.
    nameError_->setVisible(false);
    under->addWidget(nameError_, 1);
    counter_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    counter_->setLayoutDirection(Qt::LeftToRight);
    under->addWidget(counter_, 0, Qt::AlignTop);
    column->addLayout(under);
    const auto count = [this] { counter_->setText(QStringLiteral("%1/%2").arg(name_->text().size()).arg(kMaxName)); };
    connect(name_, &QLineEdit::textChanged, this, count);
    connect(name_, &QLineEdit::returnPressed, this, [this] { _onSave(); });
    // The initial text was set by the line edit's constructor, before textChanged was connected,
    // so the first count has to be made by hand.
    count();

    if (!remote) {
        column->addWidget(rfSectionHeader(QStringLiteral("shield"), tr("Zone")));
        column->addWidget(plainLabel(tr("Choose when this sensor should trigger an alarm"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
        // zones_ and zoneCards_ are parallel lists: the card at index i stands for the zone at
        // index i. The loop below appends exactly one card for each zone, and restyleCards()
        // relies on that.
        zones_ = SSSensorZone::selectableValues(zone_);
        for (const SSSensorZone zone : zones_) {
            auto* card = selectionCard(zoneIcon(zone), zone.toLocalized(), zoneSubtitle(zone), [this, zone] {
                zone_ = zone;
                // Choosing the panic zone switches the siren off once, at the tap; the user can
                // switch it on again. Moving on to another zone does not bring it back. siren_ is
                // created after this loop, which is fine because the lambda runs only on a tap.
                if (zone == SSSensorZone::panic24h) siren_->setChecked(false);
                restyleCards();
            });
            column->addWidget(card);
            // selectionCard() returns a QPushButton as a QWidget, so this cast succeeds and no
            // null enters the list.
            zoneCards_.append(qobject_cast<QAbstractButton*>(card));
        }
        auto* options = new QWidget;
        options->setObjectName(QStringLiteral("zoneOptions"));
        options->setAttribute(Qt::WA_StyledBackground, true);
        options->setStyleSheet(QStringLiteral("QWidget#zoneOptions { background: %1; border-radius: 14px; }").arg(AppSurfaces::card(scheme).name()));
        auto* optionRows = new QVBoxLayout(options);
        optionRows->setContentsMargins(14, 8, 14, 8);
        // Adds one titled switch to the options box and returns it. It captures local variables by
        // reference, so it is usable only while buildBody() runs.
        const auto switchRow = [&](const QString& title, const QString& subtitle, bool on, const QString& name) {
            auto* row = new QHBoxLayout;
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(plainLabel(title, TextStyles::bodyMedium, QFont::DemiBold));
            texts->addWidget(plainLabel(subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
            row->addLayout(texts, 1);
            auto* toggle = new WSwitch;
            toggle->setObjectName(name);
            toggle->setChecked(on);
            // The title is a separate label, so the switch needs the name itself for screen
            // readers.
            toggle->setAccessibleName(title);
            row->addWidget(toggle);
            optionRows->addLayout(row);
            return toggle;
        };
        // The two flags are read differently: the siren is on for anything but 0, the chime only
        // for exactly 1. A stored 2 would show the siren on and the chime off. _onSave() uses the
        // same tests where there are no switches.
        siren_ = switchRow(tr("Siren"), tr("Enable siren for this zone"), entry_.siren_enabled != 0, QStringLiteral("sirenSwitch"));
        chime_ = switchRow(tr("Chime"), tr("Play chime when the zone triggers"), entry_.chime_enabled == 1, QStringLiteral("chimeSwitch"));
        column->addWidget(options);
    } else {
        column->addWidget(rfSectionHeader(QStringLiteral("touch_app"), tr("Command to security system")));
        column->addWidget(plainLabel(tr("Choose what action this button will perform"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
        // The order here is the order of the cards, and actionCards_ must match it index by index,
        // as with the zones.
        actions_ = {SSRemoteAction::ArmAway, SSRemoteAction::ArmHome, SSRemoteAction::Disarm};
        for (const SSRemoteAction action : actions_) {
            auto* card = selectionCard(actionIcon(action), action.toLocalized(), actionSubtitle(action), [this, action] {
                action_ = action;
                restyleCards();
            });
            column->addWidget(card);
            actionCards_.append(qobject_cast<QAbstractButton*>(card));
        }
    }
    // Takes the spare height, so the form stays at the top when it is shorter than the page.
    column->addStretch(1);
    return body;
}

// Makes a choice card out of an empty push button with labels laid out on it, which gives it
// click, keyboard and focus handling. The look that depends on selection is left to
// restyleCards(), which finds the parts by the object names set here.
QWidget* RFSensorEditV::selectionCard(const QString& icon, const QString& title, const QString& subtitle, std::function<void()> onTap) {
    auto* card = new QPushButton;
    card->setObjectName(QStringLiteral("selectionCard"));
    card->setFlat(true);
    card->setCursor(Qt::PointingHandCursor);
    card->setAccessibleName(title);
    card->setMinimumHeight(60);
    // Keeps the icon's name on the card, because restyleCards() has to draw the icon again in a
    // different colour whenever the selection changes.
    card->setProperty("symbol", icon);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* glyph = new QLabel;
    glyph->setObjectName(QStringLiteral("cardIcon"));
    glyph->setFixedSize(36, 36);
    glyph->setAlignment(Qt::AlignCenter);
    row->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(title, TextStyles::bodyMedium, QFont::DemiBold));
    if (!subtitle.isEmpty()) {
        auto* line = new ElidedLabel(subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        line->setToolTip(subtitle.toHtmlEscaped());
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    auto* check = new QLabel;
    check->setObjectName(QStringLiteral("cardCheck"));
    check->setPixmap(AppIcons::icon(QStringLiteral("check_circle"), AppTheme::current()[ColorRole::primary], 22).pixmap(22, 22));
    row->addWidget(check);
    // Lets clicks on the labels pass through to the button beneath. It must follow the last
    // addWidget(), since it reaches only the children that exist by now.
    for (QWidget* child : card->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(card, &QPushButton::clicked, this, std::move(onTap));
    return card;
}

// Repaints all the cards on each change, so the previously chosen card loses its mark in the same
// pass that gives it to the new one.
void RFSensorEditV::restyleCards() {
    const ColorScheme& scheme = AppTheme::current();
    const auto paint = [&](QAbstractButton* card, bool selected) {
        card->setProperty("selected", selected);
        // A selected card already has the 2 pixel primary border, so only the unselected style
        // needs a focus rule to show where the keyboard is.
        card->setStyleSheet(selected ? QStringLiteral("QPushButton#selectionCard { background: %1; border: 2px solid %2; border-radius: 14px; }")
                                           .arg(scheme[ColorRole::primaryContainer].name(), scheme[ColorRole::primary].name())
                                     : QStringLiteral("QPushButton#selectionCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                                      "QPushButton#selectionCard:focus { border: 2px solid %3; }")
                                           .arg(AppSurfaces::card(scheme).name(), scheme[ColorRole::outlineVariant].name(),
                                                scheme[ColorRole::primary].name()));
        const QColor ink = selected ? scheme[ColorRole::primary] : scheme[ColorRole::onSurfaceVariant];
        if (auto* glyph = card->findChild<QLabel*>(QStringLiteral("cardIcon"))) {
            glyph->setPixmap(AppIcons::icon(card->property("symbol").toString(), ink, 22).pixmap(22, 22));
            glyph->setStyleSheet(QStringLiteral("QLabel#cardIcon { background: %1; border-radius: 10px; }").arg(withOpacity(ink, 0.12).name(QColor::HexArgb)));
        }
        if (auto* check = card->findChild<QLabel*>(QStringLiteral("cardCheck"))) check->setVisible(selected);
    };
    // For a remote zoneCards_ is empty, and for a sensor actionCards_ is, so just one of the two
    // loops does work. An empty zone_ or action_ leaves every card unselected.
    for (int i = 0; i < zoneCards_.size(); ++i) paint(zoneCards_.at(i), zone_ && zones_.at(i) == *zone_);
    for (int i = 0; i < actionCards_.size(); ++i) paint(actionCards_.at(i), action_ && actions_.at(i) == *action_);
}

// Returns the first problem found, or nothing when the name can be saved. The order goes from the
// simplest check to the one that depends on the module.
std::optional<QString> RFSensorEditV::nameError() const {
    const QString text = name_->text();
    // A name of blanks would be saved as no name at all.
    if (text.trimmed().isEmpty()) return tr("Name cannot be empty");
    // The field itself stops at 16 characters for most entries, so this catches a name that was
    // already longer and has not been shortened enough.
    if (text.size() > kMaxName) return tr("Name must be at most %1 characters").arg(localNumber(kMaxName));
    // The room for a name depends on the module as well as on this entry's type and code. The
    // trimmed text is measured against it because that is what gets saved.
    const std::optional<qint64> budget = legacyEventNameBudget(module_, LegacyEventKind::securitySensor, entry_.type.code(), entry_.c);
    return LegacyEventNameTexts::legacyEventNameError(text.trimmed(), budget);
}

void RFSensorEditV::_onSave() {
    // Both the Save button and the Enter key lead here. Once a save has gone through, later calls
    // do nothing, so onSaved_ runs at most once for the page.
    if (saved_) return;
    const std::optional<QString> error = nameError();
    // Runs on success too, which clears and hides a message left by an earlier attempt.
    nameError_->setText(error.value_or(QString()));
    nameError_->setVisible(error.has_value());
    if (error) {
        Utils::toast(tr("Please fill in the required fields"));
        return;
    }
    const bool remote = entry_.type == SSSensorType::RF_Remote;
    // Each kind needs only its own choice: a sensor must have a zone and a remote a command. The
    // one that does not apply may stay empty.
    if (!remote && !zone_) {
        Utils::toast(tr("Zone cannot be empty"));
        return;
    }
    if (remote && !action_) {
        Utils::toast(tr("Command cannot be empty"));
        return;
    }
    SSSensor::Changes changes;
    changes.name = name_->text().trimmed();
    // Both values are passed on whatever the kind. The one without cards on this page still holds
    // what the entry came with.
    changes.zone = zone_;
    changes.remote_action = action_;
    // Written as 0 whatever the entry held before; the page has no control for it.
    changes.night_active = 0;
    // A remote has no switches, so its flags come from the entry, normalised to 0 or 1. A stored
    // siren value of 2 is saved as 1, a stored chime value of 2 as 0.
    const bool siren = siren_ ? siren_->isChecked() : entry_.siren_enabled != 0;
    const bool chime = chime_ ? chime_->isChecked() : entry_.chime_enabled == 1;
    changes.siren_enabled = siren ? 1 : 0;
    changes.chime_enabled = chime ? 1 : 0;
    // Set before the callback, so a second call that arrives while onSaved_ is running returns at
    // once.
    saved_ = true;
    const SSSensor edited = entry_.copyWith(changes);
    if (onSaved_) onSaved_(edited);
    // Closes the page only after the callback has received the copy, and comes last so that
    // nothing here uses the page afterwards.
    Navigator::closePage(this);
}
