#pragma once

// "Sharing" of one cloud module: who else has access (members, and invites waiting for acceptance),
// sharing with another user by phone number, withdrawing an invite, removing a member and handing the
// module over (ownership transfer). The screen checks no rights: the cloud accepts or refuses each
// request. Nothing is stored; the list lives as long as the screen.

#include "models/device_sharing.h"
#include "platform/task.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CScaffold;
class QLabel;
class QToolButton;
class QVBoxLayout;

// One listed member or waiting invite: the phone (left to right), the subtitle, an hourglass while
// pending, and the red remove button at the end.
class ShareMemberRow : public QWidget {
    Q_OBJECT
public:
    ShareMemberRow(DeviceMemberM member, std::function<void()> onRemove, QWidget* parent = nullptr);
    const DeviceMemberM& member() const { return member_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QToolButton* removeButton() const { return remove_; }

private:
    DeviceMemberM member_;
    QLabel* subtitle_ = nullptr;
    QToolButton* remove_;
};

class ShareWithV : public QWidget {
    Q_OBJECT
public:
    explicit ShareWithV(QString mid, QWidget* parent = nullptr);

    enum class LoadOutcome { loaded, accessRefused, failed };

    const QString& mid() const { return mid_; }
    const QList<DeviceMemberM>& members() const { return members_; }
    bool busy() const;
    bool listAvailable() const { return listAvailable_; }
    QList<ShareMemberRow*> memberRows() const;
    QPushButton* shareButton() const { return share_; }
    QPushButton* transferButton() const { return transfer_; }

    // The subtitle of a row: the name, the waiting text, or both joined by " · "; none for a member
    // without a name.
    static std::optional<QString> _subtitle(const DeviceMemberM& member);
    // The first waiting invite to `phone` (same last ten digits) that is, or is not, an ownership offer.
    static std::optional<DeviceMemberM> _pendingInviteFor(const QList<DeviceMemberM>& members, const QString& phone,
                                                          bool ownershipOffer);

    Task<LoadOutcome> _init(bool reportErrors = true);
    Task<> _share();
    Task<> _transfer();
    Task<> _remove(DeviceMemberM member);

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<std::optional<QString>> _askPhone();
    Task<> _transferDone();
    void setBusy(bool busy);
    void redraw();

    QString mid_;
    QList<DeviceMemberM> members_;
    QList<QPointer<ShareMemberRow>> rows_;
    bool listAvailable_ = true;
    CScaffold* scaffold_;
    QVBoxLayout* content_;
    QPushButton* share_ = nullptr;
    QPushButton* transfer_ = nullptr;
};
