/*
 * Makes the dashboard's sections by key and fills each from what the dashboard holds. create()
 * returns a hidden box; its refresh() reads the dashboard's modules, preferences or inputs and
 * reports true when the section has nothing to show. Apart from the alerts, the data reaches a
 * _ResponsiveGrid as keyed parts, whose functions build a tile later or hand a kept one its new
 * data. TilesBox and PurposeBox remember their last parts and make anew only those of changed
 * modules, as long as the list itself is the same. Callbacks that can run later hold the dashboard
 * through a QPointer and do nothing once it is gone.
 */
#include "views/dashboard/dashboard_sections.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/menu_indicator.h"
#include "views/dashboard/dashboard_cards.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/dashboard/home_dashboard_v.h"
#include "wids/elided_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace detail_dashboard_sections {

// The height a module card holds until it is built.
constexpr int kCardEstimate = 200;

// A small text button of a section's title row: a plus and the text.
QToolButton* titleAction(const QString& text, std::function<void()> onTap) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("dashboardSectionAction"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // An icon keeps the colour it was drawn with, so a theme change has to draw it again. The
    // button is the context of the connection, which therefore ends with it and never runs on a
    // dead pointer.
    const auto paint = [button] { button->setIcon(AppIcons::icon(QStringLiteral("add"), AppTheme::current()[ColorRole::primary], 18)); };
    paint();
    QObject::connect(&AppTheme::notifier(), &AppTheme::changed, button, paint);
    button->setText(text);
    QObject::connect(button, &QToolButton::clicked, button, std::move(onTap));
    return button;
}

// A tile can ask for its menu long after it was built, hence the QPointer check. `roomId` is set
// only for tiles inside a room panel; the favourites, the controls and the module cards pass none.
void openMenu(QPointer<HomeDashboardV> dashboard, const DashboardItemRef& ref, std::optional<QString> roomId) {
    if (dashboard) detach(dashboard->_showItemMenu(ref, std::move(roomId)), "dashboard item menu");
}

HomeBodyPart tilePart(HomeDashboardV* dashboard, const _ResolvedDashboardItem& resolved, std::optional<QString> roomId = std::nullopt) {
    QPointer<HomeDashboardV> d(dashboard);
    // One copy of the item (it holds its module) for both functions and every copy of the part.
    auto item = std::make_shared<const _ResolvedDashboardItem>(resolved);
    // The reference's key is what the grid matches tiles by. The update function casts without a
    // check, so it must stay paired with a builder that makes a _DashboardItemTile.
    return {item->ref.key(),
            [d, item, roomId] {
                return new _DashboardItemTile(*item, [d, roomId](const DashboardItemRef& ref) { openMenu(d, ref, roomId); });
            },
            [item](QWidget* w) { static_cast<_DashboardItemTile*>(w)->setItem(*item); }};
}

QList<HomeBodyPart> tileParts(HomeDashboardV* dashboard, const QList<DashboardItemRef>& refs, std::optional<QString> roomId = std::nullopt) {
    QList<HomeBodyPart> parts;
    for (const DashboardItemRef& ref : refs) {
        // References that resolve to nothing are left out, so the result may be shorter than
        // `refs`: five references with two unresolved give three parts. Positions in the two lists
        // must not be matched.
        if (const std::optional<_ResolvedDashboardItem> item = dashboard->_resolveRef(ref)) parts.append(tilePart(dashboard, *item, roomId));
    }
    return parts;
}

// The text of a section's title action, when it has one.
void retitleAction(_DashboardSection* section, const QString& text) {
    // A section without an action gives null here; the cast passes null through and nothing
    // happens.
    if (auto* action = qobject_cast<QToolButton*>(section->action())) action->setText(text);
}

