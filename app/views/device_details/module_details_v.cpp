/*
 * Shows one legacy module as a page of header, sensor card, output and input tiles, readings and
 * settings rows. The page is drawn at once from the module it was given; then requestReload()
 * starts _init(), which reads the modules and the stored configuration again. If rowsOf() and the
 * relays equal those last drawn, updateInPlace() runs the closures that rebuild() collected in
 * inPlace_; otherwise rebuild() draws everything anew. A language change goes through texts_ and
 * the same closures. _init() checks a PageGuard before it writes back, since the page may be gone
 * by then.
 */
#include "views/device_details/module_details_v.h"
#include "views/home/module_section_layout.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "daos/config_dao.h"
#include "dialogs/d_confirmation.h"
#include "l10n/app_localizations.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "services/handlers.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/module_page_parts.h"
#include "views/device_details/module_routes.h"
#include "views/security_system/security_routes.h"
#include "views/home/components/device_card.h"
#include "views/home/components/device_link_status.h"
#include "views/home/components/last_update_line.h"
#include "views/home/components/legacy_sensor_card.h"
#include "views/home/home_view.h"
#include "views/route_args.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/io_state_unknown.h"
#include "wids/plain_label.h"
#include "wids/settings_section_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace detail_module_details_v {

// One decimal when the value has a fractional part, none otherwise.
QString noteNumber(double value) {
    // 25 gives "25", 25.5 gives "25.5" and 25.34 gives "25.3".
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 1);
}

QWidget* gap(int height) {
    auto* spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}

// A reading: its icon and label above the value.
QWidget* readingTile(const QString& icon, const QString& label, const QString& value) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[ColorRole::primary], 20, inner->devicePixelRatioF()));
    head->addWidget(glyph);
    QLabel* name = plainLabel(label, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    // rebuild() finds this label and the value label below by their object names, to reword the
    // one and refresh the other.
    name->setObjectName(QStringLiteral("readingLabel"));
    head->addWidget(name, 1);
    col->addLayout(head);
    QLabel* text = plainLabel(value, TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    text->setObjectName(QStringLiteral("readingValue"));
    // Numbers with units read left to right in every language.
    text->setText(ltrIsolate(value));
    col->addWidget(text);
    auto* card = new AppCard(inner, {}, {14, 10, 14, 10});
    card->setObjectName(QStringLiteral("readingTile"));
    return card;
}

}  // namespace detail_module_details_v

using namespace detail_module_details_v;

