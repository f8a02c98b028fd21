/*
 * Shows one module's security entries as cards grouped by kind and runs the steps that add, edit
 * and delete them. _init takes the module afresh from the app's list and calls rebuild when the
 * entries or the connection error differ from builtFor_. Codes pushed by the module come in
 * through _handleWsData, which ends a waiting add or lights a card for a moment. Changes are made
 * on a copy of the list and written through _saving, so module_ and the cards stay as they are
 * until a later _init finds new entries.
 */
#include "views/security_system/rf_sensors_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "platform/clock.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/home_modules.h"
#include "services/ws/ws_data.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/module_routes.h"
#include "views/page_link.h"
#include "views/route_args.h"
#include "views/security_system/security_routes.h"
#include "views/security_system/rf_sensor_card.h"
#include "views/security_system/rf_sensor_edit_v.h"
#include "views/security_system/security_entries.h"
#include "views/security_system/security_entry_sheets.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/vertical_scroll.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_rf_sensors_v {


constexpr std::chrono::milliseconds kRecentFor{800};

// Gives the module with this mid when the list holds exactly one. Two modules with the same mid
// leave count at 2 and give nullopt, just as none does, so _init shows the connection error
// instead of picking one of them.
std::optional<ModuleVM> onlyModule(const QString& mid) {
    std::optional<ModuleVM> found;
    int count = 0;
    for (const ModuleVM& vm : HomeModules::modules()) {
        if (vm.mid != mid) continue;
        found = vm;
        ++count;
    }
    if (count != 1) return std::nullopt;
    return found;
}

// An entry of the list matches `entry`: by "rid" when `entry` has one, else by code.
bool matches(const SSSensor& item, const SSSensor& entry) {
    // A rid decides alone: the entry is found even when its code differs from the one in the list.
    if (entry.rid) return item.rid == entry.rid;
    return item.c == entry.c;
}

// The kind's name, as the section and the stats card title it.
QString kindTitle(SSSensorType type) {
    return type == SSSensorType::RF ? RFSensorsV::tr("Wireless") : type == SSSensorType::Wired ? RFSensorsV::tr("Wired") : RFSensorsV::tr("Remote");
}

// The labels start blank and get their text from closures handed to texts, which retranslate
// applies again in a new language. The closures hold type and count by value, so they do not
// depend on the entry list.
QWidget* sectionHeader(InPlaceSetters& texts, const QString& icon, SSSensorType type, const QColor& colour, qsizetype count) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sectionHeader"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 2);
    row->setSpacing(8);
    auto* glyph = new QLabel;
    glyph->setObjectName(QStringLiteral("sectionIcon"));
    glyph->setFixedSize(28, 28);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setPixmap(AppIcons::icon(icon, colour, 18).pixmap(18, 18));
    glyph->setStyleSheet(QStringLiteral("QLabel#sectionIcon { background: %1; border-radius: 8px; }").arg(withOpacity(colour, 0.15).name(QColor::HexArgb)));
    row->addWidget(glyph);
    auto* label = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, false);
    label->setObjectName(QStringLiteral("sectionTitle"));
    texts.text(label, [type] { return kindTitle(type); });
    row->addWidget(label);
    auto* chip = plainLabel(QString(), TextStyles::labelSmall, QFont::Bold, std::nullopt, false);
    chip->setObjectName(QStringLiteral("sectionCount"));
    // The language's digits.
    texts.text(chip, [count] { return localNumber(count); });
    chip->setStyleSheet(QStringLiteral("QLabel#sectionCount { background: %1; color: %2; border-radius: 8px; padding: 1px 8px; }")
                            .arg(withOpacity(colour, 0.15).name(QColor::HexArgb), colour.name()));
    row->addWidget(chip);
    row->addStretch(1);
    return box;
}

}  // namespace detail_rf_sensors_v

using namespace detail_rf_sensors_v;

