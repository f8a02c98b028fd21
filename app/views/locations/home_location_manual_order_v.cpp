/*
 * Shows the modules of one location scope as a list to drag into order, and stores that order
 * together with the manual sort mode. _load fills ordered_ from the preferences, draw builds the
 * rows from it, and _reorder changes it and draws again. Nothing is written until Save, which
 * closes the page on success and otherwise keeps it open with the arrangement as it was. The route
 * helpers carry the scope's id and label to the page.
 */
#include "views/locations/home_location_manual_order_v.h"
#include "platform/page_guard.h"

#include "daos/home_locations_prefs_dao.h"
#include "models/home_location_module_item.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/home/home_location_labels.h"
#include "views/locations/home_locations_shared.h"
#include "views/locations/location_sheet_parts.h"

#include <nlohmann/json.hpp>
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
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_home_location_manual_order_args {
// One key for toRoute and fromRoute, so that the label written by one is found by the other.
constexpr const char* kLabel = "label";
}

RouteArgs HomeLocationManualOrderArgs::toRoute() const {
    return RouteArgs{std::nullopt, scopeId, Json::object({{detail_home_location_manual_order_args::kLabel, label.toStdString()}})};
}

// A missing label, or one that is not a string, gives an empty QString rather than an error.
HomeLocationManualOrderArgs HomeLocationManualOrderArgs::fromRoute(const RouteArgs& args) {
    // The object check comes first because Json::value() throws on anything that is not an object.
    const Json label = args.extra.is_object() ? args.extra.value(detail_home_location_manual_order_args::kLabel, Json()) : Json();
    return HomeLocationManualOrderArgs{args.id, label.is_string() ? QString::fromStdString(label.get<std::string>()) : QString()};
}

