/*
 * Draws a module's controllers as a column of cards and keeps them in step with module_. A refresh
 * signal, or the callback of the list read, ends in follow(), which compares rowsKey() with
 * drawnKey_ and either refills the existing cards or rebuilds the column. Card i in cards_ stands
 * for entry i of module_.acs. Toggle and delete send a command through Handlers and leave module_
 * alone, so the page changes only when the list is followed again.
 */
#include "acs/acs_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "acs/acs_routes.h"
#include "dialogs/d_confirmation.h"
#include "platform/json.h"
#include "platform/navigator.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/module_list_read.h"
#include "views/route_args.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/w_toggle.h"
#include "wids/page_frame.h"
#include "wids/shown_texts.h"
#include "wids/wrap_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_acs_v {

// A small fact of a card: a pill of text.
QLabel* fact(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("ac-fact"));
    label->setTextFormat(Qt::PlainText);
    const ColorScheme& scheme = AppTheme::current();
    label->setStyleSheet(QStringLiteral("QLabel#ac-fact { background: %1; color: %2; border-radius: 10px; padding: 3px 10px; font-size: %3px; }")
                             .arg(scheme[ColorRole::surfaceContainerHigh].name(), scheme[ColorRole::onSurfaceVariant].name())
                             .arg(TextStyles::bodySmall));
    return label;
}

}  // namespace detail_acs_v

using namespace detail_acs_v;

ACsV::ACsV(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)) {
    followHomeModule(module_);
    QToolButton* action = PageFrame::iconAction(this, QStringLiteral("add"), QStringLiteral("ac-add"), tr("Add"), [this] { onAdd(); });
    const PageFrame::Built frame = PageFrame::build(this, QString(), {action}, QMargins(12, 12, 12, 12), 10);
    scaffold_ = frame.scaffold;
    add_ = action;
    column_ = frame.column;
    scaffold_->appBar()->setTitle(tr("Advanced controllers"));

    refresh_ = RefreshNotifier::listen([this](PageToRefresh) { onRefresh(); }, this);
    // read_ has to exist before rebuild() runs: rebuild() asks listState(), which dereferences
    // read_ as long as module_.acs has no value.
    read_ = new ModuleListRead(
        this, ModuleListKind::controllers,
        [this] {
            followHomeModule(module_);
            return module_.acs.has_value();
        },
        [this] { follow(); });
    rebuild();
    if (!module_.acs) readList();
}

// A list that is present, even an empty one, wins over a failed read. Without one, a retry in
// progress counts as loading although the last read failed: failed() and reading() both true give
// loading.
ACsV::ListState ACsV::listState() const {
    if (module_.acs) return ListState::shown;
    return read_->failed() && !read_->reading() ? ListState::unread : ListState::loading;
}

void ACsV::readList() { read_->start(module_); }

void ACsV::onRefresh() {
    followHomeModule(module_);
    QStringList texts;
    for (const AutomaticControlM& controller : module_.acs.value_or(QList<AutomaticControlM>())) texts.append(controller.toString());
    LogA::i(QStringLiteral("module acs=[") + texts.join(QStringLiteral(", ")) + QLatin1Char(']'));
    follow();
}