// The scaffold, column_ and fab_ must exist before _init, because rebuild fills and shows them.
// builtFor_ is still empty then, so this first _init draws the page whatever it finds.
RFSensorsV::RFSensorsV(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)) {
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    scaffold_->appBar()->setTitle(tr("Security Zones & Keyfobs"));
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    scaffold_->setBody(body);
    scaffold_->setBodyPadding({});
    auto* fab = new AppButton(tr("Add Sensor"), [this] { detach(_onAddSensor(), "RFSensorsV::add"); }, AppButtonVariant::primary,
                              QStringLiteral("add"));
    fab->setObjectName(QStringLiteral("entriesAdd"));
    fab_ = fab;
    scaffold_->setFloatingActionButton(fab);

    _rnsub = RefreshNotifier::listen([this](PageToRefresh) { _init(); }, this);
    if (WsHub* hub = Registry::tryFind<WsHub>())
        _wsDataSub = connect(hub->wsStream(), &WsDataStream::received, this, [this](const WSData& data) { _handleWsData(data); });
    _init();
}

// QObject would drop the connection in its own destructor, which runs after this class's members
// are gone. Cutting it here keeps a packet from reaching _handleWsData in between.
RFSensorsV::~RFSensorsV() {
    disconnect(_wsDataSub);
}

bool RFSensorsV::isBusy() const { return scaffold_->isLoading(); }

void RFSensorsV::_init() {
    if (std::optional<ModuleVM> found = onlyModule(module_.mid)) {
        module_ = std::move(*found);
        connectionError_ = false;
    } else {
        // Not (or not once) in the app's module list: nothing here can be trusted to be current.
        LogA::w(QStringLiteral("security entries: module not in the module list"));
        // module_ keeps its last contents, so its mid is still there to look up on the next try;
        // the flag alone makes rebuild show the banner in place of the entries.
        connectionError_ = true;
    }
    // A refresh that leaves the entries as they are (a state push, a sighting, another module's
    // packet) keeps the cards, and with them the focus and a press on them.
    if (builtFor_ && builtFor_->first == connectionError_ && builtFor_->second == _sensors()) return;
    rebuild();
}

QList<SSSensor> RFSensorsV::_sensors() const { return module_.sssensors.value_or(QList<SSSensor>()); }

// Draws the whole column from the current state and records in builtFor_ what it drew. waiting_ is
// not part of that record, so code that changes waiting_ has to call rebuild itself; _init would
// see no difference and keep the old page.
void RFSensorsV::rebuild() {
    clearLayout(column_);
    // The setters belong to labels that clearLayout has just discarded, so they must go before a
    // language change applies them.
    texts_.clear();
    const QList<SSSensor> sensors = _sensors();
    builtFor_ = std::pair(connectionError_, sensors);
    // The empty state brings its own way to add, and nothing can be added during a connection
    // error, so the button shows only over a filled list.
    fab_->setVisible(!connectionError_ && !sensors.isEmpty());
    if (connectionError_) {
        auto* box = new QWidget;
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(16, 16, 16, 16);
        rows->addWidget(new RFConnectionErrorBanner([this] { _init(); }));
        column_->addWidget(box, 1);
        return;
    }
    if (waiting_) {
        auto* box = new QWidget;
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(16, 16, 16, 0);
        rows->addWidget(new RFCodeWaitingBanner([this] { _cancelWaitingForCode(); }));
        column_->addWidget(box);
    }
    if (sensors.isEmpty()) column_->addWidget(new RFSensorsEmptyState([this] { detach(_onAddSensor(), "RFSensorsV::add"); }), 1);
    else column_->addWidget(_buildSensorList(), 1);
}