QVBoxLayout* column(QWidget* body, int spacing) {
    // The layout installs itself on `body`, which must not have one yet.
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// ---- alerts ----

class AlertsBox : public DashboardSectionBox {
public:
    AlertsBox(HomeDashboardV* d, QWidget* page) : DashboardSectionBox(d, page), alerts_(new _ReactiveDashboardAlerts) {
        column(this, 0)->addWidget(alerts_);
    }
    bool refresh() override {
        // New data of the same modules alone: the hub already follows their links.
        const QList<ModuleVM>& modules = dashboard_->modules();
        // Compares the lists' storage, not their modules, so an unchanged list costs nothing.
        // Keeping a copy in modules_ makes this work: while it shares the storage, any write to
        // the dashboard's list moves that list to new storage, and the test then fails.
        if (!modules.isSharedWith(modules_)) {
            // The same-modules shortcut needs an earlier call to refer to, so the first one always
            // passes false, even when the dashboard names changed modules.
            alerts_->setModules(modules, dashboard_->changedModules() != nullptr && followed_);
            modules_ = modules;
            followed_ = true;
        }
        // Tests the modules, not the alerts: the alerts are collected again by themselves between
        // refreshes, so the section has to stay in place for one to appear.
        return modules_.isEmpty();
    }

private:
    _ReactiveDashboardAlerts* alerts_;
    QList<ModuleVM> modules_;
    bool followed_ = false;
};

// ---- favourites and home control ----

class TilesBox : public DashboardSectionBox {
public:
    // Serves both sections. Only the favourites get a hint card, next to the grid in the same
    // body; refresh() shows one of the two. The controls have none and report themselves empty
    // instead.
    TilesBox(HomeDashboardV* d, QWidget* page, bool favorites) : DashboardSectionBox(d, page), favorites_(favorites) {
        setObjectName(favorites ? QStringLiteral("dashboardFavorites") : QStringLiteral("dashboardControls"));
        auto* body = new QWidget;
        auto* layout = column(body, 0);
        grid_ = new _ResponsiveGrid(168);
        grid_->setObjectName(QStringLiteral("dashboardGrid"));
        layout->addWidget(grid_);
        if (favorites) {
            QPointer<HomeDashboardV> dashboard(d);
            hint_ = new _EmptyHintCard(QStringLiteral("star"), HomeDashboardV::tr("No favorites yet"),
                                       HomeDashboardV::tr("Add outputs, sensors, scenes, schedules, or security controls."), [dashboard] {
                                           if (dashboard) detach(dashboard->_showAddItemSheet(), "dashboard add");
                                       });
            layout->addWidget(hint_);
        }
        section_ = favorites ? new _DashboardSection(HomeDashboardV::tr("Favorites"), QStringLiteral("star"), body)
                             : new _DashboardSection(HomeDashboardV::tr("Home control"), QStringLiteral("tune"), body);
        column(this, 0)->addWidget(section_);
    }
    bool refresh() override {
        const bool wide = dashboard_->wide();
        const QList<DashboardItemRef> refs =
            favorites_ ? dashboard_->prefs().favorites : dashboard_->controlRefs(wide);
        // After a change of some modules' data alone, the items of the others stay as resolved.
        QStringList keys;
        keys.reserve(refs.size());
        for (const DashboardItemRef& ref : refs) keys.append(ref.key());
        // Null means that more than module data may have changed, so everything is resolved again.
        const QSet<QString>* changed = dashboard_->changedModules();
        // Stored parts are found by position, so reuse needs the same keys in the same order. With
        // keys a, b, c and only b's module changed, position 1 alone is resolved again and `fresh`
        // holds b.
        const bool partial = changed && keys == keys_;
        // Gives every reference a slot before the loop writes by index. In a partial pass the
        // slots are already there, as equal keys mean an equal count.
        if (!partial) resolved_ = QList<std::optional<HomeBodyPart>>(refs.size());
        QList<HomeBodyPart> parts;
        QSet<QString> fresh;
        for (qsizetype i = 0; i < refs.size(); ++i) {
            if (!partial || changed->contains(refs.at(i).mid)) {
                const std::optional<_ResolvedDashboardItem> item = dashboard_->_resolveRef(refs.at(i));
                // An unresolved reference keeps an empty slot, so the positions still match, and a
                // later change of its module can fill it.
                resolved_[i] = item ? std::optional<HomeBodyPart>(tilePart(dashboard_, *item)) : std::nullopt;
                fresh.insert(keys.at(i));
            }
            if (resolved_.at(i)) parts.append(*resolved_.at(i));
        }
        keys_ = keys;
        // By the grid's rule, favourites on the wide layout in 720 px get floor(720 / 240) = 3
        // columns of (720 − 16) / 3 ≈ 234.7 px each.
        grid_->setMinTileWidth(favorites_ ? (wide ? 240 : 168) : (wide ? 220 : 168));
        // A full pass gives no set, so every kept tile is handed its data; a partial one reaches
        // only the keys in `fresh`.
        grid_->setParts(parts, partial ? &fresh : nullptr);
        grid_->setVisible(!parts.isEmpty());
        if (favorites_) {
            hint_->setVisible(parts.isEmpty());
            // The button is made anew only when the layout flips between wide and narrow, not at
            // each refresh. actionSet_ lets the first pass through even when `wide` equals the
            // initial false of actionWide_.
            if (wide != actionWide_ || !actionSet_) {
                actionSet_ = true;
                actionWide_ = wide;
                QPointer<HomeDashboardV> d(dashboard_);
                section_->setAction(wide ? titleAction(HomeDashboardV::tr("Add"), [d] {
                    if (d) detach(d->_showAddItemSheet(), "dashboard add");
                })
                                         : nullptr);
            }
            // Never empty: without favourites the hint card takes the place of the grid.
            return false;
        }
        return parts.isEmpty();
    }

protected:
    void retranslate() override {
        section_->setTitle(favorites_ ? HomeDashboardV::tr("Favorites") : HomeDashboardV::tr("Home control"));
        // The controls have neither action nor hint; this call and the cast below then do nothing.
        retitleAction(section_, HomeDashboardV::tr("Add"));
        if (auto* hint = qobject_cast<_EmptyHintCard*>(hint_))
            hint->setTexts(HomeDashboardV::tr("No favorites yet"), HomeDashboardV::tr("Add outputs, sensors, scenes, schedules, or security controls."));
    }

private:
    bool favorites_;
    QStringList keys_;                               // the references of the last refresh
    QList<std::optional<HomeBodyPart>> resolved_;   // their parts, none where a reference resolves to nothing
    bool actionSet_ = false;
    bool actionWide_ = false;
    _DashboardSection* section_;
    _ResponsiveGrid* grid_;
    QWidget* hint_ = nullptr;
};

// ---- rooms ----

class RoomsBox : public DashboardSectionBox {
public:
    RoomsBox(HomeDashboardV* d, QWidget* page) : DashboardSectionBox(d, page) {
        setObjectName(QStringLiteral("dashboardRooms"));
        auto* body = new QWidget;
        panels_ = column(body, 10);
        section_ = new _DashboardSection(HomeDashboardV::tr("Rooms"), QStringLiteral("door_front"), body);
        column(this, 0)->addWidget(section_);
    }
    bool refresh() override {
        const QList<DashboardRoom>& rooms = dashboard_->prefs().rooms;
        QStringList ids;
        for (const DashboardRoom& room : rooms) ids.append(room.id);
        // Panels are moved, made or deleted only when the rooms or their order changed; otherwise
        // the existing ones just get new data. Panels are held by id, so the ids must be distinct.
        if (ids != order_) {
            QHash<QString, _RoomPanel*> kept;
            for (const QString& id : ids) {
                // Taking a panel out of the old map leaves only the vanished rooms there. From a,
                // b, c to c, a: both stay, and b is the one left to delete.
                _RoomPanel* panel = panels_by_id_.take(id);
                if (!panel) panel = new _RoomPanel(dashboard_);
                // Takes the panel out of the layout without deleting it, so that adding them all
                // again below puts them in the new order. A new panel is not in the layout yet,
                // and the call does nothing.
                panels_->removeWidget(panel);
                kept.insert(id, panel);
            }
            // Deleting a widget also removes it from its parent and layout. The map still holds
            // these pointers until the next line replaces it.
            for (_RoomPanel* gone : std::as_const(panels_by_id_)) delete gone;
            panels_by_id_ = kept;
            for (const QString& id : ids) panels_->addWidget(panels_by_id_.value(id));
            order_ = ids;
        }
        // Each id has a panel by now, whether or not the block above ran, so the lookup does not
        // give null.
        for (const DashboardRoom& room : rooms) panels_by_id_.value(room.id)->setRoom(room);
        const bool wide = dashboard_->wide();
        if (wide != actionWide_ || !actionSet_) {
            actionSet_ = true;
            actionWide_ = wide;
            QPointer<HomeDashboardV> dd(dashboard_);
            section_->setAction(wide ? titleAction(HomeDashboardV::tr("Room"), [dd] {
                if (dd) detach(dd->_addRoom(), "dashboard add room");
            })
                                     : nullptr);
        }
        return rooms.isEmpty();
    }

protected:
    void retranslate() override {
        section_->setTitle(HomeDashboardV::tr("Rooms"));
        retitleAction(section_, HomeDashboardV::tr("Room"));
    }

private:
    _DashboardSection* section_;
    QVBoxLayout* panels_;
    QHash<QString, _RoomPanel*> panels_by_id_;
    QStringList order_;
    bool actionSet_ = false;
    bool actionWide_ = false;
};

// ---- security, water level, watering ----

class PurposeBox : public DashboardSectionBox {
public:
    PurposeBox(HomeDashboardV* d, QWidget* page, DashboardItems::Purpose purpose) : DashboardSectionBox(d, page), purpose_(purpose) {
        grid_ = new _ResponsiveGrid(300);
        grid_->setObjectName(QStringLiteral("dashboardGrid"));
        // A module card is far taller than the grid's default estimate of 72. With that value the
        // unbuilt rows would hold too little height, and the page would grow more while scrolling.
        grid_->setEstimatedTileHeight(kCardEstimate);
        QString icon;
        switch (purpose) {
        case DashboardItems::Purpose::security:
            setObjectName(QStringLiteral("dashboardSecurity"));
            icon = QStringLiteral("shield");
            break;
        case DashboardItems::Purpose::water:
            setObjectName(QStringLiteral("dashboardWater"));
            icon = QStringLiteral("water_drop");
            break;
        case DashboardItems::Purpose::watering:
            setObjectName(QStringLiteral("dashboardWatering"));
            icon = QStringLiteral("grass");
            break;
        }
        // title() reads purpose_, which the initialiser list has already set.
        section_ = new _DashboardSection(title(), icon, grid_);
        column(this, 0)->addWidget(section_);
    }
    bool refresh() override {
        const bool wide = dashboard_->wide();
        const bool water = purpose_ == DashboardItems::Purpose::water;
        // On the wide layout in 1000 px, the water cards get floor(1000 / 320) = 3 columns of
        // (1000 − 16) / 3 = 328 px; the other purposes get floor(1000 / 360) = 2 columns of 496
        // px.
        grid_->setMinTileWidth(water ? (wide ? 320 : 260) : (wide ? 360 : 300));
        // These pointers are used only during this call. Anything that outlives it keeps the
        // module's id and looks the module up again.
        const QList<const ModuleVM*> modules = dashboard_->modulesWith(purpose_);
        QPointer<HomeDashboardV> d(dashboard_);
        const auto favorite = [d](DashboardItemRef ref) {
            if (d) detach(d->_toggleFavorite(std::move(ref)), "dashboard card favourite");
        };
        const auto menu = [d](DashboardItemRef ref) { openMenu(d, ref, std::nullopt); };
        // After a change of some modules' data alone, the cards of the others keep their parts and data.
        const QSet<QString>* changed = dashboard_->changedModules();
        QStringList mids;
        mids.reserve(modules.size());
        for (const ModuleVM* vm : modules) mids.append(vm->mid);
        // parts_ is written by index below, so the ids must match in order and the counts must
        // agree.
        const bool partial = changed && mids == mids_ && parts_.size() == modules.size();
        if (partial) {
            QSet<QString> fresh;
            for (qsizetype i = 0; i < modules.size(); ++i) {
                if (!changed->contains(mids.at(i))) continue;
                // The new part does the same as the old one, as both hold only the id. It is the
                // id in `fresh` that makes the grid update a kept card, which then reads the
                // module's new data.
                parts_[i] = part(*modules.at(i), favorite, menu);
                fresh.insert(mids.at(i));
            }
            grid_->setParts(parts_, &fresh);
            return parts_.isEmpty();
        }
        QList<HomeBodyPart> parts;
        for (const ModuleVM* vm : modules) parts.append(part(*vm, favorite, menu));
        mids_ = mids;
        parts_ = parts;
        grid_->setParts(parts);
        return parts.isEmpty();
    }

protected:
    void retranslate() override { section_->setTitle(title()); }

private:
    using Purpose = DashboardItems::Purpose;
    // The card of a module, built and updated with the module's data as the dashboard holds it then:
    // a part holds the module's id alone, however many modules the section has.
    template <typename Favorite, typename Menu>
    HomeBodyPart part(const ModuleVM& vm, const Favorite& favorite, const Menu& menu) const {
        // Copied into locals so that the functions below hold no pointer to this box, only the
        // dashboard's QPointer and plain values.
        const Purpose purpose = purpose_;
        const QPointer<HomeDashboardV> d(dashboard_);
        const QString mid = vm.mid;
        return {mid,
                [d, mid, purpose, favorite, menu]() -> QWidget* {
                    // Built in the turn the dashboard placed it or later: the module is there unless the
                    // dashboard went or took other inputs, whose own refresh drops this part.
                    const ModuleVM* module = d ? d->moduleOf(mid) : nullptr;
                    // The builder has to return a widget even when the module cannot be found; the
                    // card then gets an empty module that carries only the id.
                    ModuleVM data = module ? *module : ModuleVM{};
                    if (!module) data.mid = mid;
                    if (purpose == Purpose::security) {
                        // The security card's callback takes no argument, so its reference is
                        // fixed here from the id. The water and watering cards pass their own
                        // references to `favorite` and `menu`.
                        const DashboardItemRef ref{QStringLiteral("security"), mid, std::nullopt, std::nullopt};
                        return new _SecurityModuleCard(std::move(data), [favorite, ref] { favorite(ref); });
                    }
                    if (purpose == Purpose::water) return new _WaterModuleCard(std::move(data), favorite, menu);
                    return new _WateringModuleCard(std::move(data), favorite, menu);
                },
                [d, mid](QWidget* w) {
                    // A module that is not found leaves the card with its last data. The cast
                    // relies on every card made above being a _DashboardModuleCard.
                    if (const ModuleVM* module = d ? d->moduleOf(mid) : nullptr) static_cast<_DashboardModuleCard*>(w)->setModule(*module);
                }};
    }
    // Asked for at construction and again on a language change, so the text is translated each
    // time and not stored. Watering leaves the switch for the last return.
    QString title() const {
        switch (purpose_) {
        case Purpose::security: return HomeDashboardV::tr("Security");
        case Purpose::water: return HomeDashboardV::tr("Water level");
        case Purpose::watering: break;
        }
        return HomeDashboardV::tr("Watering");
    }
    Purpose purpose_;
    _ResponsiveGrid* grid_;
    _DashboardSection* section_;
    QStringList mids_;          // the modules of the last refresh
    QList<HomeBodyPart> parts_;  // their cards' parts
};

// ---- all modules ----

class AllModulesBox : public DashboardSectionBox {
public:
    AllModulesBox(HomeDashboardV* d, QWidget* page) : DashboardSectionBox(d, page) {
        setObjectName(QStringLiteral("dashboardAllModules"));
        auto* body = new QWidget;
        auto* layout = column(body, 8);
        toggle_ = new QToolButton;
        toggle_->setObjectName(QStringLiteral("dashboardClassicToggle"));
        toggle_->setCheckable(true);
        toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle_->setAutoRaise(true);
        toggle_->setText(HomeDashboardV::tr("Open classic module list"));
        toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(toggle_);
        // No tile is laid out by this minimum: refresh() sets the home's rule before it first
        // hands over parts.
        list_ = new _ResponsiveGrid(1);
        list_->setObjectName(QStringLiteral("dashboardClassicList"));
        list_->setEstimatedTileHeight(LazyHomeBody::kEstimatedRowHeight);
        list_->hide();
        layout->addWidget(list_);
        hint_ = new _EmptyHintCard(QStringLiteral("developer_board_off"), HomeDashboardV::tr("No modules are visible"),
                                   HomeDashboardV::tr("New or hidden modules can still appear above while pairing."));
        layout->addWidget(hint_);
        // Opening fills the list at once, as a refresh while it is closed gives it no parts.
        // Closing only hides it; the tiles stay as they are until it is opened again.
        QObject::connect(toggle_, &QToolButton::toggled, this, [this](bool open) {
            list_->setVisible(open);
            restyleToggle();
            if (open) refresh();
        });
        restyleToggle();
        QObject::connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { restyleToggle(); });
        section_ = new _DashboardSection(HomeDashboardV::tr("All modules"), QStringLiteral("developer_board"), body);
        column(this, 0)->addWidget(section_);
    }
    bool refresh() override {
        const HomeDashboardInputs& in = inputs();
        const bool any = !in.classicSections.isEmpty();
        toggle_->setVisible(any);
        hint_->setVisible(!any);
        // The toggle keeps its state while there are no sections, so a list that was open shows
        // again when they return.
        list_->setVisible(any && toggle_->isChecked());
        // The classic sections are built only once the list is opened.
        if (any && toggle_->isChecked()) {
            // The rule goes first, so that the parts are laid out by the current widths.
            list_->setWrapOrColumn(in.wideLayout, in.tileWidth);
            list_->setParts(in.classicSections);
        }
        // Never empty: either the toggle or the hint is visible.
        return false;
    }
    QToolButton* toggle() const { return toggle_; }

protected:
    void retranslate() override {
        section_->setTitle(HomeDashboardV::tr("All modules"));
        toggle_->setText(HomeDashboardV::tr("Open classic module list"));
        // The unchecked cast holds because the constructor always makes the hint, as this type.
        static_cast<_EmptyHintCard*>(hint_)->setTexts(HomeDashboardV::tr("No modules are visible"),
                                                       HomeDashboardV::tr("New or hidden modules can still appear above while pairing."));
    }

private:
    const HomeDashboardInputs& inputs() const { return dashboard_->inputs(); }
    // The icon depends on both the open state and the theme's colour, so it is drawn again when
    // either changes.
    void restyleToggle() {
        const QString arrow = toggle_->isChecked() ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down");
        toggle_->setIcon(AppIcons::icon(arrow, AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    }
    QToolButton* toggle_;
    _ResponsiveGrid* list_;
    QWidget* hint_;
    _DashboardSection* section_;
};

}  // namespace detail_dashboard_sections

using namespace detail_dashboard_sections;

// One place for all boxes to catch a language change; those with texts of their own override
// retranslate(). AlertsBox does not, since its alerts widget handles the change itself.
void DashboardSectionBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

DashboardSectionBox* DashboardSections::create(const QString& key, HomeDashboardV* dashboard, QWidget* page) {
    DashboardSectionBox* box = nullptr;
    if (key == QLatin1String("alerts")) box = new AlertsBox(dashboard, page);
    else if (key == QLatin1String("favorites")) box = new TilesBox(dashboard, page, true);
    else if (key == QLatin1String("controls")) box = new TilesBox(dashboard, page, false);
    else if (key == QLatin1String("rooms")) box = new RoomsBox(dashboard, page);
    else if (key == QLatin1String("security")) box = new PurposeBox(dashboard, page, DashboardItems::Purpose::security);
    else if (key == QLatin1String("water")) box = new PurposeBox(dashboard, page, DashboardItems::Purpose::water);
    else if (key == QLatin1String("watering")) box = new PurposeBox(dashboard, page, DashboardItems::Purpose::watering);
    else box = new AllModulesBox(dashboard, page);
    // The box has no data before its first refresh(), so it starts out of sight.
    box->hide();
    return box;
}

// ---- room panel ----

_RoomPanel::_RoomPanel(HomeDashboardV* dashboard, QWidget* parent) : QWidget(parent), dashboard_(dashboard) {
    setObjectName(QStringLiteral("dashboardRoomPanel"));
    auto* layout = column(this, 8);
    auto* header = new QHBoxLayout;
    name_ = new ElidedLabel(QString(), 15, QFont::Bold);
    name_->setObjectName(QStringLiteral("dashboardRoomName"));
    header->addWidget(name_, 1);
    menu_ = new QToolButton;
    menu_->setObjectName(QStringLiteral("dashboardRoomMenu"));
    menu_->setAutoRaise(true);
    const auto paint = [button = menu_] {
        button->setIcon(AppIcons::icon(QStringLiteral("more_horiz"), AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    };
    paint();
    connect(&AppTheme::notifier(), &AppTheme::changed, menu_, paint);
    menu_->setPopupMode(QToolButton::InstantPopup);
    hideMenuIndicator(menu_);
    // Setting a menu on a button does not hand over ownership; the menu goes with the button
    // because it is its child.
    auto* menu = new QMenu(menu_);
    QPointer<HomeDashboardV> d(dashboard);
    // Actions are made without text and marked through their data, by which retranslate() tells
    // them apart.
    QAction* rename = menu->addAction(QString());
    rename->setData(QStringLiteral("rename"));
    // room_ is read when the action is triggered, so the call gets the room as last set, with its
    // current name and items.
    connect(rename, &QAction::triggered, this, [this, d] {
        if (d) detach(d->_renameRoom(room_), "dashboard rename room");
    });
    QAction* remove = menu->addAction(QString());
    remove->setData(QStringLiteral("delete"));
    connect(remove, &QAction::triggered, this, [this, d] {
        if (d) detach(d->_deleteRoom(room_), "dashboard delete room");
    });
    menu_->setMenu(menu);
    header->addWidget(menu_);
    layout->addLayout(header);
    grid_ = new _ResponsiveGrid(180);
    grid_->setObjectName(QStringLiteral("dashboardGrid"));
    layout->addWidget(grid_);
    hint_ = new _EmptyHintCard(QStringLiteral("door_front"), QString(), QString());
    layout->addWidget(hint_);
    // Has to come last: it reaches for the button's menu and the hint, which must exist by then.
    retranslate();
}

void _RoomPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void _RoomPanel::retranslate() {
    menu_->setToolTip(tr("Room options"));
    menu_->setAccessibleName(tr("Room options"));
    // Any action not marked "rename" gets the delete text, so a third action needs its own case
    // here.
    for (QAction* action : menu_->menu()->actions())
        action->setText(action->data().toString() == QLatin1String("rename") ? tr("Rename room") : tr("Delete room"));
    static_cast<_EmptyHintCard*>(hint_)->setTexts(tr("Room is empty"), tr("Add dashboard items to this room from the Add menu."));
}

void _RoomPanel::setRoom(const DashboardRoom& room) {
    // Kept for the menu's actions, which run later.
    room_ = room;
    name_->setText(room.name);
    // The room's id travels with each tile, so that the item menu opened from it knows the room.
    const QList<HomeBodyPart> parts = tileParts(dashboard_, room.items, room.id);
    // Every kept tile is handed its item again, whichever module changed; a tile given equal data
    // does not redraw.
    grid_->setParts(parts);
    grid_->setVisible(!parts.isEmpty());
    // Goes by the resolved parts, not by room.items: a room whose items all resolve to nothing
    // shows the hint too.
    hint_->setVisible(parts.isEmpty());
}
