#include "views/dashboard/home_dashboard_v.h"
#include "platform/page_guard.h"

#include "daos/dashboard_prefs_dao.h"
#include "dialogs/app_dialog.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/menu_indicator.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/dashboard/dashboard_cards.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/dashboard/dashboard_sections.h"
#include "views/home/components/new_device_card.h"
#include "views/home/lazy_home_body.h"
#include "wids/app_button.h"
#include "wids/elided_label.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace detail_home_dashboard_v {

// The time the sections take their data in one turn, with what ran before in it.
qint64& sectionSlice() {
    static qint64 ms = 25;
    return ms;
}

std::function<QString()>& roomIdSource() {
    static std::function<QString()> source;
    return source;
}

QString newRoomId() {
    if (roomIdSource()) return roomIdSource()();
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

void retranslateHeader(QWidget* header);

// The header: "Dashboard", then on a wide window "Add" and a menu with "Manage sections"; on a
// narrow one a menu with "Add item" and "Manage sections".
QWidget* buildHeader(bool wide, std::function<void()> onAdd, std::function<void()> onSections) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("dashboardHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 4);
    row->setSpacing(8);
    auto* title = new ElidedLabel(QString(), 24, QFont::Bold);
    title->setObjectName(QStringLiteral("dashboardTitle"));
    row->addWidget(title, 1);
    if (wide) {
        auto* add = new AppButton(QString(), onAdd, AppButtonVariant::primary, QStringLiteral("add"));
        add->setObjectName(QStringLiteral("dashboardAddButton"));
        row->addWidget(add);
    }
    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("dashboardMenuButton"));
    more->setAutoRaise(true);
    const auto paint = [more] { more->setIcon(AppIcons::icon(QStringLiteral("more_vert"), AppTheme::current()[ColorRole::onSurface], 22)); };
    paint();
    QObject::connect(&AppTheme::notifier(), &AppTheme::changed, more, paint);
    more->setPopupMode(QToolButton::InstantPopup);
    hideMenuIndicator(more);
    auto* menu = new QMenu(more);
    if (!wide) {
        QAction* add = menu->addAction(QString());
        add->setData(QStringLiteral("add"));
        QObject::connect(add, &QAction::triggered, header, onAdd);
    }
    QAction* sections = menu->addAction(QString());
    sections->setData(QStringLiteral("sections"));
    QObject::connect(sections, &QAction::triggered, header, onSections);
    more->setMenu(menu);
    row->addWidget(more);
    retranslateHeader(header);
    return header;
}

// The header's texts in the current language, in the widgets it has.
void retranslateHeader(QWidget* header) {
    if (auto* title = header->findChild<ElidedLabel*>(QStringLiteral("dashboardTitle"))) title->setText(HomeDashboardV::tr("Dashboard"));
    if (auto* add = header->findChild<AppButton*>(QStringLiteral("dashboardAddButton"))) add->setText(HomeDashboardV::tr("Add"));
    if (auto* more = header->findChild<QToolButton*>(QStringLiteral("dashboardMenuButton"))) {
        more->setToolTip(HomeDashboardV::tr("More"));
        more->setAccessibleName(HomeDashboardV::tr("More"));
        for (QAction* action : more->menu()->actions())
            action->setText(action->data().toString() == QLatin1String("add") ? HomeDashboardV::tr("Add item") : HomeDashboardV::tr("Manage sections"));
    }
}

enum class RoomEdit { add, rename, remove };

// Made outside the coroutines that save them, which then keep only the function in their frames.
HomeDashboardV::Change roomChange(RoomEdit edit, QString id, QString name) {
    return [edit, id, name](const DashboardPrefs& prefs) {
        switch (edit) {
        case RoomEdit::add: return DashboardChanges::addRoom(prefs, id, name);
        case RoomEdit::rename: return DashboardChanges::renameRoom(prefs, id, name);
        case RoomEdit::remove: break;
        }
        return DashboardChanges::deleteRoom(prefs, id);
    };
}

}  // namespace detail_home_dashboard_v

using namespace detail_home_dashboard_v;