namespace detail_acs_v {

// The line under the name: the watched sensor's name and kind; empty when there is none.
QString sensorLine(const std::optional<SensorValueVM>& watched) {
    // A name "Hall" and a kind "Heat" give "Hall · Heat"; when either is missing or empty, the
    // other stands alone without the dot.
    if (!watched) return {};
    QStringList parts;
    if (watched->name && !watched->name->isEmpty()) parts.append(*watched->name);
    if (watched->type) {
        const QString kind = watched->type->toStringFa();
        if (!kind.isEmpty()) parts.append(kind);
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace detail_acs_v

// Gives a copy, so the caller's value survives a later change of module_. An unread list counts as
// empty, and an index outside the list gives nullopt.
std::optional<AutomaticControlM> ACsV::controllerAt(qsizetype index) const {
    const QList<AutomaticControlM> list = module_.acs.value_or(QList<AutomaticControlM>());
    if (index < 0 || index >= list.size()) return std::nullopt;
    return list.at(index);
}

// Describes which widgets the page needs, not the values in them: the list state, then for each
// controller its id, whether it has a sensor line, its number of facts and whether it has a
// current value. A shown list with controller 3, a named sensor with a value and older firmware
// gives [0,[3,true,3,true]]. A condition by which buildCard() adds or leaves out a row has to be
// here too, or follow() would refill cards that lack the row.
QString ACsV::rowsKey() const {
    Json key = Json::array();
    key.push_back(int(listState()));
    for (const AutomaticControlM& controller : module_.acs.value_or(QList<AutomaticControlM>())) {
        const std::optional<SensorValueVM> watched =
            controller.i1 && controller.i2 ? module_.getSensorById(*controller.i1, *controller.i2) : std::nullopt;
        // A missing limit counts as 0, which means no longest-ON fact: on firmware from 4.105+522
        // a limit of 30 gives five facts and 0 gives four.
        const bool maxOn = controller.max_on_min.value_or(0) > 0;
        key.push_back(Json::array({controller.i ? Json(*controller.i) : Json(), !sensorLine(watched).isEmpty(),
                                   module_.firmwareAtLeast(QStringLiteral("4.105+522")) ? (maxOn ? 5 : 4) : 3, bool(watched && watched->value)}));
    }
    return QString::fromUtf8(printJson(key));
}

void ACsV::follow() {
    // A push, a list change or another module's packet mostly brings values: the cards keep their
    // widgets (a focused switch, a held button) unless the set of cards or rows changed.
    if (rowsKey() == drawnKey_) return updateInPlace();
    rebuild();
}

void ACsV::updateInPlace() {
    scaffold_->appBar()->setTitle(tr("Advanced controllers"));
    fillStatus();
    for (qsizetype i = 0; i < cards_.size(); ++i)
        if (const std::optional<AutomaticControlM> controller = controllerAt(i)) fillCard(cards_[i], *controller);
}

void ACsV::fillStatus() {
    if (status_) {
        status_->setText(listState() == ListState::unread
                             ? tr("Couldn't read the controllers saved on this device. A new one could replace one of them, so "
                                  "adding waits until they are read.")
                             : tr("Loading…"));
    }
    if (retry_) retry_->setText(tr("Retry"));
}

void ACsV::rebuild() {
    clearLayout(column_);
    cards_.clear();
    drawnKey_ = rowsKey();
    // Reset by hand, because a QPointer turns null only when its widget is destroyed, and the
    // accessors could hand out the old widgets until then.
    status_ = nullptr;
    retry_ = nullptr;
    const bool unreadList = !module_.acs;
    add_->setEnabled(!unreadList);
    if (unreadList) {
        auto* box = new QWidget;
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(8, 24, 8, 8);
        rows->setSpacing(12);
        // The colour and the Retry button are fixed here. A move from loading to unread still
        // brings them in, because the list state is part of rowsKey() and a changed key means a
        // rebuild().
        const bool failed = listState() == ListState::unread;
        status_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, failed ? ColorRole::error : ColorRole::onSurfaceVariant);
        status_->setObjectName(QStringLiteral("ac-status"));
        status_->setAlignment(Qt::AlignCenter);
        rows->addWidget(status_);
        if (failed) {
            auto* retry = new AppButton(tr("Retry"), [this] { readList(); }, AppButtonVariant::secondary,
                                        QStringLiteral("refresh"));
            retry->setObjectName(QStringLiteral("ac-retry"));
            retry_ = retry;
            rows->addWidget(retry, 0, Qt::AlignHCenter);
        }
        fillStatus();
        column_->addWidget(box);
    } else {
        for (qsizetype i = 0; i < module_.acs->size(); ++i) column_->addWidget(buildCard(i));
    }
    column_->addStretch(1);
}

// Needs an index inside the list, as the loop in rebuild() gives it. The labels start without
// values and fillCard() writes them at the end, so a new card and a refilled one get their texts
// the same way. The lambdas capture the index, not the controller, whose values may be out of date
// by the time of a press.
QWidget* ACsV::buildCard(qsizetype index) {
    const AutomaticControlM controller = *controllerAt(index);
    const ColorScheme& scheme = AppTheme::current();
    Card card;
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    // Header: name, sensor line, switch.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    card.name = new ElidedLabel(QString(), TextStyles::titleMedium, QFont::Bold);
    card.name->setObjectName(QStringLiteral("ac-name"));
    titles->addWidget(card.name);
    const std::optional<SensorValueVM> watched =
        controller.i1 && controller.i2 ? module_.getSensorById(*controller.i1, *controller.i2) : std::nullopt;
    if (!sensorLine(watched).isEmpty()) {
        card.sensor = new ElidedLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        card.sensor->setObjectName(QStringLiteral("ac-sensor"));
        titles->addWidget(card.sensor);
    }
    header->addLayout(titles, 1);
    auto* toggle = new WSwitch;
    toggle->setObjectName(QStringLiteral("ac-switch"));
    card.toggle = toggle;
    // The switch shows the stored state; a tap sends the flipped copy of the controller shown now and
    // the refresh shows the result.
    connect(toggle, &QAbstractButton::clicked, this, [this, toggle, index] {
        const std::optional<AutomaticControlM> now = controllerAt(index);
        if (!now) return;
        // A checkable button has already flipped itself when clicked fires, so the stored state is
        // put back first. With enabled at 1 the tap turns the switch off and this line turns it on
        // again until a refresh brings the new state. setChecked() does not emit clicked, so the
        // handler is not entered again.
        toggle->setChecked(now->enabled == 1);
        detach(onToggle(*now), "ACsV::toggle");
    });
    header->addWidget(toggle, 0, Qt::AlignTop);
    rows->addLayout(header);

    card.rule = plainLabel(QString(), TextStyles::bodyMedium);
    card.rule->setObjectName(QStringLiteral("ac-rule"));
    rows->addWidget(card.rule);

    // Facts: lower, upper, stable time, and on newer firmware the sensor-error rule and the longest ON.
    const int facts = module_.firmwareAtLeast(QStringLiteral("4.105+522")) ? (controller.max_on_min.value_or(0) > 0 ? 5 : 4) : 3;
    card.factRow = new WrapRow(6, 200);
    // fillCard() fills the labels by position, so the count alone decides which facts show: 3
    // leaves out the last two, 4 leaves out the longest ON. It must agree with the count in
    // rowsKey().
    for (int i = 0; i < facts; ++i) {
        QLabel* item = fact(QString());
        card.facts.append(item);
        card.factRow->add(item);
    }
    rows->addWidget(card.factRow);

    if (watched && watched->value) {
        card.current = plainLabel(QString(), TextStyles::bodyMedium, QFont::Bold);
        card.current->setObjectName(QStringLiteral("ac-current"));
        rows->addWidget(card.current);
    }

    // Edit and delete act on the controller shown at that place when they are pressed.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    card.edit = new AppButton(tr("Edit"), [this, index] {
        if (const std::optional<AutomaticControlM> now = controllerAt(index)) onEdit(*now);
    }, AppButtonVariant::text, QStringLiteral("edit"));
    card.edit->setObjectName(QStringLiteral("ac-edit"));
    card.remove = new AppButton(tr("Delete"), [this, index] {
        if (const std::optional<AutomaticControlM> now = controllerAt(index)) detach(onDelete(now->i.value_or(-1)), "ACsV::delete");
    }, AppButtonVariant::text, QStringLiteral("delete"));
    card.remove->setObjectName(QStringLiteral("ac-delete"));
    QPalette palette = card.remove->palette();
    palette.setColor(QPalette::ButtonText, scheme[ColorRole::error]);
    card.remove->setPalette(palette);
    card.remove->setStyleSheet(QStringLiteral("color: %1;").arg(scheme[ColorRole::error].name()));
    buttons->addWidget(card.edit);
    buttons->addWidget(card.remove);
    rows->addLayout(buttons);