QWidget* RFSensorsV::_buildSensorList() {
    const ColorScheme& scheme = AppTheme::current();
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(16, 16, 16, 100);
    rows->setSpacing(8);
    rows->addWidget(_buildStatsCard());
    const QList<SSSensor> sensors = _sensors();
    for (const SSSensorType type : {SSSensorType(SSSensorType::RF), SSSensorType(SSSensorType::Wired), SSSensorType(SSSensorType::RF_Remote)}) {
        QList<SSSensor> section;
        for (const SSSensor& entry : sensors)
            if (entry.type == type) section.append(entry);
        // A kind without entries gets no header here, though the stats card still shows it with a
        // zero.
        if (section.isEmpty()) continue;
        rows->addWidget(sectionHeader(texts_, SecurityKindLook::icon(type), type, SecurityKindLook::colour(type, scheme), section.size()));
        for (const SSSensor& entry : section) {
            // Worked out again here because a rebuild can fall inside the time a card is lit.
            // Wired entries are left out: their code is an input number, so input 3 would
            // otherwise light up for an RF code 3.
            const bool lit = type != SSSensorType::Wired && entry.c && recentCodes_.contains(QString::number(*entry.c));
            auto* card = new RFSensorCard(entry, [this, entry] { _onEditSensor(entry); },
                                          [this, entry] { detach(_onDeleteSensor(entry), "RFSensorsV::delete"); }, lit);
            // cardFor and restyleHighlights read these properties instead of the entry. An entry
            // without a code gets an invalid QVariant, which is not the same as code 0.
            card->setProperty("code", entry.c ? QVariant(*entry.c) : QVariant());
            card->setProperty("wired", type == SSSensorType::Wired);
            rows->addWidget(card);
        }
    }
    rows->addStretch(1);
    return verticalScroll(content);
}

QWidget* RFSensorsV::_buildStatsCard() {
    const ColorScheme& scheme = AppTheme::current();
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("statsCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("QWidget#statsCard { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                                       " border-radius: 16px; }")
                            .arg(withOpacity(scheme[ColorRole::primary], 0.10).name(QColor::HexArgb),
                                 withOpacity(scheme[ColorRole::secondary], 0.08).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 14, 12, 14);
    const QList<SSSensor> sensors = _sensors();
    bool first = true;
    for (const SSSensorType type : {SSSensorType(SSSensorType::RF), SSSensorType(SSSensorType::Wired), SSSensorType(SSSensorType::RF_Remote)}) {
        if (!first) {
            auto* divider = new QFrame;
            divider->setFixedWidth(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(scheme[ColorRole::outlineVariant].name()));
            row->addWidget(divider);
        }
        first = false;
        qsizetype count = 0;
        for (const SSSensor& entry : sensors) count += entry.type == type ? 1 : 0;
        const QColor colour = SecurityKindLook::colour(type, scheme);
        auto* item = new QWidget;
        auto* column = new QVBoxLayout(item);
        column->setSpacing(2);
        auto* glyph = new QLabel;
        glyph->setObjectName(QStringLiteral("statIcon"));
        glyph->setFixedSize(32, 32);
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setPixmap(AppIcons::icon(SecurityKindLook::icon(type), colour, 20).pixmap(20, 20));
        glyph->setStyleSheet(QStringLiteral("QLabel#statIcon { background: %1; border-radius: 8px; }").arg(withOpacity(colour, 0.15).name(QColor::HexArgb)));
        column->addWidget(glyph, 0, Qt::AlignHCenter);
        auto* number = plainLabel(QString(), TextStyles::titleLarge, QFont::Bold, std::nullopt, false);
        number->setObjectName(QStringLiteral("statCount"));
        number->setAlignment(Qt::AlignCenter);
        texts_.text(number, [count] { return localNumber(count); });
        column->addWidget(number);
        auto* caption = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        caption->setAlignment(Qt::AlignCenter);
        texts_.text(caption, [type] { return kindTitle(type); });
        column->addWidget(caption);
        row->addWidget(item, 1);
    }
    return card;
}

QList<RFSensorCard*> RFSensorsV::cards() const {
    return findChildren<RFSensorCard*>();
}

// Gives the first card with this code, or null. The isValid test matters for code 0: toLongLong on
// an invalid QVariant also gives 0 and would match a card that has no code.
RFSensorCard* RFSensorsV::cardFor(qint64 code) const {
    for (RFSensorCard* card : cards())
        if (card->property("code").isValid() && card->property("code").toLongLong() == code) return card;
    return nullptr;
}

QStringList RFSensorsV::sectionTitles() const {
    QStringList titles;
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("sectionTitle"))) titles.append(label->text());
    return titles;
}