HomeLocationManualOrderV::HomeLocationManualOrderV(QString scopeId, QString scopeLabel, QList<ModuleVM> modules, QWidget* parent)
    : QWidget(parent),
      scopeId_(std::move(scopeId)),
      scopeLabel_(std::move(scopeLabel)),
      modules_(std::move(modules)),
      scaffold_(new CScaffold(this)),
      save_(new AppButton(tr("Save"), [this] { _save(); }, AppButtonVariant::text)),
      column_(nullptr),
      list_(new ReorderableColumn(8)) {
    setObjectName(QStringLiteral("HomeLocationManualOrderV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    auto* bar = new CAppBar2(tr("Manual order"));
    save_->setObjectName(QStringLiteral("manualOrderSave"));
    bar->setActions({save_});
    scaffold_->setAppBar(bar);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 12, 0, 0);
    column_->setSpacing(12);
    // The list belongs to the content from the start, as draw() places it in the column only when
    // there are rows; until then it stays hidden so it does not show outside the layout.
    list_->setParent(content);
    list_->hide();
    scaffold_->setBody(locationPageScroll(content, 840, 720, 760));
    list_->onReorder = [this](int from, int to) { _reorder(from, to); };
    // The stored preferences are in memory: the list is there before the first frame.
    _load();
}

// Runs without waiting, and the constructor calls it last because draw() needs the column, the
// list and the Save button.
void HomeLocationManualOrderV::_load() {
    const HomeLocationsPrefs prefs = HomeLocationsPrefsDao::I().get();
    // The scope's modules as its manual order shows them, whatever sort it uses now.
    const HomeLocationsPrefs manual = prefs.withSortMode(scopeId_, HomeLocationSortMode::manual);
    QList<HomeModuleItem> items;
    items.reserve(modules_.size());
    for (const ModuleVM& module : modules_) items.append(homeLocationModuleItem(module));
    ordered_.clear();
    for (const auto& item : filterAndSortHomeLocationModules(items, manual, scopeId_)) ordered_.append(**item.value);
    // Keeps the record as stored, not the copy switched to manual: that one serves only the
    // sorting here, and the mode is changed for good in _runSave.
    preferences_ = prefs;
    // Cleared before draw(), which would otherwise show the progress circle and stop.
    loading_ = false;
    draw();
}

// The mids in the order now on screen, which is what _runSave stores.
QStringList HomeLocationManualOrderV::orderedIds() const {
    QStringList ids;
    for (const ModuleVM& module : ordered_) ids.append(module.mid);
    return ids;
}

// Rebuilds the page for its three states: loading, no modules, or the list. The first two return
// early and leave the list hidden.
void HomeLocationManualOrderV::draw() {
    // The list is spared because the same widget, with its onReorder handler, is filled again
    // below.
    clearLayout(column_, {list_});
    // These entries refer to labels of the previous drawing, so they must go before a language
    // change applies them again.
    texts_.clear();
    list_->clear();
    list_->hide();
    // Worked out on each drawing, so a move made during a write does not enable Save again.
    save_->setEnabled(!loading_ && !saving_);
    if (loading_) {
        column_->addWidget(Utils::circularProgress(), 0, Qt::AlignHCenter);
        column_->addStretch(1);
        return;
    }
    QLabel* heading = plainLabel(QString(), TextStyles::titleLarge, QFont::DemiBold, ColorRole::onSurface);
    heading->setObjectName(QStringLiteral("manualOrderScope"));
    // "All" and "Unassigned" are the app's words; a location's name is the user's.
    texts_.text(heading, [this] {
        return scopeId_ == HomeLocationScope::all || scopeId_ == HomeLocationScope::unassigned ? homeLocationScopeLabel(preferences_, scopeId_) : scopeLabel_;
    });
    alignToStart(heading);
    column_->addWidget(heading);
    if (ordered_.isEmpty()) {
        QLabel* none = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        none->setObjectName(QStringLiteral("manualOrderEmpty"));
        texts_.text(none, [] { return tr("No modules in this location"); });
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 32, 0, 32);
        column_->addWidget(none);
        column_->addStretch(1);
        return;
    }
    const QList<WorkspacePickerEntry> entries = homeLocationEntries(ordered_);
    // _reorder uses the list's positions as indexes into ordered_, so the rows must be added in
    // that same order.
    for (const WorkspacePickerEntry& entry : entries) {
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        QLabel* handle = ReorderableColumn::dragHandle();
        row->addWidget(handle);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* label = plainLabel(entry.label, TextStyles::titleMedium, QFont::Medium, ColorRole::onSurface, false);
        label->setObjectName(QStringLiteral("entryLabel"));
        alignToStart(label);
        texts->addWidget(label);
        const QString details = homeLocationEntryDetails(preferences_, entry, scopeId_);
        if (!details.isEmpty()) {
            QLabel* detail = plainLabel(details, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
            detail->setObjectName(QStringLiteral("entryDetails"));
            // The entry is captured by value, since the text is worked out again on a language
            // change, long after this loop has ended.
            texts_.text(detail, [this, entry] { return homeLocationEntryDetails(preferences_, entry, scopeId_); });
            alignToStart(detail);
            texts->addWidget(detail);
        }
        row->addLayout(texts, 1);
        // A stop of the Tab chain, so Ctrl+Up and Ctrl+Down can move it; a tap does nothing more.
        auto* card = new AppCard(inner, {.onTap = [] {}}, {12, 12, 12, 12});
        card->setObjectName(entry.mid);
        list_->addItem(card, handle);
    }
    column_->addWidget(list_);
    list_->show();
    column_->addStretch(1);
}

// Moves one module within ordered_ and redraws; the stored order is untouched until Save.
void HomeLocationManualOrderV::_reorder(int oldIndex, int newIndex) {
    // Also turns away an empty list, for which the upper limit of the clamp below would be -1.
    if (oldIndex < 0 || oldIndex >= ordered_.size()) return;
    // QList::move needs a valid target, so the place is held within the list: with four modules, a
    // result of 4 becomes 3.
    const int to = std::clamp(ReorderableColumn::placeAfterMove(oldIndex, newIndex), 0, int(ordered_.size()) - 1);
    ordered_.move(oldIndex, to);
    draw();
}

void HomeLocationManualOrderV::_save() {
    // Keeps a second write from starting while one is running.
    if (loading_ || saving_) return;
    detach(_runSave(), "HomeLocationManualOrderV::save");
}

Task<> HomeLocationManualOrderV::_runSave() {
    const PageGuard self(this);
    // Set before the first wait, so that _save and draw() see the write at once.
    saving_ = true;
    save_->setEnabled(false);
    const QString scope = scopeId_;
    const QStringList ids = orderedIds();
    // Made on the record as stored at the write, so what changed meanwhile survives.
    HomeLocationsPrefsDao::Change ordered = [scope, ids](const HomeLocationsPrefs& stored) {
        // Order and sort mode go into one change, so the scope is not left with a new order that
        // its sort mode ignores.
        return stored.withManualOrder(scope, ids).withSortMode(scope, HomeLocationSortMode::manual);
    };
    const HomeLocationsSaved saved = co_await saveHomeLocations(self->preferences_, std::move(ordered));
    // The page may have been closed during the write; its members must not be touched then.
    if (!self) co_return;
    self->saving_ = false;
    if (saved.saved) {
        Navigator::closePage(self.get());
        co_return;
    }
    // After a failed write the page takes the returned preferences but leaves ordered_ alone, so
    // the user's arrangement stays on screen and Save, enabled again by draw(), can retry it.
    self->preferences_ = saved.prefs;
    self->draw();
}

void HomeLocationManualOrderV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The title and the button are not in texts_, so they are translated by hand.
        scaffold_->appBar()->setTitle(tr("Manual order"));
        save_->setText(tr("Save"));
        // The rows stay, so a focused row and a press are kept.
        texts_.apply();
    }
    QWidget::changeEvent(event);
}