// The first rebuild() runs before any relays are read, so the automation notes can appear only
// once _init() has found a stored configuration and drawn the page again. The listener is set up
// before the first requestReload(); a signal that arrives during that run is remembered in
// waiting_.
ModuleDetailsV::ModuleDetailsV(ModuleVM module, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), openSettings_(std::move(openSettings)), scaffold_(new CScaffold(this)),
      content_(new QWidget), column_(new QVBoxLayout(content_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    column_->setContentsMargins(0, 8, 0, 0);
    column_->setSpacing(0);
    auto* scroll = adaptivePageScroll(content_, 840, 1120, 1280);
    scaffold_->setBody(scroll);
    auto* trailing = new QWidget;
    auto* bar = new QHBoxLayout(trailing);
    bar->setContentsMargins(0, 0, 24, 0);
    bar->addWidget(HomeView::get_backend_connection_icon());
    scaffold_->appBar()->setActions({trailing});
    rebuild();
    _rnsub = RefreshNotifier::listen([this](PageToRefresh) { requestReload(); }, this);
    requestReload();
}

// running_ stays set from this call until _init() has read its data, also across the queued start,
// so a second call in the same turn just marks waiting_.
void ModuleDetailsV::requestReload() {
    if (running_) {
        // A burst of signals costs one more reload at most.
        waiting_ = true;
        return;
    }
    running_ = true;
    // Started on the next turn, so that the signals of one burst already queued join this reload.
    QMetaObject::invokeMethod(this, [this] { detach(_init(), "ModuleDetailsV::_init"); }, Qt::QueuedConnection);
}

Task<> ModuleDetailsV::_init() {
    const PageGuard self(this);
    const int seq = ++started_;
    // A copy, because the page and its module_ may be gone when the loop after the wait needs the
    // id.
    const QString mid = module_.mid;
    std::optional<ModuleVM> found;
    std::optional<QList<RelayM>> relays;
    bool failed = false;
    try {
        const QList<ModuleVM> modules = co_await HomeView::calc_modulevms_v0();
        // A module whose schema is not 0 counts as not found, which further down takes the user
        // off this page.
        for (const ModuleVM& vm : modules)
            if (vm.mid == mid && vm.schema == 0) found = vm;
        if (found) {
            const std::optional<ConfigM> config = co_await ConfigDao::I().getByMid(mid);
            // A configuration without relays gives an empty list, while a missing configuration
            // leaves no list at all. The two compare unequal below, so the first configuration to
            // arrive causes a rebuild() even if it has no relays.
            if (config) relays = config->relays.value_or(QList<RelayM>());
        }
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("ModuleDetailsV reload failed: ") + QString::fromUtf8(e.what()));
        failed = true;
    }
    if (!self) co_return;
    // Cleared after a failure as well, or no later signal could start a reload.
    self->running_ = false;
    // A failed read can leave found empty too, so failed is tested first: otherwise a passing
    // error would look like a removed module and close the page. The run number keeps an older
    // result from replacing a newer one.
    if (!failed && seq > self->appliedSeq_) {
        self->appliedSeq_ = seq;
        if (!found) {
            // No longer a legacy module of the account: back to the first route.
            _rnsub.cancel();
            // With the subscription ended and the remembered request dropped, no further reload
            // starts while the page is being left.
            self->waiting_ = false;
            ModulePageParts::popToFirstRoute();
            co_return;
        }
        ++self->applied_;
        // Decided before the two moves below, which overwrite the relays it compares with and
        // empty the found module. drawnRows_ dates from the last rebuild(), not from the last
        // reload.
        const bool sameRows = self->drawnRows_ && rowsOf(*found) == *self->drawnRows_ && relays == self->relays_;
        self->module_ = std::move(*found);
        self->relays_ = std::move(relays);
        if (sameRows) self->updateInPlace();
        else self->rebuild();
    }
    // running_ is already false here, so this call starts a new run instead of marking waiting_
    // again.
    if (self->waiting_) {
        self->waiting_ = false;
        self->requestReload();
    }
}

// Turns the relays' automatic modes into sentences, split by where the page draws them: water
// level notes on the sensor card, the others under the outputs. A relay's place in the list is
// also the id of its output, so relay 0 is worded with the name of output 0 or, if that is blank,
// as Output 1.
ModuleDetailsV::AutoNotes ModuleDetailsV::_autoNotes(const ModuleVM& module, const QList<RelayM>& relays) {
    AutoNotes notes;
    const bool persian = l10n().localeName() == QLatin1String("fa");
    qsizetype count = relays.size();
    // Relays past the module's relay count are left out, and a negative count acts as zero: 8
    // stored relays with a relayCount of 4 give notes for the first 4 at most.
    if (module.relayCount) count = std::min<qsizetype>(count, std::max<qint64>(0, *module.relayCount));
    for (qsizetype i = 0; i < count; ++i) {
        const RelayM& relay = relays[i];
        if (relay.ac == AutoCont_t::OFF) continue;
        QString name;
        if (const std::optional<ModuleDOut> out = module.getSwichById(i)) name = out->name.value_or(QString()).trimmed();
        if (name.isEmpty()) name = DeviceCard::tr("Output %1").arg(localNumber(i + 1));
        // The band lies evenly around the threshold: thr 30 and hys 2 give on at 32 and off at 28.
        // Missing values count as 0.
        const double thr = relay.thr.value_or(0), hys = relay.hys.value_or(0);
        const QString on = noteNumber(thr + hys), off = noteNumber(thr - hys);
        if (relay.ac == AutoCont_t::WLM) {
            // All values go into one arg() call, which fills the places in a single pass, so an
            // output name that itself contains %2 is left as it is.
            notes.waterLevel.append(persian ? QStringLiteral("%1: روشن وقتی فاصلهٔ آب بیش از %2 سانتی‌متر است، خاموش زیر %3 سانتی‌متر").arg(name, on, off)
                                            : QStringLiteral("%1: on when the water is over %2 cm away, off under %3 cm").arg(name, on, off));
        } else {
            const QString unit = relay.ac == AutoCont_t::TEMP ? QStringLiteral("°C") : QStringLiteral("%");
            notes.climate.append(persian ? QStringLiteral("%1: روشن بالای %2%4، خاموش زیر %3%4.").arg(name, on, off, unit)
                                         : QStringLiteral("%1: On above %2%4, off below %3%4.").arg(name, on, off, unit));
        }
    }
    return notes;
}

