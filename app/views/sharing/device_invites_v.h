#pragma once

// "Device invites": the invites waiting for the signed-in user, each accepted or declined on its own
// card. The list belongs to DeviceInviteService; the screen shows it, refreshes it when it opens and
// on a pull, and answers through it. Different invites may be answered at once; one invite never
// twice.

#include "models/device_sharing.h"
#include "platform/task.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class CScaffold;
class DeviceInviteService;
class PullToRefresh;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// One invite: a key mark for an ownership offer or a share mark, the device name, who offers it, the
// balance of an offered device, the expiry, then "Decline" and "Accept" (both disabled while busy,
// "Accept" then a small spinner).
class InviteCard : public QWidget {
    Q_OBJECT
public:
    InviteCard(DeviceInviteM invite, bool busy, std::function<void()> onAccept, std::function<void()> onDecline,
               QWidget* parent = nullptr);
    const DeviceInviteM& invite() const { return invite_; }
    // While busy both buttons are disabled and "Accept" shows the spinner instead of its label.
    void setBusy(bool busy);
    AppButton* acceptButton() const { return accept_; }
    AppButton* declineButton() const { return decline_; }
    QWidget* spinner() const { return spinner_; }
    // The texts shown, top to bottom, after the device name.
    QStringList lines() const;
    // The texts again in the current language, on the widgets there are.
    void retranslate();

    // Who offers it, by role and the inviting user's name.
    static QString _from(const DeviceInviteM& invite);

private:
    // The lines after the device name, each with its widget's name.
    QList<std::pair<const char*, QString>> _lineTexts() const;

    DeviceInviteM invite_;
    AppButton* accept_;
    AppButton* decline_;
    QWidget* spinner_ = nullptr;
    QList<QLabel*> lines_;
};

class DeviceInvitesV : public QWidget {
    Q_OBJECT
public:
    // `service` none: the registered DeviceInviteService.
    explicit DeviceInvitesV(DeviceInviteService* service = nullptr, QWidget* parent = nullptr);

    QList<InviteCard*> cards() const;
    InviteCard* card(const QString& inviteId) const;
    bool showsEmptyText() const;
    PullToRefresh* pull() const { return pull_; }
    const QSet<QString>& answering() const { return answering_; }

    // Asks first for an ownership offer and for any decline; then answers, and tells what came of it.
    Task<> _answer(DeviceInviteM invite, bool accept);

protected:
    void changeEvent(QEvent* event) override;

private:
    DeviceInviteService* service();
    Task<> refreshList();
    // Rebuilds the rows when the invites shown change; otherwise only sets each card's busy state.
    void redraw();

    QPointer<DeviceInviteService> service_;
    bool serviceSet_ = false;
    QSet<QString> answering_;
    std::optional<QList<DeviceInviteM>> drawn_;  // the invites the rows show; none before the first draw
    CScaffold* scaffold_;
    QScrollArea* list_;
    QVBoxLayout* rows_;
    PullToRefresh* pull_;
    QPointer<QLabel> empty_;
};
