/*
 * Shows three drop-downs and hands their selections back through the modal frame. In each box the
 * first item stands for no selection, which the code carries as an empty optional. confirm packs
 * the three optionals into four strings, since the frame's result is a QVariant, and
 * showEventsFilterSheet unpacks them after its wait. The two functions share that layout and must
 * be changed together.
 */
#include "views/events/events_filter_sheet.h"

#include "dialogs/modal_frame.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace detail_events_filter_sheet {

// "All" (no selection, an invalid item value) and then the options, each shown by its label.
QComboBox* dropDown(const QString& title, const QStringList& options, const std::function<QString(const QString&)>& label,
                    const std::optional<QString>& current, QVBoxLayout* into, QWidget* parent) {
    into->addWidget(plainLabel(title, 13, QFont::Medium, ColorRole::onSurfaceVariant, false, parent));
    auto* box = new QComboBox(parent);
    box->addItem(EventsFilterSheet::tr("All"), QVariant());
    // The label is only shown; the option itself is stored as item data, so the selection does not
    // depend on the display text.
    for (const QString& option : options) box->addItem(label(option), option);
    // findData gives -1 for a selection that is not among the options, and max turns that into 0,
    // the "All" item.
    if (current) box->setCurrentIndex(std::max(0, box->findData(*current)));
    into->addWidget(box);
    return box;
}

// Validity separates "All" from an option: any stored string counts as a selection, even an empty
// one.
std::optional<QString> chosen(const QComboBox* box) {
    const QVariant data = box->currentData();
    if (!data.isValid()) return std::nullopt;
    return data.toString();
}

}  // namespace detail_events_filter_sheet

EventsFilterSheet::EventsFilterSheet(const QStringList& actors, const QMap<QString, QString>& actorLabels, const QStringList& entities,
                                     const QStringList& actions, EventSheetSelections current, QWidget* parent)
    : DialogCard(24, true, parent) {
    using namespace detail_events_filter_sheet;
    setObjectName(QStringLiteral("events-filter-sheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(plainLabel(tr("Filter"), 18, QFont::DemiBold, std::nullopt, false, this));
    const auto same = [](const QString& option) { return option; };
    // An actor without a label is shown by its key. The map is captured by reference, which holds
    // because dropDown uses the function only during this call.
    user_ = dropDown(tr("User"), actors, [&actorLabels](const QString& key) { return actorLabels.value(key, key); }, current.user,
                     column, this);
    entity_ = dropDown(tr("Entity"), entities, same, current.entity, column, this);
    action_ = dropDown(tr("Action"), actions, same, current.action, column, this);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* clearButton = new AppButton(tr("Clear"), [this] { clear(); }, AppButtonVariant::secondary, {}, true, this);
    clearButton->setObjectName(QStringLiteral("events-filter-clear"));
    auto* confirmButton = new AppButton(tr("Confirm"), [this] { confirm(); }, AppButtonVariant::primary, {}, true, this);
    confirmButton->setObjectName(QStringLiteral("events-filter-confirm"));
    buttons->addWidget(clearButton, 1);
    buttons->addWidget(confirmButton, 1);
    column->addSpacing(8);
    column->addLayout(buttons);
}

EventSheetSelections EventsFilterSheet::selections() const {
    using detail_events_filter_sheet::chosen;
    return {chosen(user_), chosen(entity_), chosen(action_)};
}

// Only the boxes move back to "All"; the caller learns of it when Confirm is pressed.
void EventsFilterSheet::clear() {
    user_->setCurrentIndex(0);
    entity_->setCurrentIndex(0);
    action_->setCurrentIndex(0);
}

// The fourth string holds one bit per selection: 1 for user, 2 for entity, 4 for action. User and
// action set with entity on "All" gives 1 | 0 | 4 = 5. The bits are needed because a missing
// selection travels as an empty string and could not be told from an empty option.
void EventsFilterSheet::confirm() {
    const EventSheetSelections chosen = selections();
    ModalFrame::finishFrom(this, QVariant(QStringList{chosen.user.value_or(QString()), chosen.entity.value_or(QString()),
                                                      chosen.action.value_or(QString()),
                                                      QString::number(int(chosen.user.has_value()) | int(chosen.entity.has_value()) << 1 |
                                                                      int(chosen.action.has_value()) << 2)}));
}

// The lists are taken by value because a coroutine outlives the call that starts it, and
// references to the caller's temporaries could dangle after the wait.
Task<std::optional<EventSheetSelections>> showEventsFilterSheet(QStringList actors, QMap<QString, QString> actorLabels,
                                                                QStringList entities, QStringList actions,
                                                                EventSheetSelections current) {
    auto* sheet = new EventsFilterSheet(actors, actorLabels, entities, actions, std::move(current));
    ModalFrame::Options options;
    options.maxWidth = 560;
    options.placement = ModalFrame::Placement::bottomSheet;
    const std::optional<QVariant> result = co_await ModalFrame::open(sheet, options);
    // No result means the sheet was closed without Confirm. That differs from Confirm with all
    // boxes on "All", which gives a value holding three empty selections.
    if (!result || !result->isValid()) co_return std::nullopt;
    const QStringList parts = result->toStringList();
    // The count is checked before any part is read by index.
    if (parts.size() != 4) co_return std::nullopt;
    const int set = parts[3].toInt();
    EventSheetSelections chosen;
    // A part is used only if its bit is set: 5 fills user and action and leaves entity empty,
    // whatever parts[1] holds.
    if (set & 1) chosen.user = parts[0];
    if (set & 2) chosen.entity = parts[1];
    if (set & 4) chosen.action = parts[2];
    co_return chosen;
}