    fillCard(card, controller);
    // Appended in list order, so that cards_[i] and controllerAt(i) belong together. The stored
    // copy points to the same widgets.
    cards_.append(card);
    auto* box = new AppCard(inner);
    box->setObjectName(QStringLiteral("ac-card-") + (controller.i ? QString::number(*controller.i) : QStringLiteral("null")));
    return box;
}

// Writes values into a card that exists and neither adds nor removes rows. The pointers are
// checked because a card without a sensor line or a reading has no label for it.
void ACsV::fillCard(Card& card, const AutomaticControlM& controller) const {
    const std::optional<SensorValueVM> watched =
        controller.i1 && controller.i2 ? module_.getSensorById(*controller.i1, *controller.i2) : std::nullopt;
    if (card.name) card.name->setText(controller.name ? *controller.name : AcsTexts::newController());
    if (card.sensor) card.sensor->setText(sensorLine(watched));
    if (card.toggle) {
        card.toggle->setChecked(controller.enabled == 1);
        card.toggle->setAccessibleName(tr("Enabled"));
    }
    // With a lower limit of 20 and an upper one of 25 the rule says ON above 25 and OFF below 20.
    // With output_inverted at 1 it says ON below 20 and OFF above 25; without that 1 the first
    // form is used.
    const QString lower = AcsTexts::threshold(controller.lower());
    const QString upper = AcsTexts::threshold(controller.upper());
    if (card.rule)
        card.rule->setText(controller.output_inverted == 1 ? tr("ON below %1 / OFF above %2").arg(lower, upper)
                                                           : tr("ON above %1 / OFF below %2").arg(upper, lower));
    // All five texts are made whatever the card shows, and the loop stops at the labels it has: a
    // card with three facts takes the first three.
    const QStringList facts = {tr("Lower: %1").arg(lower), tr("Upper: %1").arg(upper), tr("Stable: %1").arg(AcsTexts::stableTime(controller.stable_time_s)),
                               tr("Sensor error: %1").arg(acFailsafeShortLabel(controller.failsafe)),
                               tr("Max ON: %1").arg(AcsTexts::minutes(controller.max_on_min))};
    for (qsizetype i = 0; i < card.facts.size() && i < facts.size(); ++i)
        if (card.facts.at(i)) card.facts.at(i)->setText(facts.at(i));
    if (card.factRow) card.factRow->relayout();
    if (card.current && watched && watched->value) card.current->setText(tr("Current Value: %1").arg(localFixed(*watched->value, 1)));
    if (card.edit) card.edit->setText(tr("Edit"));
    if (card.remove) card.remove->setText(tr("Delete"));
}