// Applies the same test as _buildSensorList to the cards already there, so focus and presses
// survive while codes come in.
void RFSensorsV::restyleHighlights() {
    for (RFSensorCard* card : cards()) {
        const QVariant code = card->property("code");
        const bool lit = !card->property("wired").toBool() && code.isValid() && recentCodes_.contains(QString::number(code.toLongLong()));
        card->setHighlighted(lit);
    }
}

void RFSensorsV::_handleWsData(const WSData& data) {
    if (data.method != QStringLiteral("NotifyRFCode")) return;
    if (!SecurityEntries::isFromModule(data, module_)) return;
    const std::optional<qint64> code = SecurityEntries::pushedCode(data);
    if (!code) return;
    LogA::i(QStringLiteral("RF signal received for current device"));
    // Only the module's own verified link may hand a code to a waiting add.
    if (waiting_ && waitingKind_ && SecurityEntries::isFromVerifiedLink(data, module_.mid)) {
        // The kind is copied out and the wait ended before continueAdd starts, so a second report
        // from the same press finds waiting_ false and cannot start another add.
        const SSSensorType kind = *waitingKind_;
        waiting_ = false;
        waitingKind_.reset();
        rebuild();
        detach(continueAdd(kind, *code), "RFSensorsV::continueAdd");
    }
    const QString text = QString::number(*code);
    // The code is stored once per report and removeOne takes out one copy, so overlapping reports
    // add up. Heard at 0 and 500 ms, it still has a copy left after the removal at 800 ms, and the
    // card goes dark at 1300 ms. A code that has just ended a wait lands here too.
    recentCodes_.append(text);
    restyleHighlights();
    Clock::I().after(kRecentFor, this, [this, text] {
        recentCodes_.removeOne(text);
        restyleHighlights();
    });
}

// For a wireless sensor or remote this ends once the wait is set up; _handleWsData takes over when
// the code comes. A wired sensor goes straight on, with the chosen input number as its code. The
// guard is tested after each dialog because the page may have closed meanwhile.
Task<> RFSensorsV::_onAddSensor() {
    const PageGuard self(this);
    try {
        const std::optional<SSSensorType> kind = co_await showSensorTypeDialog();
        if (!self || !kind) co_return;
        if (*kind == SSSensorType::RF || *kind == SSSensorType::RF_Remote) {
            // The code can only come from this module's own verified local link; without one the
            // wait could never end.
            if (!SecurityEntries::verifiedIp(self->module_.mid)) {
                AppNotice::error(tr("Connect to the module on the local network to add a wireless sensor or remote."));
                co_return;
            }
            self->waiting_ = true;
            self->waitingKind_ = *kind;  // a second add replaces the first one's wait
            rebuild();
            co_return;
        }
        const std::optional<int> input = co_await showSelectWiredInputDialog(self->module_);
        if (!self || !input) co_return;
        co_await self->continueAdd(*kind, *input);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("adding a security entry failed: ") + QString::fromUtf8(e.what()));
        if (self) {
            self->waiting_ = false;
            self->waitingKind_.reset();
            rebuild();
        }
        AppNotice::error(Utils::generateErrorMessage(std::current_exception()));
    }
}

void RFSensorsV::_cancelWaitingForCode() {
    waiting_ = false;
    waitingKind_.reset();
    rebuild();
}

// Both ways of adding end here. The kind is not compared, so a code held by a sensor cannot be
// given to a remote as well; the message names the entry that has it and the editor stays shut.
Task<> RFSensorsV::continueAdd(SSSensorType type, qint64 code) {
    const PageGuard self(this);
    for (const SSSensor& entry : _sensors()) {
        if (entry.c == code) {
            co_await Utils::info(tr("This sensor was previously added with the name") + QLatin1Char(' ') + entry.name);
            co_return;
        }
    }
    SSSensor entry;
    entry.c = code;
    entry.type = type;
    entry.night_active = 0;
    entry.siren_enabled = 1;
    entry.chime_enabled = 0;
    self->openEditor(entry, true);
}

