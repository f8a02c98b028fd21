/*
 * Draws the locations as cards and turns user actions into functions from one preferences record
 * to the next. Actions that need an answer first run as detached coroutines, which stop when the
 * page has gone or no answer came. The function then goes to _save, which applies it to
 * preferences_, redraws, and passes it with the earlier copy to _store; what comes back from
 * storing replaces preferences_. Such a function therefore runs on records that may differ, and
 * has to find its location by id, not by a place on the screen.
 */
#include "views/locations/home_locations_v.h"
#include "platform/page_guard.h"

#include "dialogs/app_dialog.h"
#include "services/home_module_list_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/locations/home_locations_shared.h"
#include "views/locations/location_modules_sheet.h"
#include "views/locations/location_sheet_parts.h"
#include "views/locations/reorderable_column.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_home_locations_v {

// The locations in their order with `moved` placed after the location that precedes it in `shown`
// (the screen's order after the drag); locations the screen did not know keep their places.
QList<HomeLocation> reordered(const QList<HomeLocation>& stored, const QStringList& shown, const QString& moved) {
    QList<HomeLocation> result = stored;
    // Captures the list by reference, so the places it gives stay right after the moved location
    // has been taken out.
    const auto at = [&result](const QString& id) -> qsizetype {
        for (qsizetype i = 0; i < result.size(); ++i)
            if (result[i].id() == id) return i;
        return -1;
    };
    const qsizetype from = at(moved);
    // The moved location is no longer stored, so there is nothing to place and the stored order
    // stands.
    if (from < 0) return stored;
    const HomeLocation location = result.takeAt(from);
    qsizetype to = 0;
    // Walks back from the moved location to the nearest predecessor that is still stored. With A,
    // X, B, C stored and B, A, C shown after moving A, taking A out leaves X, B, C; B is at 1, so
    // A goes in at 2, giving X, B, A, C. Without such a predecessor it goes first.
    for (qsizetype i = shown.indexOf(moved) - 1; i >= 0; --i) {
        if (const qsizetype before = at(shown[i]); before >= 0) {
            to = before + 1;
            break;
        }
    }
    result.insert(to, location);
    return result;
}

}  // namespace detail_home_locations_v

