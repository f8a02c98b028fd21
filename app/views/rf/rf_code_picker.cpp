/*
 * Lets the user pick one of a module's RF codes. pickRfCode opens the dialog at once, starts load
 * beside it and waits for the pick, so the user can cancel while the list is still on its way. The
 * two coroutines share one list: load fills it before it shows the rows, and pickedCode turns the
 * picked row's index back into a code through it.
 */
#include "views/rf/rf_code_picker.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "services/code_list_reply.h"
#include "services/jrpc.h"
#include "views/rf/code_pick_dialog.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace detail_rf_code_picker {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(RfCodePicker)
};

// Parameters are taken by value because the coroutine runs detached and may outlast its caller;
// references could dangle after the first co_await.
Task<> load(PageGuard<CodePickDialog> dialog, ModuleVM module, std::optional<qint64> currentId, std::shared_ptr<QList<RFCodeM>> codes) {
    try {
        QList<RFCodeM> all = co_await CodeListReply::fetch<RFCodeM>(module, JRPC::rf_codes_get_all(), true, &RFCodeM::fromMap);
        // Filtered before both the shared list and the rows are made, so their indexes agree: if
        // only the first of three codes is dropped, row 0 is the second code and codes->at(0) is
        // the same one.
        all.removeIf([](const RFCodeM& code) { return !code.rid || *code.rid == 0 || code.rh; });
        *codes = all;
        // The dialog may have been closed during the fetch.
        if (!dialog) co_return;
        QList<CodeRowOptions> rows;
        for (const RFCodeM& code : all) {
            const QString title = rfCodeLabel(code);
            const QString device = code.dev.value_or(QString()).trimmed();
            // The device text is left out when it already serves as the title: no name and device
            // "Gate" gives the title "Gate" with no second line.
            rows.append({QStringLiteral("sensors"), title, device != title ? device : QString(), currentId && code.rid == currentId, true});
        }
        dialog->showRows(rows);
    } catch (const std::exception& e) {
        if (dialog) dialog->showError(CodeListReply::cleanError(QString::fromUtf8(e.what())));
    }
}

}  // namespace detail_rf_code_picker

QString rfCodeLabel(const RFCodeM& code) {
    // Trimmed before the test, so a name of spaces counts as none and the device text is used.
    const QString name = code.n.value_or(QString()).trimmed();
    if (!name.isEmpty()) return name;
    const QString device = code.dev.value_or(QString()).trimmed();
    if (!device.isEmpty()) return device;
    return detail_rf_code_picker::Texts::tr("RF Code");
}

Task<std::optional<RFCodeM>> pickRfCode(ModuleVM module, std::optional<qint64> currentId) {
    using namespace detail_rf_code_picker;
    auto* dialog = new CodePickDialog(Texts::tr("Select RF code"), Texts::tr("No RF codes saved. Receive a code and save it."));
    const QPointer<ModalFrame> frame = CodePickDialog::openOnRoot(dialog);
    if (!frame) co_return std::nullopt;
    auto codes = std::make_shared<QList<RFCodeM>>();
    detach(load(QPointer<CodePickDialog>(dialog), std::move(module), currentId, codes), "pickRfCode");
    co_return co_await pickedCode(frame, codes);
}