// The eight sections, built once and handed new data on every redraw. With many modules the
// sections take their data over several turns of the event loop, a slice of time each: the page
// shows every section as soon as it has its data, and what it showed until then meanwhile.
class HomeDashboardV::Sections {
public:
    Sections(HomeDashboardV* dashboard, QWidget* page) {
        for (const QString& key : DashboardPrefs::defaultSectionOrder())
            boxes_.insert(key, DashboardSections::create(key, dashboard, page));
    }
    ~Sections() {
        for (DashboardSectionBox* box : std::as_const(boxes_)) delete box;
    }
    // Every section takes the dashboard's data again, those first that come first on the page;
    // `whole` when all of it may have changed (otherwise the dashboard's changed modules say what).
    void start(const QStringList& order, bool whole) {
        // A section still waiting for the whole data takes it whole, also in a later partial round.
        if (whole)
            for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) needWhole_.insert(it.key());
        pending_.clear();
        for (const QString& key : order)
            if (boxes_.contains(key) && !pending_.contains(key)) pending_.append(key);
        for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
            if (!pending_.contains(it.key())) pending_.append(it.key());
    }
    // Hands the waiting sections their data until this turn's slice is spent (one at least); true
    // when some still wait.
    bool refreshSome(HomeDashboardV* dashboard) {
        bool first = true;
        while (!pending_.isEmpty()) {
            if (!first && dashboard->work_.elapsed() >= sectionSlice()) return true;
            first = false;
            const QString& next = pending_.first();
            // The sections by purpose and home control read each module's purposes.
            const bool purposes = next == QLatin1String("security") || next == QLatin1String("water") || next == QLatin1String("watering") ||
                                  next == QLatin1String("controls");
            if (purposes && !dashboard->deriveSome(sectionSlice())) return true;
            const QString key = pending_.takeFirst();
            std::optional<QSet<QString>> changed;
            if (needWhole_.remove(key)) changed.swap(dashboard->changed_);
            const bool empty = boxes_.value(key)->refresh();
            if (changed) changed.swap(dashboard->changed_);
            if (empty) filled_.remove(key);
            else filled_.insert(key);
        }
        return false;
    }
    bool pending() const { return !pending_.isEmpty(); }
    // The keys of the sections that have content, as each took its data last.
    const QSet<QString>& filled() const { return filled_; }

    QHash<QString, DashboardSectionBox*> boxes_;

private:
    QStringList pending_;
    QSet<QString> needWhole_;  // sections that have not taken the dashboard's whole data since it changed
    QSet<QString> filled_;
};

void HomeDashboardV::setRoomIdSource(std::function<QString()> source) { roomIdSource() = std::move(source); }

void HomeDashboardV::setSectionSlice(qint64 ms) { sectionSlice() = ms; }

HomeDashboardV::HomeDashboardV(HomeDashboardInputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("homeDashboard"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    spinner_ = new HomeLoadingIndicator;
    spinner_->setObjectName(QStringLiteral("dashboardLoading"));
    root_->addWidget(spinner_);
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("dashboardPage"));
    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 16);
    pageLayout->setSpacing(8);
    topCards_ = new _ResponsiveGrid(1);
    topCards_->setObjectName(QStringLiteral("dashboardTopCards"));
    static_cast<_ResponsiveGrid*>(topCards_)->setEstimatedTileHeight(LazyHomeBody::kEstimatedRowHeight);
    pageLayout->addWidget(topCards_);
    sectionsLayout_ = new QVBoxLayout;
    sectionsLayout_->setSpacing(8);
    pageLayout->addLayout(sectionsLayout_);
    pageLayout->addStretch(1);
    root_->addWidget(page_);
    page_->hide();
    wide_ = window()->width() >= 720;
    indexModules();
    // A theme switch: the sections and their tiles colour themselves again where they stand.
    _loadPrefs();
}

HomeDashboardV::~HomeDashboardV() {
    // The sections' widgets are children of this page; the boxes go with them.
    if (sections_) sections_->boxes_.clear();
}

void HomeDashboardV::_loadPrefs() {
    // The stored record is read once per dashboard; later changes go through _savePrefs.
    DashboardPrefs stored = DashboardPrefsDao::I().get();
    loading_ = false;
    showPrefs(std::move(stored));
}

void HomeDashboardV::startAction(Task<> task, const char* where) { detach(std::move(task), where); }