HomeLocationsV::HomeLocationsV(QWidget* parent)
    : QWidget(parent), scaffold_(new CScaffold(this)), column_(nullptr), list_(new ReorderableColumn(10)), add_(nullptr) {
    setObjectName(QStringLiteral("HomeLocationsV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("Locations")));
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 12, 0, 0);
    column_->setSpacing(12);
    // The list belongs to the page from the start but joins the column in draw, once there are
    // locations to show.
    list_->setParent(content);
    list_->hide();
    scaffold_->setBody(locationPageScroll(content, 840, 900, 960));
    add_ = new AppButton(tr("Add location"), [this] { _addLocation(); }, AppButtonVariant::primary, QStringLiteral("add"));
    add_->setObjectName(QStringLiteral("addLocation"));
    scaffold_->setFloatingActionButton(add_);
    list_->onReorder = [this](int from, int to) { _reorderLocations(from, to); };
    // Drawn before loading starts, so the progress indicator is there while the modules are
    // fetched. This needs column_ and add_ to be set already.
    draw();
    detach(_load(), "HomeLocationsV::load");
}

Task<> HomeLocationsV::_load() {
    // The page can be destroyed while the coroutine waits. The guard then tests false, so after
    // each wait it is checked before any member is touched, and members are reached through it.
    const PageGuard self(this);
    const HomeLocationsPrefs prefs = HomeLocationsPrefsDao::I().get();
    QList<ModuleVM> modules = co_await HomeModuleListService::calcModuleVms();
    if (!self) co_return;
    self->preferences_ = prefs;
    self->modules_ = std::move(modules);
    // Until this point draw shows no cards and keeps the add button disabled, so the page offers
    // no edit that the assignment of preferences_ above could overwrite.
    self->loading_ = false;
    self->draw();
}

void HomeLocationsV::draw() {
    // The list is spared because it is reused by later draws; its cards are cleared separately
    // below. The text setters go as well, since they refer to labels and buttons of the previous
    // draw.
    clearLayout(column_, {list_});
    texts_.clear();
    list_->clear();
    list_->hide();
    add_->setEnabled(!loading_);
    if (loading_) {
        column_->addWidget(Utils::circularProgress(), 0, Qt::AlignHCenter);
        column_->addStretch(1);
        return;
    }
    if (!preferences_.hasLocations()) {
        const ColorScheme& s = AppTheme::current();
        auto* inner = new QWidget;
        auto* box = new QVBoxLayout(inner);
        box->setSpacing(10);
        auto* icon = new QLabel;
        icon->setPixmap(AppIcons::pixmap(QStringLiteral("location_on"), s[ColorRole::primary], 40, devicePixelRatioF()));
        box->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* title = plainLabel({}, TextStyles::titleMedium + 1, QFont::DemiBold, ColorRole::onSurface);
        title->setAlignment(Qt::AlignCenter);
        box->addWidget(title);
        QLabel* text = plainLabel({}, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        text->setAlignment(Qt::AlignCenter);
        box->addWidget(text);
        auto* create = new AppButton({}, [this] { _addLocation(); }, AppButtonVariant::primary, QStringLiteral("add"));
        create->setObjectName(QStringLiteral("createLocation"));
        box->addWidget(create, 0, Qt::AlignHCenter);
        // These widgets are made without text and get it through texts_, so a language switch can
        // set it again without a redraw.
        texts_.text(title, [] { return tr("No locations yet"); });
        texts_.text(text, [] { return tr("Group modules by home, workplace, customer, or any location. This is optional and works offline."); });
        texts_.text(create, [] { return tr("Create location"); });
        auto* card = new AppCard(inner, {}, {24, 24, 24, 24});
        card->setObjectName(QStringLiteral("locationsEmpty"));
        column_->addWidget(card);
        column_->addStretch(1);
        return;
    }
    // Cards are added in the order of orderedLocations, so a card's index in the list is also its
    // index there. _reorderLocations depends on this match.
    for (const HomeLocation& location : preferences_.orderedLocations()) {
        QWidget* card = locationCard(location);
        list_->addItem(card, card->findChild<QWidget*>(QStringLiteral("dragHandle")));
    }
    column_->addWidget(list_);
    list_->show();
    column_->addSpacing(96);  // the floating button never covers the last card
    column_->addStretch(1);
}

QWidget* HomeLocationsV::locationCard(const HomeLocation& location) {
    const ColorScheme& s = AppTheme::current();
    // Copied, because the handlers below outlive the reference to the location being drawn.
    const QString id = location.id();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QLabel* handle = ReorderableColumn::dragHandle();
    row->addWidget(handle);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = plainLabel(location.name(), TextStyles::titleMedium, QFont::DemiBold, ColorRole::onSurface, false);
    name->setObjectName(QStringLiteral("locationName"));
    alignToStart(name);
    QLabel* countLabel = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    countLabel->setObjectName(QStringLiteral("locationCount"));
    alignToStart(countLabel);
    texts->addWidget(name);
    texts->addWidget(countLabel);
    row->addLayout(texts, 1);
    auto* menu = new QToolButton;
    menu->setObjectName(QStringLiteral("locationMenu"));
    menu->setAutoRaise(true);
    menu->setIcon(AppIcons::icon(QStringLiteral("more_vert"), s[ColorRole::onSurfaceVariant]));
    menu->setFixedSize(40, 40);
    // The count is taken inside the setter, so a language switch works it out again and picks the
    // form anew: 0 gives "No modules", 1 gives "1 module", 5 goes through the plural form.
    texts_.text(countLabel, [this, id] {
        const int count = _assignedCount(id);
        return count == 0 ? tr("No modules") : count == 1 ? tr("1 module") : tr("%n modules", nullptr, count);
    });
    texts_.with(menu, [](QToolButton* button) { button->setToolTip(tr("More")); });
    connect(menu, &QToolButton::clicked, this, [this, id, menu] {
        // The menu opens at the button's lower left corner, given in the coordinates of its
        // window.
        detach(_openMenu(id, menu->mapTo(menu->window(), menu->rect().bottomLeft())), "HomeLocationsV::menu");
    });
    row->addWidget(menu);
    auto* card = new AppCard(inner, {.onTap = [this, id] { _assignModulesToLocation(id); }}, {12, 12, 8, 12});
    card->setObjectName(id);
    return card;
}

// The id is taken by value because it is used after the wait, when a reference to the caller's
// string might no longer hold.
Task<> HomeLocationsV::_openMenu(QString id, QPoint at) {
    const PageGuard self(this);
    const ColorScheme& s = AppTheme::current();
    QList<MenuEntry> entries;
    entries.append(MenuEntry{tr("Assign modules"), QStringLiteral("assign"), AppIcons::icon(QStringLiteral("devices"), s[ColorRole::onSurface])});
    entries.append(MenuEntry{tr("Rename location"), QStringLiteral("rename"), AppIcons::icon(QStringLiteral("edit"), s[ColorRole::onSurface])});
    entries.append(MenuEntry{tr("Delete"), QStringLiteral("delete"), AppIcons::icon(QStringLiteral("delete"), s[ColorRole::error])});
    const std::optional<QVariant> chosen = co_await Utils::show_menu(std::move(entries), at);
    if (!self || !chosen) co_return;
    const QString value = chosen->toString();
    // Compared with the entries' fixed keys, not their translated labels, so the choice works in
    // any language.
    if (value == QLatin1String("assign")) self->_assignModulesToLocation(id);
    else if (value == QLatin1String("rename")) self->_renameLocation(id);
    else if (value == QLatin1String("delete")) self->_deleteLocation(id);
}

int HomeLocationsV::_assignedCount(const QString& id) const {
    int count = 0;
    // Counts over the modules loaded for this screen; an assignment of a module outside that list
    // does not add to the number.
    for (const ModuleVM& module : modules_)
        if (preferences_.locationIdsForModule(module.mid).contains(id)) ++count;
    return count;
}

void HomeLocationsV::_save(HomeLocationsPrefsDao::Change change) {
    // Kept from before the edit, since without a stored record the change is applied to this copy
    // again. Passing the edited copy would apply it twice.
    const HomeLocationsPrefs before = preferences_;
    preferences_ = change(preferences_).normalized();
    draw();
    detach(_store(before, std::move(change)), "HomeLocationsV::save");
}

Task<> HomeLocationsV::_store(HomeLocationsPrefs before, HomeLocationsPrefsDao::Change change) {
    const PageGuard self(this);
    const HomeLocationsSaved saved = co_await saveHomeLocations(std::move(before), std::move(change));
    if (!self) co_return;
    // Taken over whether or not the write succeeded: after a failure this is the stored record, so
    // the redraw takes the edit off the screen again.
    self->preferences_ = saved.prefs;
    self->draw();
}

void HomeLocationsV::_addLocation() { detach(_runAdd(), "HomeLocationsV::add"); }

Task<> HomeLocationsV::_runAdd() {
    const PageGuard self(this);
    const std::optional<QString> name = co_await promptHomeLocationName();
    if (!self || !name) co_return;
    // Fixed once outside the function, so the location shown at once and the one stored carry the
    // same id and times.
    const qint64 now = HomeLocationsPrefs::nowMs();
    self->_save([name = *name, now](const HomeLocationsPrefs& stored) {
        return stored.upsertLocation(newHomeLocation(stored, name, now), now);
    });
}

void HomeLocationsV::_renameLocation(QString id) { detach(_runRename(std::move(id)), "HomeLocationsV::rename"); }

Task<> HomeLocationsV::_runRename(QString id) {
    const PageGuard self(this);
    QString current;
    for (const HomeLocation& location : preferences_.locations)
        if (location.id() == id) current = location.name();
    // The current name is passed even when it is empty, so the dialog has an initial value and
    // keeps its "Rename location" title.
    const std::optional<QString> name = co_await promptHomeLocationName(current);
    if (!self || !name) co_return;
    self->_save([id, name = *name](const HomeLocationsPrefs& stored) {
        for (const HomeLocation& location : stored.locations)
            if (location.id() == id) return stored.upsertLocation(location.copyWith({.name = name}));
        return stored;  // deleted meanwhile: nothing to rename
    });
}

void HomeLocationsV::_deleteLocation(QString id) { detach(_runDelete(std::move(id)), "HomeLocationsV::delete"); }

Task<> HomeLocationsV::_runDelete(QString id) {
    const PageGuard self(this);
    QString name;
    for (const HomeLocation& location : preferences_.locations)
        if (location.id() == id) name = location.name();
    const std::optional<bool> yes = co_await AppDialog::confirm(
        self.get(), tr("Delete location?"), tr("This removes \"%1\" from your locations. Modules are not deleted.").arg(name), tr("Delete"));
    // Holds for a dismissed dialog too: an empty optional is not equal to true, so deletion needs
    // an explicit yes.
    if (!self || yes != true) co_return;
    self->_save([id](const HomeLocationsPrefs& stored) { return stored.deleteLocation(id); });
}

void HomeLocationsV::_reorderLocations(int oldIndex, int newIndex) {
    QList<HomeLocation> ordered = preferences_.orderedLocations();
    if (oldIndex < 0 || oldIndex >= ordered.size()) return;
    // The list reports a drop position, which placeAfterMove converts to an index after the move.
    // The clamp keeps it valid for QList::move; with three locations the result is 0 to 2.
    const int to = std::clamp(ReorderableColumn::placeAfterMove(oldIndex, newIndex), 0, int(ordered.size()) - 1);
    const QString moved = ordered[oldIndex].id();
    ordered.move(oldIndex, to);
    QStringList shown;
    for (const HomeLocation& location : ordered) shown.append(location.id());
    // Carries ids instead of indexes, because the stored record may hold locations in other places
    // than the screen did.
    _save([shown, moved](const HomeLocationsPrefs& stored) {
        const QList<HomeLocation> order = detail_home_locations_v::reordered(stored.orderedLocations(), shown, moved);
        QList<HomeLocation> renumbered;
        // Orders are numbered again from 0 without gaps, so B, A, C get 0, 1, 2 whatever numbers
        // they had before.
        for (qsizetype i = 0; i < order.size(); ++i) renumbered.append(order[i].copyWith({.order = i}));
        return stored.copyWith({.locations = renumbered, .updatedAtMs = HomeLocationsPrefs::nowMs()});
    });
}

void HomeLocationsV::_assignModulesToLocation(QString id) { detach(_runAssign(std::move(id)), "HomeLocationsV::assign"); }

Task<> HomeLocationsV::_runAssign(QString id) {
    const PageGuard self(this);
    // Holds a copy, and the sheet is not opened when the id is not among the screen's locations.
    std::optional<HomeLocation> location;
    for (const HomeLocation& l : preferences_.locations)
        if (l.id() == id) location = l;
    if (!location) co_return;
    QSet<QString> selection;
    QStringList mids;
    for (const ModuleVM& module : modules_) {
        mids.append(module.mid);
        // The sheet looks its boxes up by normalized id, so the selection has to be made of
        // normalized ids as well.
        if (preferences_.locationIdsForModule(module.mid).contains(id)) selection.insert(HomeLocationsPrefs::normalizeMid(module.mid));
    }
    const std::optional<QSet<QString>> chosen =
        co_await showLocationModulesSheet(self->preferences_, *location, homeLocationEntries(self->modules_), selection);
    // No answer stops here, but an empty set goes on: it means that each box was cleared, and
    // takes the location from the modules listed.
    if (!self || !chosen) co_return;
    // Every module of the screen, also those the search hid, takes the sheet's answer.
    self->_save([id, mids, chosen = *chosen](const HomeLocationsPrefs& stored) {
        HomeLocationsPrefs next = stored;
        for (const QString& mid : mids) {
            // Read from `next`, which already holds the earlier rounds. Only this location's id is
            // added or removed: a module in A and B that is unticked for B keeps A, and one
            // already in B is not given it twice.
            QStringList ids = next.locationIdsForModule(mid);
            if (!chosen.contains(HomeLocationsPrefs::normalizeMid(mid))) ids.removeAll(id);
            else if (!ids.contains(id)) ids.append(id);
            next = next.setModuleLocationIds(mid, ids);
        }
        return next;
    });
}

// Sets the texts in place instead of redrawing, so the cards stay as they are. Location names are
// the user's own words and are left alone.
void HomeLocationsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        scaffold_->appBar()->setTitle(tr("Locations"));
        add_->setText(tr("Add location"));
        texts_.apply();
    }
    QWidget::changeEvent(event);
}
