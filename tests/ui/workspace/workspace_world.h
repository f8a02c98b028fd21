#pragma once

// The workspace as the app runs it, offscreen, in the classic home's world: the real hub against
// FakeCloud, the store and the preferences in the test's folder, the signed-in user "u-1".

#include "tests/ui/home/home_world.h"
#include "dialogs/modal_frame.h"
#include "services/ws/ws_list_entry.h"
#include "started.h"
#include "views/workspace/device_workspace_v.h"
#include "views/workspace/workspace_controls_v.h"
#include "views/workspace/workspace_shell.h"

#include <QApplication>
#include <QMouseEvent>

namespace workspace_world {

using namespace std::chrono_literals;

// A left-button mouse event at `at` (in `target`'s coordinates) with the time `ms`, sent straight to
// `target`: drags whose speed the test sets.
inline void sendTimedMouse(QWidget* target, QEvent::Type type, QPointF at, quint64 ms) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(ms);
    QApplication::sendEvent(target, &event);
}

class WorkspaceWorld : public home_world::HomeWorld {
protected:
    void TearDown() override {
        workspace_ = nullptr;
        WorkspaceControlsV::workspaceGroupSelections().clear();
        HomeWorld::TearDown();
    }

    // The workspace in a window `width` wide, ready (its first module list computed).
    DeviceWorkspaceV* openWorkspace(int width = 900, int height = 800, bool waitReady = true) {
        workspace_ = new DeviceWorkspaceV;
        window_ = shownWindow(workspace_, width, height);
        QCoreApplication::processEvents();
        if (waitReady) {
            EXPECT_TRUE(waitUntil([this] { return workspace_->isReady(); }, 10s));
        }
        settle(50ms);
        return workspace_;
    }

    DeviceWorkspaceShell* shell() const { return workspace_->shell(); }
    // The shown widget of that name (a replaced body may linger, hidden, until it is deleted).
    template <typename T = QWidget>
    T* find(const QString& name) const {
        for (T* widget : window_->findChildren<T*>(name)) {
            if (widget->isVisibleTo(window_.get())) return widget;
        }
        return nullptr;
    }
    // A module that the hub found on the LAN and nobody decided about.
    static WsListEntry newDevice(const QString& mid, Instant now) {
        WsListEntry entry;
        entry.mid = mid;
        entry.firstSeen = now;
        entry.lastUpdated = now;
        return entry;
    }

    DeviceWorkspaceV* workspace_ = nullptr;
};

}  // namespace workspace_world