// Rounds to the wanted decimals and drops a trailing zero: 23.46 with one decimal becomes 234.6,
// then 235, then 23.5, while 23.04 gives 23. A value under -100 is shown as a dash; -100 itself is
// still shown as a number.
QString ModuleDetailsV::_reading(double value, int decimals, const QString& unit) {
    if (value < -100) return QStringLiteral("—");
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(value * scale) / scale) + QLatin1Char(' ') + unit;
}

// Null when the last rebuild() made no row with this key.
SettingsRow* ModuleDetailsV::row(const QString& key) const { return rows_.value(key).data(); }

int ModuleDetailsV::cardColumns() const { return cardsGrid_ ? static_cast<AdaptiveGrid*>(cardsGrid_.data())->columnCount() : 0; }

void ModuleDetailsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// texts_ renews the fixed wording; updateInPlace() covers what depends on both language and data,
// such as the automation notes and the fallback title in the app bar.
void ModuleDetailsV::retranslate() {
    texts_.apply();
    updateInPlace();
}

// Must be called right after the title was appended to titles_, because it takes the last index.
// With outputs and inputs both shown, Inputs gets index 1, and a language change then rewrites the
// label and titles_[1] together.
void ModuleDetailsV::retitled(QWidget* title, std::function<QString()> text) {
    // The page's list of titles names this one by its place in it.
    const qsizetype at = titles_.size() - 1;
    texts_.text(qobject_cast<QLabel*>(title), [this, text = std::move(text), at] {
        const QString now = text();
        if (at >= 0 && at < titles_.size()) titles_[at] = now;
        return now;
    });
}

void ModuleDetailsV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const AdaptiveMetrics metrics = AdaptiveBreakpoints::metricsFor(width(), 840, 1120, 1280);
    // The same formula as in rebuild(), so that both judge the layout class alike. With a gutter
    // of 16, for example, a width of 400 within the page limit leaves 368.
    const double w = std::min<double>(width(), metrics.pageMaxWidth) - 2 * metrics.gutter;
    if (drawnWideGrid_ == ModulePageParts::controlLayoutWide(w)) return;
    // The same tiles laid out for the new width class: only the grids' gaps change (the columns and
    // the tiles' height follow the width by themselves), so the tiles keep their focus and a press.
    drawnWideGrid_ = ModulePageParts::controlLayoutWide(w);
    const int gap = ModulePageParts::controlGridGap(w);
    for (SectionGrid* grid : findChildren<SectionGrid*>(QStringLiteral("controlGrid"))) grid->setGaps(gap, gap);
}

// Returns a copy with the values blanked that can be shown without new widgets; _init() compares
// what remains to choose between updating and rebuilding. A value that is blanked here and shown
// on the page needs a closure in inPlace_, or its change would stay unseen until the next
// rebuild(). The module's name, sensors and local connection state are left in.
ModuleVM ModuleDetailsV::rowsOf(const ModuleVM& module) {
    ModuleVM rows = module;
    if (rows.douts)
        for (ModuleDOut& out : *rows.douts) {
            out.state = 0;
            out.stateUnknown = false;
            out.name.reset();
        }
    for (ModuleDIn& in : rows.dins) {
        in.state = 0;
        in.stateUnknown = false;
        in.name.reset();
        in.output.reset();
    }
    // A reading keeps its tile while it is there; its value is shown in place.
    if (rows.tmpr) rows.tmpr = 0.0;
    // Humidity going from 40 to 55 leaves the rows equal, as both become 0.0. A humidity that
    // appears or vanishes still makes them differ, and rebuild() then adds or removes the tile.
    if (rows.hmdt) rows.hmdt = 0.0;
    rows.rssi.reset();
    rows.uat.reset();
    rows.timedOut.reset();
    rows.uptime.reset();
    rows.offline.reset();
    rows.presence = CloudPresence::unknown;
    rows.observedAt.reset();
    rows.receivedAt.reset();
    rows.time.reset();
    return rows;
}

// module_ and relays_ must hold the new data before this runs, since the closures read them at the
// time of the call.
void ModuleDetailsV::updateInPlace() {
    scaffold_->appBar()->setTitle(module_.name && !module_.name->isEmpty() ? *module_.name : tr("Module"));
    for (const std::function<void()>& update : inPlace_) update();
}

