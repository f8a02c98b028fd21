/*
 * Shows a card for each module whose account setup the service lists, and one more on top while
 * the service's storage is unavailable. Either service signal leads to rebuild, which matches the
 * setups to the existing cards by module id and passes the new state to setSetup. The buttons
 * change nothing here themselves: they call the service, and the view follows its next signal.
 * Texts are filled in by retranslate, which finds labels and buttons by object name, so the names
 * given while building must match those looked up.
 */
#include "views/home/components/pending_enrollment_panel.h"

#include "platform/task.h"
#include "services/pending_enrollment_service.h"
#include "theme/app_theme.h"
#include "views/home/components/sensor_card.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSet>

namespace detail_pending_enrollment_panel {

// Both the setup cards and the storage card use this label under the same object name. The lookups
// do not mix them up, because each searches only inside its own card.
QLabel* bodyLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("pendingEnrollmentBody"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(TextStyles::bodyMedium);
    label->setFont(font);
    return label;
}

// Splits the states in two. An open setup gets the sync icon with Retry and Cancel; one that has
// ended, well or badly, gets the info icon and a single OK.
bool isOpen(EnrollmentSetupState state) { return state == EnrollmentSetupState::waiting || state == EnrollmentSetupState::checking; }

}  // namespace detail_pending_enrollment_panel

// The service is held by reference and used by the button callbacks, so it must outlive the card.
_PendingEnrollmentCard::_PendingEnrollmentCard(PendingEnrollmentService& service, const EnrollmentSetup& setup, QWidget* parent)
    : QWidget(parent), service_(service), mid_(setup.mid) {
    setObjectName(QStringLiteral("pending-enrollment-") + setup.mid);
    // build adds the content through layout(), so the layout has to be in place before setSetup
    // runs.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSetup(setup);
}

// The states that end without the device being added share one neutral headline; the body text
// tells them apart.
QString _PendingEnrollmentCard::headlineFor(EnrollmentSetupState state) {
    switch (state) {
    case EnrollmentSetupState::waiting:
        return tr("Account setup pending");
    case EnrollmentSetupState::checking:
        return tr("Completing account setup");
    case EnrollmentSetupState::added:
        return tr("Device added to your account");
    default:
        return tr("Device account");
    }
}