QWidget* ACsV::card(qint64 id) const { return findChild<QWidget*>(QStringLiteral("ac-card-") + QString::number(id)); }

QStringList ACsV::cardTexts(qint64 id) const { return shownTexts(card(id), ShownButtons::included); }

// The search starts inside the card because the switches of all cards share one object name; from
// the page it could find another controller's.
WSwitch* ACsV::cardSwitch(qint64 id) const {
    QWidget* found = card(id);
    return found ? found->findChild<WSwitch*>(QStringLiteral("ac-switch")) : nullptr;
}

QAbstractButton* ACsV::editButton(qint64 id) const {
    QWidget* found = card(id);
    return found ? found->findChild<QAbstractButton*>(QStringLiteral("ac-edit")) : nullptr;
}

QAbstractButton* ACsV::deleteButton(qint64 id) const {
    QWidget* found = card(id);
    return found ? found->findChild<QAbstractButton*>(QStringLiteral("ac-delete")) : nullptr;
}

void ACsV::onAdd() {
    if (!module_.acs) return;  // unread: a new id could overwrite a controller the app has not seen
    // No id means that the places are full. With a free one, the new controller only goes to the
    // editor; nothing is added to module_ or sent from here.
    const std::optional<qint64> id = AcsListSupport::firstFreeId(module_);
    if (!id) {
        Utils::toast(tr("All %1 controller places are in use. Delete a controller to add another.").arg(localNumber(AcsListSupport::kMaxId)), true);
        return;
    }
    onEdit(AcsListSupport::newController(module_, *id));
}

void ACsV::onEdit(const AutomaticControlM& controller) {
    Navigator::pushNamed(AcsRoutes::kACEditV, RouteArgs{module_, QString(), AcsListSupport::toRoute(controller)});
}

Task<> ACsV::onToggle(AutomaticControlM controller) {
    const PageGuard self(this);
    AutomaticControlM copy = controller.copyWith();
    // 1 becomes 0 and any other state becomes 1. Only the copy changes, so the card keeps showing
    // the stored state in the meantime.
    copy.enabled = controller.enabled == 1 ? 0 : 1;
    (void)co_await Handlers::acs_upsert(self->module_, std::move(copy));
}

Task<> ACsV::onDelete(qint64 id) {
    const PageGuard self(this);
    ConfirmationOptions options;
    options.destructive = true;
    const std::optional<bool> yes = co_await dConfirmation(tr("Are you sure you want to delete this controller?"), options);
    // The page can be gone by the time the question is answered, so the guard is tested before
    // self->module_ is used. A dialog that ends without an answer gives no value, which differs
    // from true and deletes nothing.
    if (!self || yes != true) co_return;
    co_await Handlers::acs_del(self->module_, id);
}

void ACsV::changeEvent(QEvent* event) {
    // The texts are set in code: a new language shows them again in place.
    if (event->type() == QEvent::LanguageChange) updateInPlace();
    QWidget::changeEvent(event);
}
