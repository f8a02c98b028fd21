#pragma once

// One module of the device list: the open area (avatar, title, badges, state line), the expander,
// the overflow menu, the chips, the details while expanded and the approval buttons. It decides
// nothing: every control calls one of the screen's callbacks.

#include "services/ws/ws_list_entry.h"
#include "views/devices/device_state.h"
#include "views/devices/devices_list.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>

class DevCrashBadge;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

struct _DeviceCardCallbacks {
    std::function<void()> open, toggleExpanded, approve, hide, restore, refresh, copyId, copyIp, changeIp, remove;
};

class _DeviceCard : public QFrame {
    Q_OBJECT
public:
    _DeviceCard(const WsListEntry& entry, const _DeviceState& state, bool expanded, Instant now,
               _DeviceCardCallbacks callbacks, QWidget* parent = nullptr);

    const QString& mid() const { return mid_; }
    // New values for the same module, shown where the card's parts stand (focus and presses stay).
    void setData(const WsListEntry& entry, const _DeviceState& state, bool expanded, Instant now);
    void setCallbacks(_DeviceCardCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // The overflow menu's values in order ("approve", "hide", …; "" for a divider).
    QStringList menuValues() const;
    // Builds the overflow menu for the entry; the caller shows it.
    QMenu* buildMenu(QWidget* parent) const;
    QToolButton* moreButton() const { return more_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static QString deviceTitleText_(const WsListEntry& entry);
    void placePart(QPointer<QWidget>& slot, QWidget* made, int at);

    QString mid_;
    std::optional<bool> show_;
    _DeviceCardCallbacks callbacks_;
    QToolButton* more_;
    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* titleRow_ = nullptr;
    QLabel* avatar_ = nullptr;
    QLabel* avatarDot_ = nullptr;
    QLabel* title_ = nullptr;
    DevCrashBadge* crashBadge_ = nullptr;
    QWidget* stateDot_ = nullptr;
    QLabel* stateLabel_ = nullptr;
    QToolButton* expand_ = nullptr;
    QPointer<QWidget> chipsBox_, details_, actions_;
    QString chipsKey_, detailsKey_, actionsKey_;
    bool actionsMade_ = false;
    QColor border_;  // the state colour, faded
    qreal borderWidth_ = 1;
};
