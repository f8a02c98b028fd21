/*
 * Builds the picker entries and their detail lines from modules and preferences, asks for a
 * location name, and stores edits. A name goes from the dialog's field through _submit to the
 * modal frame's result, which promptHomeLocationName turns into a trimmed name or none. An edit
 * arrives as a function on the preferences, so saveHomeLocations can have it applied to the stored
 * record or, when update gives no record, to the caller's copy.
 */
#include "views/locations/home_locations_shared.h"

#include "dialogs/modal_frame.h"
#include "platform/clock.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/refresh_notifier.h"
#include "views/home/home_location_labels.h"
#include "views/workspace/workspace_features.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

QList<WorkspacePickerEntry> homeLocationEntries(const QList<ModuleVM>& modules) {
    QList<WorkspaceModuleRecord> records;
    records.reserve(modules.size());
    for (const ModuleVM& module : modules) {
        records.append({module.mid, module.name, homeLocationModuleItem(module).reachable,
                        workspaceTypeLabel(module.mid, module.part_number, module.type.code())});
    }
    return workspaceLabelled(records);
}

QString homeLocationEntryDetails(const HomeLocationsPrefs& prefs, const WorkspacePickerEntry& entry, const QString& excludedScope) {
    QStringList parts;
    // With the type "Relay", the label "Relay 2" already names it and the type is left out, while
    // the label "Kitchen" gets "Relay" as its first part.
    if (!entry.label.startsWith(entry.typeLabel)) parts.append(entry.typeLabel);
    QStringList names;
    for (const QString& id : prefs.locationIdsForModule(entry.mid)) {
        if (id != excludedScope) names.append(homeLocationScopeLabel(prefs, id));
    }
    parts.append(names.join(QStringLiteral(", ")));
    // A module with no other location leaves an empty string from the join; removing it keeps a
    // lone type label from ending in a separator.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

_LocationNameDialog::_LocationNameDialog(std::optional<QString> initialValue, QWidget* parent)
    : DialogCard(20, false, parent), field_(new QLineEdit(initialValue.value_or(QString()))) {
    setObjectName(QStringLiteral("locationNameDialog"));
    boundTextField(field_, TextBounds::name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(0);
    QLabel* title = dialogTitleLabel(initialValue ? tr("Rename location") : tr("Create location"), TextStyles::titleLarge);
    alignToStart(title);
    column->addWidget(title);
    column->addSpacing(16);
    QLabel* label = plainLabel(tr("Location name"), TextStyles::bodySmall, QFont::Medium, ColorRole::onSurfaceVariant);
    alignToStart(label);
    column->addWidget(label);
    column->addSpacing(4);
    field_->setObjectName(QStringLiteral("locationNameField"));
    field_->setMinimumHeight(40);
    if (initialValue) field_->selectAll();
    connect(field_, &QLineEdit::returnPressed, this, &_LocationNameDialog::_submit);
    column->addWidget(field_);
    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("locationNameCancel"));
    auto* save = new AppButton(tr("Save"), [this] { _submit(); });
    save->setObjectName(QStringLiteral("locationNameSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    setFocusProxy(field_);
}

void _LocationNameDialog::_submit() {
    const QString name = field_->text().trimmed();
    if (name.isEmpty()) return;  // a blank name is refused; the dialog stays open
    ModalFrame::finishFrom(this, name);
}

void _LocationNameDialog::showEvent(QShowEvent* event) {
    DialogCard::showEvent(event);
    // Queued, so the focus is set after the show event has been handled. The field is also the
    // context object, so the call is dropped if the field is destroyed first.
    QMetaObject::invokeMethod(field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

Task<std::optional<QString>> promptHomeLocationName(std::optional<QString> initialValue) {
    ModalFrame::Options frame;
    frame.maxWidth = 420;
    const std::optional<QVariant> name = co_await ModalFrame::open(new _LocationNameDialog(std::move(initialValue)), frame);
    if (!name) co_return std::nullopt;
    const QString trimmed = name->toString().trimmed();
    // A result without text also counts as no name, so callers never receive a blank one.
    if (trimmed.isEmpty()) co_return std::nullopt;
    co_return trimmed;
}

// The id depends on nowMs alone, so a change that runs twice with the same captured time makes the
// same location. With three locations stored, the new one gets order 3.
HomeLocation newHomeLocation(const HomeLocationsPrefs& prefs, const QString& name, qint64 nowMs) {
    return HomeLocation(QStringLiteral("loc-") + QString::number(nowMs), name, prefs.locations.size(), nowMs, nowMs);
}

Task<HomeLocationsSaved> saveHomeLocations(HomeLocationsPrefs shown, HomeLocationsPrefsDao::Change change) {
    HomeLocationsPrefsDao& dao = HomeLocationsPrefsDao::I();
    std::exception_ptr failure;
    try {
        // The change is passed on without being moved from, because the next step may still need
        // it. The refresh signal comes after the wait, so a failed write does not fire it.
        const std::optional<HomeLocationsPrefs> stored = co_await dao.update(change);
        RefreshNotifier::notify();
        co_return HomeLocationsSaved{stored ? *stored : change(shown).normalized(), true};
    } catch (...) {
        failure = std::current_exception();
    }
    LogA::e(QStringLiteral("Saving locations failed: ") + describeError(failure).text);
    AppNotice::error(QCoreApplication::translate("HomeLocations", "Error saving changes"));
    // Read again after the failure instead of returning `shown`, which may differ from what is
    // stored.
    co_return HomeLocationsSaved{dao.get(), false};
}