// The old closures and texts are dropped before clearLayout() takes away the widgets they refer
// to. The sections are then drawn from top to bottom, and each registers its own updates as it is
// made.
void ModuleDetailsV::rebuild() {
    drawnRows_ = rowsOf(module_);
    inPlace_.clear();
    texts_.clear();
    // A page that has no width yet is laid out as if it were 400 wide; resizeEvent() corrects the
    // grid gaps if the real width falls in the other class.
    const AdaptiveMetrics metrics = AdaptiveBreakpoints::metricsFor(width() > 0 ? width() : 400, 840, 1120, 1280);
    const double w = std::min<double>(width() > 0 ? width() : 400, metrics.pageMaxWidth) - 2 * metrics.gutter;
    drawnWideGrid_ = ModulePageParts::controlLayoutWide(w);
    titles_.clear();
    notes_.clear();
    readings_.clear();
    rows_.clear();
    rowKeys_.clear();
    scaffold_->appBar()->setTitle(module_.name && !module_.name->isEmpty() ? *module_.name : tr("Module"));
    clearLayout(column_);
    const ModuleVM& m = module_;
    const AutoNotes autoNotes = _autoNotes(m, relays_.value_or(QList<RelayM>()));
    // The notes name outputs and are written in the language in force: shown anew with the values.
    QList<QPointer<QLabel>> waterNotes, climateNotes;
    // These record whether a kind of note had a place on the page: water notes need a sensor,
    // climate notes a visible output. Without them, two water notes on a module with no sensor
    // would fail the size check in the last closure (2 against 0 labels) and keep the climate
    // notes from being reworded.
    bool waterShown = false, climateShown = false;

    column_->addWidget(buildHeader());
    column_->addWidget(gap(8));

    if (m.sensors && !m.sensors->isEmpty()) {
        const PageGuard self(this);
        // The card shows the first sensor of the list. The guard makes a tap do nothing once the
        // page is gone.
        auto* card = new LegacySensorCard(m.sensors->first(), [self] { if (self && self->openSettings_) self->openSettings_(); },
                                          autoNotes.waterLevel);
        notes_ << autoNotes.waterLevel;
        waterShown = true;
        // These labels are later paired by position with the newly worded water notes.
        for (QLabel* line : card->findChildren<QLabel*>(QStringLiteral("note"))) waterNotes.append(line);
        column_->addWidget(ModulePageParts::sensorCards({card}));
        column_->addWidget(gap(16));
    }
    const QList<ModuleDOut> outputs = m.visible_douts();
    if (!outputs.isEmpty()) {
        titles_.append(tr("Outputs"));
        QWidget* title = ModulePageParts::sectionTitle(titles_.last());
        retitled(title, [] { return tr("Outputs"); });
        column_->addWidget(title);
        QList<QWidget*> tiles;
        for (const ModuleDOut& out : outputs) {
            IoStateUnknown* tile = DeviceCard::output(m, out, out.id, true);
            // Holds the id and not the output, because module_ is replaced by a reload: the
            // current output is looked up when the closure runs. A tile already destroyed or an id
            // no longer present is skipped.
            inPlace_.append([this, tile = QPointer<IoStateUnknown>(tile), id = out.id] {
                const std::optional<ModuleDOut> now = module_.getSwichById(id);
                if (tile && now) DeviceCard::refreshOutput(tile, module_, *now, id);
            });
            tiles.append(tile);
        }
        column_->addWidget(ModulePageParts::controlGrid(tiles, w));
        for (const QString& note : autoNotes.climate) {
            QLabel* line = plainLabel(note, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
            line->setObjectName(QStringLiteral("autoNote"));
            climateNotes.append(line);
            column_->addWidget(line);
        }
        notes_ << autoNotes.climate;
        climateShown = true;
        column_->addWidget(gap(16));
    }
    if (!m.dins.isEmpty()) {
        titles_.append(tr("Inputs"));
        QWidget* title = ModulePageParts::sectionTitle(titles_.last());
        retitled(title, [] { return tr("Inputs"); });
        column_->addWidget(title);
        QList<QWidget*> tiles;
        for (const ModuleDIn& in : m.dins) {
            IoStateUnknown* tile = DeviceCard::input(m, in, true);
            // As with the outputs, the input is looked up again by its id, so the tile gets the
            // state of the latest module_.
            inPlace_.append([this, tile = QPointer<IoStateUnknown>(tile), id = in.id] {
                const std::optional<ModuleDIn> now = module_.getDinById(id);
                if (tile && now) DeviceCard::refreshInput(tile, module_, *now);
            });
            tiles.append(tile);
        }
        column_->addWidget(ModulePageParts::controlGrid(tiles, w));
        column_->addWidget(gap(16));
    }
    QList<QWidget*> readingTiles;
    // A reading's value, shown anew in its tile; `index` is its place in readings_.
    const auto reading = [&](const QString& icon, std::function<QString()> label, const std::optional<double> ModuleVM::*field, int decimals,
                             const QString& unit) {
        // Taken before the append, so it names the new entry. The field is a pointer to member,
        // which lets the closure read the same reading from a later module_. The caller must have
        // checked that the field has a value, since it is dereferenced on the next line.
        const qsizetype index = readings_.size();
        readings_.append(_reading(*(m.*field), decimals, unit));
        QWidget* tile = readingTile(icon, label(), readings_.last());
        // The label function was called for the tile just above, so it can be moved away only now.
        texts_.text(tile->findChild<QLabel*>(QStringLiteral("readingLabel")), std::move(label));
        inPlace_.append([this, value = QPointer<QLabel>(tile->findChild<QLabel*>(QStringLiteral("readingValue"))), field, decimals, unit, index] {
            if (!value || !(module_.*field) || index >= readings_.size()) return;
            readings_[index] = _reading(*(module_.*field), decimals, unit);
            value->setText(ltrIsolate(readings_[index]));
        });
        readingTiles.append(tile);
    };
    // Temperature gets one decimal and humidity none, so a humidity of 48.6 is shown as 49 %.
    if (m.tmpr) reading(QStringLiteral("thermostat"), [] { return tr("Temperature"); }, &ModuleVM::tmpr, 1, QStringLiteral("°C"));
    if (m.hmdt) reading(QStringLiteral("water_drop"), [] { return tr("Humidity"); }, &ModuleVM::hmdt, 0, QStringLiteral("%"));
    if (!readingTiles.isEmpty()) {
        titles_.append(tr("Sensors"));
        QWidget* title = ModulePageParts::sectionTitle(titles_.last());
        retitled(title, [] { return tr("Sensors"); });
        column_->addWidget(title);
        column_->addWidget(ModulePageParts::controlGrid(readingTiles, w));
        column_->addWidget(gap(16));
    }
    column_->addWidget(buildCards());
    // Takes up the spare height, so that the sections stay together at the top.
    column_->addStretch(1);
    inPlace_.append([this, waterNotes, climateNotes, waterShown, climateShown] {
        // The relays decide which notes there are (a reload with other relays draws the page anew): only
        // their words change here.
        const AutoNotes now = _autoNotes(module_, relays_.value_or(QList<RelayM>()));
        const QStringList water = waterShown ? now.waterLevel : QStringList(), climate = climateShown ? now.climate : QStringList();
        // Notes and labels are matched by position, so with differing counts nothing is reworded,
        // rather than putting a note on the wrong line.
        if (water.size() != waterNotes.size() || climate.size() != climateNotes.size()) return;
        // Water notes come first, the order in which rebuild() filled the list.
        notes_ = water + climate;
        for (qsizetype i = 0; i < waterNotes.size(); ++i)
            if (waterNotes[i]) waterNotes[i]->setText(water[i]);
        for (qsizetype i = 0; i < climateNotes.size(); ++i)
            if (climateNotes[i]) climateNotes[i]->setText(climate[i]);
    });
}

QWidget* ModuleDetailsV::buildHeader() {
    // Chips at the start, the last update at the end, left to right in every language.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("classicHeader"));
    header->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* link = new DeviceLinkStatus(module_, false);
    row->addWidget(link);
    row->addStretch(1);
    auto* lastUpdate = new WLastUpdate(module_, TextStyles::caption, ColorRole::onSurfaceVariant);
    row->addWidget(lastUpdate);
    // rowsOf() blanks the times and the presence, so a change in these alone brings no rebuild()
    // and has to reach the header through this closure.
    inPlace_.append([this, link = QPointer<DeviceLinkStatus>(link), lastUpdate = QPointer<WLastUpdate>(lastUpdate)] {
        if (link) link->setModule(module_);
        if (lastUpdate) lastUpdate->setModule(module_);
    });
    return header;
}

// More than a query: without a local connection it also opens a message. The message is detached,
// so the caller gets false at once and must stop there.
bool ModuleDetailsV::_has_local_connection() {
    if (module_.localStatus == WSReconnectStatus::connected) return true;
    detach(dInfo(tr("To change this setting, connect to the device local Wi‑Fi")), "ModuleDetailsV local connection");
    return false;
}

Task<> ModuleDetailsV::_onNetworkSettings() {
    const PageGuard self(this);
    // A copy in the coroutine's frame, so the module stays valid through the wait even if the page
    // is closed or reloaded.
    const ModuleVM module = module_;
    // C++ does not allow co_await inside a catch block, so the handler sets this flag and the
    // message is awaited after it.
    bool failed = false;
    try {
        const ModuleNetworkSettingsArgs args = co_await ModulePageParts::networkSettingsArgs(module);
        if (self) Navigator::pushNamed(ModuleRoutes::kModuleNetworkSettingsV, args.toRoute());
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("network settings: local configuration not read: ") + QString::fromUtf8(e.what()));
        failed = true;
    }
    if (failed) co_await dInfo(tr("Local connection required"));
}