// isNew decides whether a save adds the entry or replaces one. entry is captured as well, because
// _editSensor needs the state from before the edit.
void RFSensorsV::openEditor(const SSSensor& entry, bool isNew) {
    // The editor hands the saved entry back while this list lives; leaving it any other way hands back nothing.
    PageLink::openFor<SSSensor>(ModuleRoutes::kRFSensorEditV, RFSensorEditArgs{module_, entry}.toRoute(), std::monostate(), this, [this, isNew, entry](SSSensor saved) {
        LogA::i(QStringLiteral("RF sensor editor completed"));
        detach(isNew ? _addSensor(std::move(saved)) : _editSensor(entry, std::move(saved)), "RFSensorsV::editor");
    });
}

Task<> RFSensorsV::_addSensor(SSSensor entry) {
    const PageGuard self(this);
    QList<SSSensor> list = _sensors();
    list.append(entry);
    LogA::i(QStringLiteral("Adding RF security entry; total=") + QString::number(list.size()));
    // Over the module's stored list: every entry held, those this app cannot read too, goes back as held.
    ModuleVM module = module_;
    // The third argument of saveChange is the entry added, the fourth the one removed. The closure
    // holds copies, so it does not lean on the page, which may close during the save.
    std::function<Task<bool>()> save = [module, list, entry] { return SecurityEntries::saveChange(module, list, entry, std::nullopt); };
    co_await self->_saving(std::move(save));
}

void RFSensorsV::_onEditSensor(const SSSensor& entry) { openEditor(entry, false); }

// The entry is looked up again by rid or code, because the list may have changed while the editor
// was open. If it is gone, the user is told and nothing is written.
Task<> RFSensorsV::_editSensor(SSSensor original, SSSensor entry) {
    const PageGuard self(this);
    QList<SSSensor> list = _sensors();
    const auto found = std::find_if(list.begin(), list.end(), [&entry](const SSSensor& item) { return matches(item, entry); });
    if (found == list.end()) {
        Utils::snackbarError(tr("Sensor not found"));
        co_return;
    }
    *found = entry;
    LogA::i(QStringLiteral("Updating RF security entry; total=") + QString::number(list.size()));
    // Over the module's stored list: the entry's id and all the editor leaves go back as the module holds them.
    ModuleVM module = module_;
    std::function<Task<bool>()> save = [module, list, original, entry] { return SecurityEntries::saveEdit(module, list, original, entry); };
    co_await self->_saving(std::move(save));
}

Task<> RFSensorsV::_onDeleteSensor(SSSensor entry) {
    const PageGuard self(this);
    const std::optional<bool> yes = co_await dConfirmation(tr("Delete sensor?"));
    // An empty answer and a no both stop here, since neither equals true.
    if (!self || yes != true) co_return;
    // The list on screen changes only once the module has taken the new one.
    QList<SSSensor> list = self->_sensors();
    list.removeIf([&entry](const SSSensor& item) { return matches(item, entry); });
    LogA::i(QStringLiteral("Removing RF security entry; total=") + QString::number(list.size()));
    ModuleVM module = self->module_;
    std::function<Task<bool>()> save = [module, list, entry] { return SecurityEntries::saveChange(module, list, std::nullopt, entry); };
    co_await self->_saving(std::move(save));
}

// Shared by add, edit and delete. save is taken by value, so the closure and the copies in it live
// as long as this coroutine. A failure is reported even when the page has closed, while the busy
// state is cleared only if the page is still there.
Task<> RFSensorsV::_saving(std::function<Task<bool>()> save) {
    const PageGuard self(this);
    scaffold_->setLoading(true);
    try {
        (void)co_await save();
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("security entries not saved: ") + QString::fromUtf8(e.what()));
        AppNotice::error(Utils::generateErrorMessage(std::current_exception()));
    }
    if (self) self->scaffold_->setLoading(false);
}

void RFSensorsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void RFSensorsV::retranslate() {
    scaffold_->appBar()->setTitle(tr("Security Zones & Keyfobs"));
    fab_->setText(tr("Add Sensor"));
    // The cards, the empty panel and the banners take their own texts again.
    texts_.apply();
}
