/*
 * Lets the user tick the locations one module belongs to and stores the choice. show() builds the
 * sheet from the current preferences and waits for it to close. Rows are drawn from prefs_, while
 * ticks change chosen_, which reaches the store only through Save. A new location is written
 * straight away, so Cancel drops the ticks but leaves that location in place. Both writes pass
 * saveHomeLocations a change to apply to the stored record, then take over the preferences it
 * returns.
 */
#include "views/locations/home_location_assignment.h"
#include "platform/page_guard.h"

#include "daos/home_locations_prefs_dao.h"
#include "platform/registry.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/locations/home_locations_shared.h"
#include "wids/app_button.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// rowsLayout_ is built on rows_, so rows_ has to stay declared before it in the class.
_HomeLocationAssignmentSheet::_HomeLocationAssignmentSheet(ModuleVM module, HomeLocationsPrefs prefs, QWidget* parent)
    : LocationSheetCard(parent), module_(std::move(module)), prefs_(std::move(prefs)), rows_(new QWidget), rowsLayout_(new QVBoxLayout(rows_)) {
    setObjectName(QStringLiteral("locationAssignmentSheet"));
    for (const QString& id : prefs_.locationIdsForModule(module_.mid)) chosen_.insert(id);
    // The shared helper takes a list, so the one module is wrapped in one; if it gives no entry,
    // the header shows the module's mid instead.
    const QList<WorkspacePickerEntry> entries = homeLocationEntries({module_});
    column()->addWidget(locationSheetHeader(tr("Assign locations"), entries.isEmpty() ? module_.mid : entries.first().label));
    column()->addWidget(locationSheetDivider());
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    column()->addWidget(new FittingScrollArea(rows_), 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new AppButton(tr("Add location"), [this] { detach(_add(), "HomeLocationAssignment::add"); }, AppButtonVariant::text,
                              QStringLiteral("add"));
    add->setObjectName(QStringLiteral("sheetAddLocation"));
    buttons->addWidget(add);
    buttons->addStretch(1);
    // Finishes with an empty result, where a stored choice finishes with true.
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    auto* save = new AppButton(tr("Save"), [this] { detach(_saveAndClose(), "HomeLocationAssignment::save"); });
    save->setObjectName(QStringLiteral("sheetSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column()->addLayout(buttons);
    drawRows();
}

// Rebuilds the rows from prefs_ and chosen_, so both must be up to date before the call; ticks
// survive a redraw because they live in chosen_, not in the boxes.
void _HomeLocationAssignmentSheet::drawRows() {
    clearLayout(rowsLayout_);
    const ColorScheme& s = AppTheme::current();
    if (!prefs_.hasLocations()) {
        QLabel* none = plainLabel(tr("No locations yet"), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        none->setObjectName(QStringLiteral("assignmentEmpty"));
        none->setAlignment(Qt::AlignCenter);
        rowsLayout_->addSpacing(16);
        rowsLayout_->addWidget(none);
        auto* create = new AppButton(tr("Create location"), [this] { detach(_add(), "HomeLocationAssignment::add"); },
                                     AppButtonVariant::primary, QStringLiteral("add"));
        create->setObjectName(QStringLiteral("assignmentCreate"));
        rowsLayout_->addWidget(create, 0, Qt::AlignHCenter);
        rowsLayout_->addSpacing(16);
    }
    for (const HomeLocation& location : prefs_.orderedLocations()) {
        // A copy, because the toggle handler outlives the loop's reference to the location.
        const QString id = location.id();
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("assignment-") + id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 4, 4);
        line->setSpacing(12);
        auto* box = new QCheckBox;
        // Set before the handler is connected, so drawing a ticked row does not run it.
        box->setChecked(chosen_.contains(id));
        box->setAccessibleName(location.name());
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
            if (on)
                chosen_.insert(id);
            else
                chosen_.remove(id);
        });
        line->addWidget(box);
        QLabel* name = plainLabel(location.name(), TextStyles::bodyMedium + 1, QFont::Normal, ColorRole::onSurface, false);
        alignToStart(name);
        line->addWidget(name, 1);
        auto* icon = new QLabel;
        icon->setPixmap(AppIcons::pixmap(QStringLiteral("location_on"), s[ColorRole::onSurfaceVariant], 20, devicePixelRatioF()));
        line->addWidget(icon);
        rowsLayout_->addWidget(row);
    }
    rowsLayout_->addStretch(1);
    rows_->adjustSize();
    updateGeometry();
}

Task<> _HomeLocationAssignmentSheet::_add() {
    const PageGuard self(this);
    const std::optional<QString> name = co_await promptHomeLocationName();
    // Checked after the wait: the sheet may have gone while the prompt was open, and no name means
    // nothing to add.
    if (!self || !name) co_return;
    const qint64 now = HomeLocationsPrefs::nowMs();
    const HomeLocation location = newHomeLocation(self->prefs_, *name, now);
    // Ticked before the redraw, so the new row appears checked. If the location was not stored,
    // its id matches no row and _saveAndClose filters it out.
    self->chosen_.insert(location.id());
    HomeLocationsPrefsDao::Change added = [location, now](const HomeLocationsPrefs& stored) {
        // Last among the locations as stored now.
        return stored.upsertLocation(location.copyWith({.order = stored.locations.size()}), now);
    };
    const HomeLocationsSaved saved = co_await saveHomeLocations(self->prefs_, std::move(added));
    if (!self) co_return;
    self->prefs_ = saved.prefs;
    self->drawRows();
}

Task<> _HomeLocationAssignmentSheet::_saveAndClose() {
    // A second click on Save while the first write is running does nothing.
    if (busy_) co_return;
    busy_ = true;
    const PageGuard self(this);
    const QString mid = module_.mid;
    // The write works on copies of the mid and the ticks, so it needs nothing from the sheet once
    // started.
    const QSet<QString> chosen = chosen_;
    HomeLocationsPrefsDao::Change assigned = [mid, chosen](const HomeLocationsPrefs& stored) {
        // A QSet has no order, so the ids follow the stored locations: with A, B, C stored and C
        // and A ticked, the list is A, C. A ticked location that is no longer stored drops out.
        QStringList ids;  // in the order of the locations
        for (const HomeLocation& location : stored.orderedLocations())
            if (chosen.contains(location.id())) ids.append(location.id());
        return stored.setModuleLocationIds(mid, ids);
    };
    const HomeLocationsSaved saved = co_await saveHomeLocations(self->prefs_, std::move(assigned));
    if (!self) co_return;
    // Released on failure too, so that Save can be tried again.
    self->busy_ = false;
    self->prefs_ = saved.prefs;
    if (saved.saved) {
        ModalFrame::finishFrom(self.get(), true);
    } else {
        // Shown as stored: the choice that was not kept goes.
        self->chosen_.clear();
        for (const QString& id : self->prefs_.locationIdsForModule(mid)) self->chosen_.insert(id);
        self->drawRows();
    }
}

Task<> HomeLocationAssignment::show(QWidget* context, ModuleVM module) {
    Q_UNUSED(context);  // the sheet opens over the root navigator's window
    // Without a registered DAO the sheet starts from default preferences.
    const HomeLocationsPrefs prefs = Registry::isRegistered<HomeLocationsPrefsDao>() ? HomeLocationsPrefsDao::I().get() : HomeLocationsPrefs();
    auto* sheet = new _HomeLocationAssignmentSheet(std::move(module), prefs);
    co_await ModalFrame::open(sheet, locationSheetOptions());
}
