/*
 * Lets the user pick one of a module's stored IR codes and, if asked, how often to send it.
 * `pickIrCode` opens the dialog first and fills it from a detached `load`, so the wait for the
 * user's answer runs beside the request. Two shared objects tie the parts together: the list that
 * `load` fills and the pick is resolved against, and the counter that the repeat buttons write and
 * the final answer reads.
 */
#include "views/ir/ir_code_picker.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "services/code_list_reply.h"
#include "services/jrpc.h"
#include "theme/app_theme.h"
#include "views/rf/code_pick_dialog.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace detail_ir_code_picker {

// Gives the free functions here a `tr` whose translation context is IrCodePicker.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(IrCodePicker)
};

}  // namespace detail_ir_code_picker

QWidget* irTimesToSendRow(std::shared_ptr<int> repeats) {
    using namespace detail_ir_code_picker;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("irRepeats"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* label = plainLabel(Texts::tr("Times to send"), TextStyles::bodyMedium, QFont::DemiBold, ColorRole::onSurface, false);
    alignToStart(label);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* group = new QButtonGroup(box);
    group->setExclusive(true);
    const ColorScheme& s = AppTheme::current();
    const QString style = QStringLiteral(
                              "QPushButton { border: 1px solid %1; padding: 6px 0; min-width: 44px; background: transparent; color: %2; }"
                              "QPushButton:checked { background: %3; color: %4; font-weight: bold; }")
                              .arg(s[ColorRole::outline].name(), s[ColorRole::onSurface].name(), s[ColorRole::secondaryContainer].name(),
                                   s[ColorRole::onSecondaryContainer].name());
    // The button's group id is the count itself, so the click handler can store the id unchanged.
    // A start value outside 1 to 5 would leave all five unchecked.
    for (int n = 1; n <= 5; ++n) {
        auto* button = new QPushButton(QString::number(n));
        button->setObjectName(QStringLiteral("irRepeat%1").arg(n));
        button->setCheckable(true);
        button->setChecked(n == *repeats);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setStyleSheet(style);
        group->addButton(button, n);
        row->addWidget(button, 1);
    }
    // The handler holds its own share of the counter, so the number stays valid for as long as the
    // row can be clicked. `idClicked` reports clicks and not `setChecked`, so building the row
    // does not write to it.
    QObject::connect(group, &QButtonGroup::idClicked, box, [repeats](int id) { *repeats = id; });
    // The segments count left to right in every language.
    auto* segments = new QWidget;
    segments->setLayout(row);
    segments->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(segments);
    return box;
}

namespace detail_ir_code_picker {

Task<> load(PageGuard<CodePickDialog> dialog, ModuleVM module, std::optional<qint64> currentId, std::shared_ptr<QList<IRCodeM>> codes) {
    try {
        const QList<IRCodeM> all = co_await CodeListReply::fetch<IRCodeM>(module, JRPC::ir_codes_get_all(), false, &IRCodeM::fromMap);
        *codes = all;
        // The dialog may have been closed while the request ran, so the guard is tested before its
        // first use after the wait.
        if (!dialog) co_return;
        QList<CodeRowOptions> rows;
        // Rows keep the order of `codes`, one per code. `currentId` is tested first because two
        // empty optionals compare equal: without that test, a code lacking an id would be marked
        // as current when no current id was given.
        for (const IRCodeM& code : all)
            rows.append({QStringLiteral("settings_remote"), code.displayName(), code.detailLine(), currentId && code.id == currentId,
                         code.id.has_value()});
        dialog->showRows(rows);
    } catch (const std::exception& e) {
        if (dialog) dialog->showError(CodeListReply::cleanError(QString::fromUtf8(e.what())));
    }
}

}  // namespace detail_ir_code_picker

Task<std::optional<PickedIrCode>> pickIrCode(ModuleVM module, std::optional<int> repeats, std::optional<qint64> currentId) {
    using namespace detail_ir_code_picker;
    // Held within the range of the buttons: 0 becomes 1 and 9 becomes 5. Without `repeats` the
    // counter stays at 1, as no row exists to change it.
    auto count = std::make_shared<int>(std::clamp(repeats.value_or(1), 1, 5));
    auto* dialog = new CodePickDialog(Texts::tr("Select IR code"), Texts::tr("No IR codes stored. Learn codes from IR remotes first."),
                                      repeats ? irTimesToSendRow(count) : nullptr);
    const QPointer<ModalFrame> frame = CodePickDialog::openOnRoot(dialog);
    if (!frame) co_return std::nullopt;
    auto codes = std::make_shared<QList<IRCodeM>>();
    // Started without awaiting it, so that the dialog can be cancelled while the codes are still
    // loading.
    detach(load(QPointer<CodePickDialog>(dialog), std::move(module), currentId, codes), "pickIrCode");
    const std::optional<IRCodeM> picked = co_await pickedCode(frame, codes);
    // A code the module stores without an id cannot be sent by id: its row is shown but never picks.
    if (!picked || !picked->id) co_return std::nullopt;
    // The counter is read after the pick, so it includes the last click on the repeat row.
    co_return PickedIrCode{*picked, *count};
}
