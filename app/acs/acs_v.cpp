#include "acs/acs_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "acs/acs_routes.h"
#include "dialogs/d_confirmation.h"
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
    read_ = new ModuleListRead(
        this, ModuleListKind::controllers,
        [this] {
            followHomeModule(module_);
            return module_.acs.has_value();
        },
        [this] { rebuild(); });
    rebuild();
    if (!module_.acs) readList();
}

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
    rebuild();
}

void ACsV::rebuild() {
    clearLayout(column_);
    status_ = nullptr;
    retry_ = nullptr;
    const bool unreadList = !module_.acs;
    add_->setEnabled(!unreadList);
    if (unreadList) {
        auto* box = new QWidget;
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(8, 24, 8, 8);
        rows->setSpacing(12);
        const bool failed = listState() == ListState::unread;
        status_ = plainLabel(failed ? tr("Couldn't read the controllers saved on this device. A new one could replace one of them, so "
                                         "adding waits until they are read.")
                                    : tr("Loading…"),
                             TextStyles::bodyMedium, QFont::Normal, failed ? ColorRole::error : ColorRole::onSurfaceVariant);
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
        column_->addWidget(box);
    } else {
        for (const AutomaticControlM& controller : *module_.acs) column_->addWidget(buildCard(controller));
    }
    column_->addStretch(1);
}

QWidget* ACsV::buildCard(const AutomaticControlM& controller) {
    const ColorScheme& scheme = AppTheme::current();
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    // Header: name, sensor line, switch.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = new ElidedLabel(controller.name ? *controller.name : AcsTexts::newController(), TextStyles::titleMedium, QFont::Bold);
    name->setObjectName(QStringLiteral("ac-name"));
    titles->addWidget(name);
    const std::optional<SensorValueVM> watched =
        controller.i1 && controller.i2 ? module_.getSensorById(*controller.i1, *controller.i2) : std::nullopt;
    if (watched) {
        QStringList parts;
        if (watched->name && !watched->name->isEmpty()) parts.append(*watched->name);
        if (watched->type) {
            const QString kind = watched->type->toStringFa();
            if (!kind.isEmpty()) parts.append(kind);
        }
        if (!parts.isEmpty()) {
            auto* sensor = new ElidedLabel(parts.join(QStringLiteral(" · ")), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
            sensor->setObjectName(QStringLiteral("ac-sensor"));
            titles->addWidget(sensor);
        }
    }
    header->addLayout(titles, 1);
    auto* toggle = new WSwitch;
    toggle->setObjectName(QStringLiteral("ac-switch"));
    toggle->setChecked(controller.enabled == 1);
    toggle->setAccessibleName(tr("Enabled"));
    // The switch shows the stored state; a tap sends the flipped copy and the refresh redraws it.
    connect(toggle, &QAbstractButton::clicked, this, [this, toggle, controller] {
        toggle->setChecked(controller.enabled == 1);
        detach(onToggle(controller), "ACsV::toggle");
    });
    header->addWidget(toggle, 0, Qt::AlignTop);
    rows->addLayout(header);

    // Rule line.
    const QString lower = AcsTexts::threshold(controller.lower());
    const QString upper = AcsTexts::threshold(controller.upper());
    auto* rule = plainLabel(controller.output_inverted == 1 ? tr("ON below %1 / OFF above %2").arg(lower, upper)
                                                            : tr("ON above %1 / OFF below %2").arg(upper, lower),
                            TextStyles::bodyMedium);
    rule->setObjectName(QStringLiteral("ac-rule"));
    rows->addWidget(rule);

    // Facts.
    QList<QWidget*> facts = {fact(tr("Lower: %1").arg(lower)), fact(tr("Upper: %1").arg(upper)),
                             fact(tr("Stable: %1").arg(AcsTexts::stableTime(controller.stable_time_s)))};
    if (module_.firmwareAtLeast(QStringLiteral("4.105+522"))) {
        facts.append(fact(tr("Sensor error: %1").arg(acFailsafeShortLabel(controller.failsafe))));
        if (controller.max_on_min.value_or(0) > 0) facts.append(fact(tr("Max ON: %1").arg(AcsTexts::minutes(controller.max_on_min))));
    }
    auto* factRow = new WrapRow(6, 200);
    for (QWidget* item : facts) factRow->add(item);
    rows->addWidget(factRow);

    // Current value.
    if (watched && watched->value) {
        auto* current = plainLabel(tr("Current Value: %1").arg(localFixed(*watched->value, 1)), TextStyles::bodyMedium, QFont::Bold);
        current->setObjectName(QStringLiteral("ac-current"));
        rows->addWidget(current);
    }

    // Edit and delete.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* edit = new AppButton(tr("Edit"), [this, controller] { onEdit(controller); }, AppButtonVariant::text, QStringLiteral("edit"));
    edit->setObjectName(QStringLiteral("ac-edit"));
    const qint64 id = controller.i.value_or(-1);
    auto* remove = new AppButton(tr("Delete"), [this, id] { detach(onDelete(id), "ACsV::delete"); }, AppButtonVariant::text,
                                 QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("ac-delete"));
    QPalette palette = remove->palette();
    palette.setColor(QPalette::ButtonText, scheme[ColorRole::error]);
    remove->setPalette(palette);
    remove->setStyleSheet(QStringLiteral("color: %1;").arg(scheme[ColorRole::error].name()));
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    rows->addLayout(buttons);

    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("ac-card-") + (controller.i ? QString::number(*controller.i) : QStringLiteral("null")));
    return card;
}

QWidget* ACsV::card(qint64 id) const { return findChild<QWidget*>(QStringLiteral("ac-card-") + QString::number(id)); }

QStringList ACsV::cardTexts(qint64 id) const { return shownTexts(card(id), ShownButtons::included); }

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
    copy.enabled = controller.enabled == 1 ? 0 : 1;
    (void)co_await Handlers::acs_upsert(self->module_, std::move(copy));
}

Task<> ACsV::onDelete(qint64 id) {
    const PageGuard self(this);
    ConfirmationOptions options;
    options.destructive = true;
    const std::optional<bool> yes = co_await dConfirmation(tr("Are you sure you want to delete this controller?"), options);
    if (!self || yes != true) co_return;
    co_await Handlers::acs_del(self->module_, id);
}

void ACsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        scaffold_->appBar()->setTitle(tr("Advanced controllers"));
        rebuild();
    }
    QWidget::changeEvent(event);
}