void HomeDashboardV::showPrefs(DashboardPrefs prefs) {
    prefs_ = std::move(prefs);
    redraw();
    emit prefsChanged();
}

void HomeDashboardV::setInputs(HomeDashboardInputs inputs) {
    work_.start();
    inputs_ = std::move(inputs);
    indexModules();
    redraw();
}

void HomeDashboardV::updateModules(QList<ModuleVM> modules, const QStringList& mids, QList<HomeBodyPart> sections) {
    work_.start();
    const qsizetype before = inputs_.modules.size();
    inputs_.modules = std::move(modules);
    if (before != inputs_.modules.size()) {
        indexModules();
    } else {
        // The same modules: those worked out so far keep their purposes unless their data changed.
        for (qsizetype i = 0; i < derived_.size(); ++i)
            if (mids.contains(inputs_.modules.at(i).mid)) derived_[i] = derive(inputs_.modules.at(i));
    }
    for (HomeBodyPart& part : inputs_.classicSections) {
        for (const HomeBodyPart& fresh : std::as_const(sections))
            if (fresh.key == part.key) part = fresh;
    }
    changed_ = QSet<QString>(mids.cbegin(), mids.cend());
    redraw();
    changed_.reset();
}

HomeDashboardV::Derived HomeDashboardV::derive(const ModuleVM& module) {
    using Purpose = DashboardItems::Purpose;
    Derived d;
    d.security = DashboardItems::hasPurpose(module, Purpose::security);
    d.water = DashboardItems::hasPurpose(module, Purpose::water);
    d.watering = DashboardItems::hasPurpose(module, Purpose::watering);
    // A module with another purpose is in home control only when chosen for it (the module's own
    // purpose rule): its three purposes, just worked out, are not worked out twice more for that.
    if ((d.security || d.water || d.watering) && !module.dashboardPurposeHas(8)) return d;
    d.controls[0] = DashboardItems::_controlRefsOf(module, false);
    d.controls[1] = DashboardItems::_controlRefsOf(module, true);
    return d;
}

QList<const ModuleVM*> HomeDashboardV::modulesWith(DashboardItems::Purpose purpose) const {
    deriveAll();
    QList<const ModuleVM*> matching;
    for (qsizetype i = 0; i < inputs_.modules.size() && i < derived_.size(); ++i) {
        const Derived& d = derived_.at(i);
        const bool has = purpose == DashboardItems::Purpose::security ? d.security : purpose == DashboardItems::Purpose::water ? d.water : d.watering;
        if (has) matching.append(&inputs_.modules.at(i));
    }
    return matching;
}

QList<DashboardItemRef> HomeDashboardV::controlRefs(bool wide) const {
    deriveAll();
    QList<DashboardItemRef> refs;
    for (const Derived& d : derived_) refs.append(d.controls[wide ? 1 : 0]);
    return refs;
}

void HomeDashboardV::indexModules() {
    // The purposes are worked out as the sections need them (deriveSome, deriveAll).
    derived_.clear();
    derived_.reserve(inputs_.modules.size());
    moduleAt_.clear();
    moduleAt_.reserve(inputs_.modules.size());
    for (qsizetype i = 0; i < inputs_.modules.size(); ++i)
        if (!moduleAt_.contains(inputs_.modules.at(i).mid)) moduleAt_.insert(inputs_.modules.at(i).mid, i);
}

bool HomeDashboardV::deriveSome(qint64 sliceMs) {
    constexpr qsizetype kCheckEvery = 64;
    qsizetype done = 0;
    while (derived_.size() < inputs_.modules.size()) {
        derived_.append(derive(inputs_.modules.at(derived_.size())));
        if (++done % kCheckEvery == 0 && work_.elapsed() >= sliceMs) break;
    }
    return derived_.size() == inputs_.modules.size();
}

void HomeDashboardV::deriveAll() const {
    while (derived_.size() < inputs_.modules.size()) derived_.append(derive(inputs_.modules.at(derived_.size())));
}