QString _PendingEnrollmentCard::bodyFor(EnrollmentSetupState state) {
    switch (state) {
    case EnrollmentSetupState::waiting:
        return tr("Make sure your phone has internet, then return to the app. We will finish setup automatically. You can use local "
                  "control in the meantime.");
    case EnrollmentSetupState::checking:
        return tr("Checking device ownership and completing account setup…");
    case EnrollmentSetupState::added:
        return tr("The device is linked to your account. Remote control will be available when the device connects to the internet.");
    case EnrollmentSetupState::shared:
        return tr("Internet connection is enabled. This device is shared with your account and remains owned by another account.");
    case EnrollmentSetupState::otherOwner:
        return tr("Internet connection is enabled. This device belongs to another account, so it was not added to your account.");
    case EnrollmentSetupState::notRegistered:
        return tr("Internet connection is enabled, but this device is not registered for account assignment. Please contact support.");
    case EnrollmentSetupState::failed:
        return tr("Account setup could not be completed. Reconnect locally or scan the device’s QR code to try again. Contact support "
                  "if this continues.");
    case EnrollmentSetupState::expired:
        return tr("Automatic setup expired. Reconnect locally or scan the device’s QR code to start again.");
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new state is left without a text.
    return {};
}

void _PendingEnrollmentCard::setSetup(const EnrollmentSetup& setup) {
    // The same state keeps the card's widgets (and a press or the focus on its buttons): only the
    // name can differ.
    if (content_ && state_ == setup.state) {
        if (auto* name = content_->findChild<ElidedLabel*>(QStringLiteral("pendingEnrollmentName"))) name->setText(setup.name);
        return;
    }
    // Stored before build, which ends in retranslate: that reads state_ to choose the words and
    // would otherwise show those of the previous state.
    state_ = setup.state;
    build(setup);
}

void _PendingEnrollmentCard::retranslate() {
    if (!content_ || !state_) return;
    if (auto* headline = content_->findChild<ElidedLabel*>(QStringLiteral("pendingEnrollmentHeadline"))) headline->setText(headlineFor(*state_));
    if (auto* body = content_->findChild<QLabel*>(QStringLiteral("pendingEnrollmentBody"))) body->setText(bodyFor(*state_));
    // The buttons are looked up by fixed object names, not by their visible words, so this works
    // from any language to any other. A button the present state does not have is simply not
    // found.
    if (AppButton* retry = button(QStringLiteral("Retry"))) retry->setText(tr("Retry"));
    if (AppButton* cancel = button(QStringLiteral("Cancel"))) cancel->setText(tr("Cancel"));
    if (AppButton* ok = button(QStringLiteral("OK"))) ok->setText(tr("OK"));
}

void _PendingEnrollmentCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void _PendingEnrollmentCard::build(const EnrollmentSetup& setup) {
    using namespace detail_pending_enrollment_panel;
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        // The change may arrive while a button inside the old content is still handling its click,
        // so the deletion waits for the event loop. Removing and hiding it take it off the page at
        // once.
        content_->deleteLater();
    }
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    const QString icon = isOpen(setup.state) ? QStringLiteral("cloud_sync") : QStringLiteral("info");
    top->addWidget(SensorCardUtils::symbol(icon, ColorRole::primary, 24), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = new ElidedLabel(setup.name, TextStyles::bodyMedium, QFont::DemiBold, ColorRole::onSurfaceVariant);
    name->setObjectName(QStringLiteral("pendingEnrollmentName"));
    titles->addWidget(name);
    auto* headline = new ElidedLabel(QString(), TextStyles::titleMedium, QFont::DemiBold);
    headline->setObjectName(QStringLiteral("pendingEnrollmentHeadline"));
    titles->addWidget(headline);
    top->addLayout(titles, 1);
    column->addLayout(top);
    column->addWidget(bodyLabel(QString()));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const QString mid = setup.mid;
    // Cancel and OK share this callback. The card does not remove itself: it goes when the panel's
    // rebuild no longer finds its module among the service's setups.
    const auto cancel = [this, mid] { detach(service_.cancel(mid), "PendingEnrollmentPanel::cancel"); };
    if (isOpen(setup.state)) {
        // While a check runs, another try would only race it.
        std::function<void()> retry;
        // While checking, the button stays in the row but is given an empty callback. Unlike
        // cancel, retry takes no module id, so the request does not name this card's module.
        if (setup.state == EnrollmentSetupState::waiting) retry = [this] { service_.retry(); };
        auto* retryButton = new AppButton(QString(), retry, AppButtonVariant::primary);
        retryButton->setObjectName(QStringLiteral("Retry"));
        buttons->addWidget(retryButton);
        auto* cancelButton = new AppButton(QString(), cancel, AppButtonVariant::secondary);
        cancelButton->setObjectName(QStringLiteral("Cancel"));
        buttons->addWidget(cancelButton);
    } else {
        auto* ok = new AppButton(QString(), cancel, AppButtonVariant::primary);
        ok->setObjectName(QStringLiteral("OK"));
        buttons->addWidget(ok);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    content_ = new AppCard(inner, {}, QMargins(16, 14, 16, 14));
    layout()->addWidget(content_);
    // The labels and buttons were made without words. This has to follow the assignment of
    // content_, because the lookups search inside it.
    retranslate();
}

QString _PendingEnrollmentCard::headline() const {
    auto* label = content_ ? content_->findChild<ElidedLabel*>(QStringLiteral("pendingEnrollmentHeadline")) : nullptr;
    return label ? label->text() : QString();
}

QString _PendingEnrollmentCard::body() const {
    auto* label = content_ ? content_->findChild<QLabel*>(QStringLiteral("pendingEnrollmentBody")) : nullptr;
    return label ? label->text() : QString();
}

// Valid names are the object names set in build: "Retry" and "Cancel" for an open setup, "OK" for
// an ended one. Others give null, so callers must test the result. The pointer is good only until
// the next change of state replaces the content.
AppButton* _PendingEnrollmentCard::button(const QString& name) const {
    return content_ ? content_->findChild<AppButton*>(name) : nullptr;
}

PendingEnrollmentPanel::PendingEnrollmentPanel(PendingEnrollmentService& service, QWidget* parent)
    : QWidget(parent), service_(service), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("pendingEnrollmentPanel"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    connect(&service_, &PendingEnrollmentService::setupsChanged, this, &PendingEnrollmentPanel::rebuild);
    connect(&service_, &PendingEnrollmentService::storageUnavailableChanged, this, &PendingEnrollmentPanel::rebuild);
    // The signals announce only later changes, so the setups already known are read here.
    rebuild();
}

// Walks the layout and not the map, so the cards come in the order shown. The cast gives null for
// the storage card, which is thereby skipped.
QList<_PendingEnrollmentCard*> PendingEnrollmentPanel::cards() const {
    QList<_PendingEnrollmentCard*> out;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* card = qobject_cast<_PendingEnrollmentCard*>(layout_->itemAt(i)->widget())) out.append(card);
    return out;
}

void PendingEnrollmentPanel::rebuild() {
    using namespace detail_pending_enrollment_panel;
    // The storage card is made or removed only when the condition flips. A rebuild for any other
    // reason leaves it alone, with the focus on its button.
    if (service_.storageUnavailable() && !storageCard_) {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(bodyLabel(QString()));
        auto* retry = new AppButton(QString(), [this] { service_.retry(); }, AppButtonVariant::primary);
        retry->setObjectName(QStringLiteral("Retry"));
        auto* row = new QHBoxLayout;
        row->addWidget(retry);
        row->addStretch(1);
        column->addLayout(row);
        storageCard_ = new AppCard(inner, {}, QMargins(16, 14, 16, 14));
        storageCard_->setObjectName(QStringLiteral("pendingEnrollmentStorage"));
        layout_->insertWidget(0, storageCard_);
        retranslate();
    } else if (!service_.storageUnavailable() && storageCard_) {
        layout_->removeWidget(storageCard_);
        storageCard_->hide();
        storageCard_->deleteLater();
        // Cleared at once, since the old card lives on until the event loop deletes it and the
        // code below tests this pointer to place the setup cards.
        storageCard_ = nullptr;
    }

    // The cards are kept by module id: an entry whose state changes keeps its card.
    QSet<QString> present;
    // The storage card holds place 0 when present: two setups then go to places 1 and 2, otherwise
    // to 0 and 1.
    int index = storageCard_ ? 1 : 0;
    for (const EnrollmentSetup& setup : service_.setups()) {
        // The first entry for a module wins. A second one would move the same card again and leave
        // the index one too far.
        if (present.contains(setup.mid)) continue;
        present.insert(setup.mid);
        // The guarded pointer turns null if the card was deleted elsewhere; a new card then takes
        // over the entry.
        QPointer<_PendingEnrollmentCard> card = cards_.value(setup.mid);
        if (card) {
            card->setSetup(setup);
            // Taken out and put back so that the order follows the service's list. With A, B on
            // the page and B, A in the list, B is inserted at 0 and then A at 1. The widget itself
            // survives the move.
            layout_->removeWidget(card);
        } else {
            card = new _PendingEnrollmentCard(service_, setup);
            cards_.insert(setup.mid, card);
        }
        layout_->insertWidget(index++, card);
    }
    // Drops the cards whose module is no longer listed. erase returns the next entry, so the
    // iterator is advanced by hand only for those that stay.
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        if (it.value()) {
            layout_->removeWidget(it.value());
            it.value()->hide();
            // Deferred because the removal can be the result of a click on this very card's
            // button.
            it.value()->deleteLater();
        }
        it = cards_.erase(it);
    }
}

// Covers the storage card only and does nothing without one; rebuild calls it right after making
// that card to give it its first words.
void PendingEnrollmentPanel::retranslate() {
    if (!storageCard_) return;
    if (auto* body = storageCard_->findChild<QLabel*>(QStringLiteral("pendingEnrollmentBody")))
        body->setText(tr("Automatic setup could not be saved or restored. Reconnect to the device locally and retry from "
                         "Internet connection settings."));
    if (auto* retry = storageCard_->findChild<AppButton*>(QStringLiteral("Retry"))) retry->setText(tr("Retry"));
}

void PendingEnrollmentPanel::changeEvent(QEvent* event) {
    // The cards receive the change themselves.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
