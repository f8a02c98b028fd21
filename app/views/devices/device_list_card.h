#pragma once

// One module of the device list: the open area (avatar, title, badges, state line), the expander,
// the overflow menu, the chips, the details while expanded and the approval buttons. It decides
// nothing: every control calls one of the screen's callbacks.

#include "services/ws/ws_list_entry.h"
#include "views/devices/device_state.h"
#include "views/devices/devices_list.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QMenu;
class QToolButton;

struct _DeviceCardCallbacks {
    std::function<void()> open, toggleExpanded, approve, hide, restore, refresh, copyId, copyIp, changeIp, remove;
};

class _DeviceCard : public QFrame {
    Q_OBJECT
public:
    _DeviceCard(const WsListEntry& entry, const _DeviceState& state, bool expanded, Instant now,
               _DeviceCardCallbacks callbacks, QWidget* parent = nullptr);

    const QString& mid() const { return mid_; }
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

    QString mid_;
    std::optional<bool> show_;
    _DeviceCardCallbacks callbacks_;
    QToolButton* more_;
    QColor border_;  // the state colour, faded
    qreal borderWidth_ = 1;
};