void HomeDashboardV::redraw() {
    // Timed from the new inputs or data when they brought this redraw, otherwise from here.
    if (!work_.isValid()) work_.start();
    const struct WorkDone {
        QElapsedTimer& work;
        ~WorkDone() { work.invalidate(); }
    } done{work_};
    spinner_->setVisible(loading_);
    if (loading_) {
        page_->hide();
        return;
    }
    const bool nothing = inputs_.modules.isEmpty() && inputs_.topCards.isEmpty();
    if (nothing) {
        if (!noDevice_) {
            noDevice_ = new WDeviceNotFound;
            root_->addWidget(noDevice_);
        }
        noDevice_->show();
        page_->hide();
        return;
    }
    if (noDevice_) noDevice_->hide();
    page_->show();

    const bool wide = window()->width() >= 720;
    if (!header_ || wide != wide_) {
        wide_ = wide;
        delete header_;
        const PageGuard self(this);
        header_ = buildHeader(
            wide_, [self] { if (self) self->startAction(self->_showAddItemSheet(), "dashboard add"); },
            [self] { if (self) self->startAction(self->_showSectionsSheet(), "dashboard sections"); });
        static_cast<QVBoxLayout*>(page_->layout())->insertWidget(0, header_);
    }
    drawTopCards();

    if (!changed_) ++fullBuilds_;
    if (!sections_) {
        sections_ = std::make_unique<Sections>(this, page_);
        for (auto it = sections_->boxes_.cbegin(); it != sections_->boxes_.cend(); ++it) boxes_.insert(it.key(), it.value());
    }
    sections_->start(prefs_.sectionOrder, !changed_);
    refreshSections();
}

void HomeDashboardV::refreshSections() {
    const bool more = sections_->refreshSome(this);
    const QSet<QString>& filled = sections_->filled();
    QStringList keys;
    for (const QString& key : prefs_.sectionOrder) {
        if (!boxes_.contains(key) || !filled.contains(key) || keys.contains(key)) continue;
        if (prefs_.hiddenSections.contains(key)) continue;
        keys.append(key);
    }
    // Data of many modules took the turn: the tiles in view are built from the next turn on.
    if (work_.elapsed() >= _ResponsiveGrid::kBuildSliceMs) _ResponsiveGrid::spendTurn();
    placeSections(keys);
    if (!more || sectionsScheduled_) return;
    // The sections still waiting take the data the dashboard has then (all of it: what changed
    // meanwhile is not known to them).
    // On a timer, not a posted call: timers due meanwhile (a clock, an animation) run first.
    sectionsScheduled_ = true;
    const PageGuard self(this);
    QTimer::singleShot(1, Qt::PreciseTimer, this, [self] {
        if (!self) return;
        self->sectionsScheduled_ = false;
        if (!self->sections_ || !self->sections_->pending()) return;
        self->work_.start();
        self->refreshSections();
        self->work_.invalidate();
    });
}

bool HomeDashboardV::sectionsWaiting() const { return sections_ && sections_->pending(); }

void HomeDashboardV::placeSections(const QStringList& keys) {
    if (keys == placed_) return;
    for (const QString& key : std::as_const(placed_)) {
        QWidget* box = boxes_.value(key);
        sectionsLayout_->removeWidget(box);
        box->hide();
    }
    for (const QString& key : keys) {
        QWidget* box = boxes_.value(key);
        sectionsLayout_->addWidget(box);
        box->show();
    }
    placed_ = keys;
}

void HomeDashboardV::drawTopCards() {
    auto* grid = static_cast<_ResponsiveGrid*>(topCards_);
    grid->setWrapOrColumn(inputs_.wideLayout, inputs_.tileWidth);
    grid->setParts(inputs_.topCards);
    grid->setVisible(!inputs_.topCards.isEmpty());
}

void HomeDashboardV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page's gutter at both sides, in the same column as the classic home, so the cards and
    // headings keep clear of the drawer and the window's edge.
    const double w = width();
    const int side = int(std::floor((w - std::min(w, LazyHomeBody::pageWidthFor(w))) / 2 + LazyHomeBody::gutterFor(w)));
    if (root_->contentsMargins() != QMargins(side, 0, side, 0)) root_->setContentsMargins(side, 0, side, 0);
    if (!loading_ && (window()->width() >= 720) != wide_) redraw();
}

void HomeDashboardV::changeEvent(QEvent* event) {
    // A change of language: the header and each section put their texts in the widgets they have (the
    // sections receive the change after this page); the items are resolved again in the new language
    // by the home's next data, or here.
    if (event->type() == QEvent::LanguageChange) {
        if (header_) retranslateHeader(header_);
        redraw();
    }
    QWidget::changeEvent(event);
}