Task<> ModuleDetailsV::_onSetTime() { co_await ModulePageParts::confirmAndSetTime(module_); }

Task<> ModuleDetailsV::_onSecuritySettings() {
    const PageGuard self(this);
    const ModuleVM module = module_;
    // Read at the tap, because the page keeps just the relays of the configuration while the
    // settings screen is given all of it.
    const std::optional<ConfigM> config = co_await ConfigDao::I().getByMid(module.mid);
    if (!self) co_return;
    // The settings edit the stored configuration: without one yet the tap says so, not nothing.
    if (!config) {
        Utils::toast(Handlers::tr("The device's settings have not been loaded yet. Try again in a moment."), true);
        co_return;
    }
    Navigator::pushNamed(ModuleRoutes::kSSSettingsV, SSSettingsArgs{module, config}.toRoute());
}

void ModuleDetailsV::_onSharing() {
    if (module_.isCloudAccessEnabled()) {
        Navigator::pushNamed(ModuleRoutes::kShareWithV, ModuleIdArgs{module_.mid}.toRoute());
        return;
    }
    detach(dInfo(tr("This device is not connected to the internet. First go to Internet Connection settings.")), "ModuleDetailsV sharing");
}

// Builds the Automation and Settings cards from the module's type and capabilities. Rows are
// created through make(), which also registers them, so the order of the calls here is both the
// order on the page and the order in rowKeys_.
QWidget* ModuleDetailsV::buildCards() {
    const ColorScheme& s = AppTheme::current();
    const ModuleVM& m = module_;
    // The connection at the time of drawing, used for how the rows are built; a tap asks for it
    // again.
    const bool local = m.localStatus == WSReconnectStatus::connected;
    const PageGuard self(this);
    const auto make = [&](const QString& key, const QString& icon, ColorRole accent, std::function<QString()> title, bool needsLocal,
                          std::function<void()> tap) {
        auto* row = new SettingsRow(icon, s[accent], title(),
                                    [self, needsLocal, tap] {
                                        if (!self) return;
                                        // The connection may have changed since the row was drawn,
                                        // so it is checked now, and tap() runs only if it is
                                        // there.
                                        if (needsLocal && !self->_has_local_connection()) return;
                                        tap();
                                    },
                                    needsLocal && !local);
        row->setObjectName(QStringLiteral("settings-row-") + key);
        // The title function is moved here, after its call for the new row above.
        texts_.with(row, [title = std::move(title)](SettingsRow* shown) { shown->setTitle(title()); });
        rows_.insert(key, row);
        rowKeys_.append(key);
        return static_cast<QWidget*>(row);
    };
    // A row opens its screen with the module as shown now: the page updates its values in place.
    const auto open = [self](const QString& route) {
        // The route is a reference parameter that ends with this call, so the closure keeps its
        // own copy.
        return [self, route] {
            if (self) Navigator::pushNamed(route, RouteArgs{self->module_, QString(), Json()});
        };
    };
    auto* grid = new AdaptiveGrid(2, 400, 14, 14);
    grid->setObjectName(QStringLiteral("classicCards"));
    cardsGrid_ = grid;

    const bool ruleModel = m.type == ModuleType::RN3 || m.type == ModuleType::QELVOPRO || m.type == ModuleType::QD6M || m.type == ModuleType::TZ5;
    // The card is made only if at least one of its two rows will be in it, so it is not shown
    // empty.
    if (m.hasSchedCapability() || ruleModel) {
        QList<QWidget*> automation;
        if (m.hasSchedCapability())
            automation << make(QStringLiteral("schedules"), QStringLiteral("calendar_month"), ColorRole::primary, [] { return tr("Schedules"); }, false,
                               open(ModuleRoutes::kSchedHomeV));
        if (ruleModel)
            automation << make(QStringLiteral("rules"), QStringLiteral("account_tree"), ColorRole::tertiary, [] { return tr("If-Then"); }, false,
                               open(ModuleRoutes::kIFTTHomeV));
        auto* card = new SettingsSectionCard(tr("Automation"), QStringLiteral("bolt"), automation);
        texts_.with(card, [](SettingsSectionCard* shown) { shown->setTitle(tr("Automation")); });
        grid->addTile(card);
    }

    QList<QWidget*> settings;
    // The true here is needsLocal: without a local connection the tap ends in the message of
    // _has_local_connection() and openSettings_ is not called.
    settings << make(QStringLiteral("general"), QStringLiteral("settings"), ColorRole::primary, [] { return tr("General settings"); }, true,
                     [self] { if (self && self->openSettings_) self->openSettings_(); });
    settings << make(QStringLiteral("network"), QStringLiteral("wifi"), ColorRole::primary, [] { return tr("Network settings"); }, true,
                     [self] { if (self) detach(self->_onNetworkSettings(), "ModuleDetailsV network settings"); });
    settings << make(QStringLiteral("internet"), QStringLiteral("cloud"), ColorRole::primary, [] { return tr("Internet connection"); }, true,
                     open(ModuleRoutes::kCloudSettingsV));
    if (m.type == ModuleType::RN3 || m.type == ModuleType::TZ5)
        settings << make(QStringLiteral("set-time"), QStringLiteral("schedule"), ColorRole::tertiary, [] { return tr("Set time"); }, true,
                         [self] { if (self) detach(self->_onSetTime(), "ModuleDetailsV set time"); });
    if (m.hasRfCodeLibraryCapability())
        settings << make(QStringLiteral("rf-signals"), QStringLiteral("sensors"), ColorRole::secondary, [] { return tr("RF Signals"); }, true,
                         open(ModuleRoutes::kRFSignalsV));
    // Of these three rows only Zones & Keyfobs needs a local connection. Security settings works
    // on the stored configuration and reports by itself when there is none yet.
    if (m.hasSecuritySystemCapability()) {
        settings << make(QStringLiteral("zones"), QStringLiteral("motion_sensor_active"), ColorRole::tertiary, [] { return tr("Zones & Keyfobs"); }, true,
                         open(ModuleRoutes::kRFSensorsV));
        settings << make(QStringLiteral("security"), QStringLiteral("verified_user"), ColorRole::error, [] { return tr("Security settings"); }, false,
                         [self] { if (self) detach(self->_onSecuritySettings(), "ModuleDetailsV security settings"); });
        settings << make(QStringLiteral("notifications"), QStringLiteral("notifications"), ColorRole::tertiary, [] { return tr("Notifications"); }, false,
                         open(ModuleRoutes::kNotificationSettingsV));
    }
    // Not tied to a local connection, as _onSharing() makes its own check of cloud access.
    settings << make(QStringLiteral("sharing"), QStringLiteral("person_add"), ColorRole::primary, [] { return tr("Sharing"); }, false,
                     [self] { if (self) self->_onSharing(); });
    if (m.hasModbusSlaveCapability())
        settings << make(QStringLiteral("modbus"), QStringLiteral("dns"), ColorRole::secondary, [] { return tr("Modbus server"); }, true,
                         open(ModuleRoutes::kModbusSettingsV));
    // Added without a condition, so the Settings card ends with this row for every module.
    settings << make(QStringLiteral("device-info"), QStringLiteral("info"), ColorRole::primary, [] { return tr("Device info"); }, false,
                     open(ModuleRoutes::kModuleInfoV));
    auto* card = new SettingsSectionCard(tr("Settings"), QStringLiteral("tune"), settings);
    texts_.with(card, [](SettingsSectionCard* shown) { shown->setTitle(tr("Settings")); });
    grid->addTile(card);
    return grid;
}
