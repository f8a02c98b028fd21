/*
 * Asks for a device, how the problem behaves now and consent, and sends nothing itself. The combo
 * boxes write into mid_ and status_ and the consent tile into consentGiven_; the send button packs
 * the first two into a QVariantMap and finishes the modal frame with it. showSupportSnapshotDialog
 * awaits that frame and turns the map into a SupportSnapshotSelection, so the keys "mid" and
 * "status" have to match on both sides.
 */
#include "views/support/support_snapshot_dialog.h"

#include "dialogs/modal_frame.h"
#include "theme/app_theme.h"
#include "views/support/support_page_components.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

SupportSnapshotDialog::SupportSnapshotDialog(QList<SupportDeviceOption> options, std::optional<QString> initialMid,
                                             bool deviceChoiceEnabled, QWidget* parent)
    : DialogCard(24, false, parent), options_(std::move(options)), mid_(std::move(initialMid)) {
    setObjectName(QStringLiteral("support-snapshot-dialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 8);
    column->setSpacing(14);
    column->addWidget(dialogTitleLabel(tr("Send updated diagnostics"), TextStyles::titleLarge));
    column->addWidget(plainLabel(tr("Try the action that had the problem, then send updated information here. It will be added to this "
                                    "conversation."),
                                 TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, content));

    column->addWidget(plainLabel(tr("Related device (optional)"), TextStyles::bodySmall, QFont::Medium, std::nullopt, false, content));
    devices_ = new QComboBox(content);
    devices_->setObjectName(QStringLiteral("support-snapshot-device"));
    fillDevices();
    devices_->setEnabled(deviceChoiceEnabled);
    // activated comes only from a choice by the user, so fillDevices can set the index without
    // ending up here again.
    connect(devices_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = devices_->itemData(index);
        mid_ = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        // Filling again drops an id that was listed only because it was chosen: with options A and
        // B and a starting id X the list is none, X, A, B, and after picking A it is none, A, B.
        fillDevices();
    });
    column->addWidget(devices_);

    column->addWidget(plainLabel(tr("How is it working now?"), TextStyles::bodySmall, QFont::Medium, std::nullopt, false, content));
    statuses_ = new QComboBox(content);
    statuses_->setObjectName(QStringLiteral("support-snapshot-status"));
    statuses_->addItem(tr("The problem still happens"), QStringLiteral("still_happening"));
    statuses_->addItem(tr("It is working now"), QStringLiteral("working_now"));
    statuses_->addItem(tr("I haven’t tested again"), QStringLiteral("not_retested"));
    // Index 2 is "not_retested", the value status_ starts with; the two have to agree, because
    // this runs before the handler is connected.
    statuses_->setCurrentIndex(2);
    connect(statuses_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant value = statuses_->itemData(index);
        status_ = value.isValid() ? value.toString() : QStringLiteral("not_retested");
    });
    column->addWidget(statuses_);

    // The callback uses send_, which is created further down, so it may run only once that button
    // exists.
    consent_ = new SupportDiagnosticsConsentTile(false, [this](bool on) {
        consentGiven_ = on;
        send_->setEnabled(consentGiven_);
    }, content);
    column->addWidget(consent_);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(24, 8, 24, 20);
    actions->addStretch(1);
    cancel_ = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, QVariant()); }, AppButtonVariant::text, {}, false, this);
    cancel_->setObjectName(QStringLiteral("support-snapshot-cancel"));
    send_ = new AppButton(tr("Send updated diagnostics"), [this] {
        if (!consentGiven_) return;
        QVariantMap result;
        // Left out when no device is chosen; the reader tells this by the missing key.
        if (mid_) result.insert(QStringLiteral("mid"), *mid_);
        result.insert(QStringLiteral("status"), status_);
        ModalFrame::finishFrom(this, result);
    }, AppButtonVariant::primary, {}, false, this);
    send_->setObjectName(QStringLiteral("support-snapshot-send"));
    send_->setEnabled(false);
    actions->addWidget(cancel_);
    actions->addWidget(send_);
    outer->addLayout(actions);
    // The minimum height is the content's hint, but at most 520: a hint of 400 gives 400, one of
    // 700 gives 520 and the rest scrolls.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), 520));
}

void SupportSnapshotDialog::fillDevices() {
    const QSignalBlocker quiet(devices_);
    devices_->clear();
    devices_->addItem(tr("No device selected"));
    const bool known = mid_ && std::any_of(options_.begin(), options_.end(), [this](const SupportDeviceOption& o) { return o.mid == *mid_; });
    // An id that is not among the options gets an entry of its own, under the bare id, so that it
    // can stay selected.
    if (mid_ && !known) devices_->addItem(*mid_, *mid_);
    for (const SupportDeviceOption& option : options_) devices_->addItem(supportDeviceOptionText(option), option.mid);
    // Entry 0 stands for no device; findData gives -1 for an id it can't find, which the max below
    // turns into 0 too.
    const int index = mid_ ? devices_->findData(*mid_) : 0;
    devices_->setCurrentIndex(std::max(index, 0));
}

Task<std::optional<SupportSnapshotSelection>> showSupportSnapshotDialog(QList<SupportDeviceOption> options,
                                                                       std::optional<QString> initialMid, bool deviceChoiceEnabled) {
    ModalFrame::Options frame;
    frame.maxWidth = SupportSnapshotDialog::kContentWidth + 48;
    const std::optional<QVariant> chosen =
        co_await ModalFrame::open(new SupportSnapshotDialog(std::move(options), std::move(initialMid), deviceChoiceEnabled), frame);
    // Two ways to end without an answer: the frame gives none at all, or Cancel gives an invalid
    // QVariant.
    if (!chosen || !chosen->isValid()) co_return std::nullopt;
    const QVariantMap map = chosen->toMap();
    SupportSnapshotSelection selection;
    if (map.contains(QStringLiteral("mid"))) selection.moduleId = map.value(QStringLiteral("mid")).toString();
    selection.customerReportedStatus = map.value(QStringLiteral("status")).toString();
    co_return selection;
}