QString HomeDashboardV::_sectionLabel(const QString& key) {
    if (key == QLatin1String("alerts")) return tr("Important alerts");
    if (key == QLatin1String("favorites")) return tr("Favorites");
    if (key == QLatin1String("rooms")) return tr("Rooms");
    if (key == QLatin1String("security")) return tr("Security");
    if (key == QLatin1String("water")) return tr("Water level");
    if (key == QLatin1String("watering")) return tr("Watering");
    if (key == QLatin1String("controls")) return tr("Home control");
    if (key == QLatin1String("allModules")) return tr("All modules");
    return key;
}

std::optional<_ResolvedDashboardItem> HomeDashboardV::_resolveRef(const DashboardItemRef& ref) const {
    const ModuleVM* module = moduleOf(ref.mid);
    if (!module) return std::nullopt;
    return DashboardItems::_resolveRef(*module, ref);
}

const ModuleVM* HomeDashboardV::moduleOf(const QString& mid) const {
    const auto at = moduleAt_.constFind(mid);
    return at == moduleAt_.cend() ? nullptr : &inputs_.modules.at(*at);
}

QList<DashboardItemRef> HomeDashboardV::_availableRefs() const { return DashboardItems::_availableRefs(inputs_.modules); }

Task<> HomeDashboardV::_savePrefs(Change change) {
    const PageGuard self(this);
    // The record as stored now: what another part of the app wrote since the load is kept.
    const DashboardPrefs stored = DashboardPrefsDao::I().get();
    bool failed = false;
    try {
        DashboardPrefs next = change(stored);
        showPrefs(next);
        co_await DashboardPrefsDao::I().set(std::move(next));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Dashboard save failed: ") + QString::fromUtf8(e.what()));
        failed = true;
    }
    if (!failed) {
        if (self && self->inputs_.onRefresh) self->inputs_.onRefresh();
        co_return;
    }
    AppNotice::error(tr("Error saving changes"));
    // The preferences keep a refused value in memory: the stored record goes back there, so that
    // the next change starts from what is stored, not from the refused one.
    try {
        co_await DashboardPrefsDao::I().set(stored);
    } catch (const std::exception&) {
    }
    if (self) self->showPrefs(stored);
}

Task<> HomeDashboardV::_toggleFavorite(DashboardItemRef ref) {
    return _savePrefs([ref](const DashboardPrefs& prefs) { return DashboardChanges::toggleFavorite(prefs, ref); });
}

Task<> HomeDashboardV::_addRoom() {
    const PageGuard self(this);
    const std::optional<QString> name = co_await self->_promptRoomName();
    if (!self || !name) co_return;
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty()) co_return;
    co_await self->_savePrefs(roomChange(RoomEdit::add, newRoomId(), trimmed));
}

Task<> HomeDashboardV::_renameRoom(DashboardRoom room) {
    const PageGuard self(this);
    const std::optional<QString> name = co_await self->_promptRoomName(room.name);
    if (!self || !name) co_return;
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty()) co_return;
    co_await self->_savePrefs(roomChange(RoomEdit::rename, room.id, trimmed));
}

Task<> HomeDashboardV::_deleteRoom(DashboardRoom room) {
    const PageGuard self(this);
    const QString message = tr("This removes \"%1\" from the dashboard. Devices and modules are not deleted.").arg(room.name);
    const std::optional<bool> confirmed = co_await AppDialog::confirm(self.get(), tr("Delete room?"), message, tr("Delete"));
    if (!self || confirmed != true) co_return;
    co_await self->_savePrefs(roomChange(RoomEdit::remove, room.id, QString()));
}

Task<> HomeDashboardV::_addItemToRoom(QString roomId, DashboardItemRef ref) {
    return _savePrefs([roomId, ref](const DashboardPrefs& prefs) { return DashboardChanges::addItemToRoom(prefs, roomId, ref); });
}

Task<> HomeDashboardV::_removeItemFromRoom(QString roomId, DashboardItemRef ref) {
    return _savePrefs([roomId, ref](const DashboardPrefs& prefs) { return DashboardChanges::removeItemFromRoom(prefs, roomId, ref); });
}
