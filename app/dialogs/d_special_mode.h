#pragma once

// Demo and offline mode work without a real sign-in. The dialog says which of them is active, lists
// what needs a signed-in account, offers to stay or to sign in, and in demo mode holds the switch of
// the simulated sample devices. The cloud indicator of the home header, in normal mode, says what the
// cloud link is doing when tapped and asks for a new link when there is none.

#include "dialogs/dialog_card.h"
#include "models/ws_reconnect_status.h"
#include "platform/page_guard.h"
#include "platform/task.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppButton;
class WToggle;

// What the dialog does for the user; the screen that opens it passes these.
struct SpecialModeActions {
    // Leaves the special mode for the sign-in; run once the dialog has closed.
    std::function<Task<>()> signOut;
    // The sample devices (demo mode): whether they are shown, a call on each change of that for the
    // life of `context`, and the change itself (fails when it was not stored).
    std::function<bool()> showSampleDevices;
    std::function<void(QObject* context, std::function<void()> changed)> followSampleDevices;
    std::function<Task<>(bool on)> setShowSampleDevices;
};

// The switch of the sample devices: disabled while a change is stored.
class SampleDevicesToggle : public QWidget {
    Q_OBJECT
public:
    explicit SampleDevicesToggle(SpecialModeActions actions, QWidget* parent = nullptr);
    WToggle* toggle() const { return toggle_; }
    bool saving() const { return saving_; }

private:
    void redraw();
    void flip(bool on);
    Task<> store(PageGuard<SampleDevicesToggle> self, std::function<Task<>(bool on)> change, bool on);
    SpecialModeActions actions_;
    WToggle* toggle_;
    bool saving_ = false;
};

class SpecialModeDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    SpecialModeDialog(bool isDemo, SpecialModeActions actions, QWidget* parent = nullptr);
    bool isDemo() const { return isDemo_; }
    // "Demo" or "Offline" in the current language: the word the composed texts place.
    static QString modeWord(bool isDemo);
    AppButton* stayButton() const { return stay_; }
    AppButton* signInButton() const { return signIn_; }
    SampleDevicesToggle* sampleDevices() const { return samples_; }

private:
    bool isDemo_;
    AppButton* stay_;
    AppButton* signIn_;
    SampleDevicesToggle* samples_ = nullptr;
};

// Opens the dialog and returns at once; nothing when a dialog of the app is already open. A tap
// beside it leaves it open.
void showSpecialModeDialog(bool isDemo, SpecialModeActions actions);
// What a tap on the cloud indicator says: connected, connecting, or "Reconnecting to cloud…" and
// `requestCloudLink` (which the link itself may decline).
void onCloudIconTap(WSReconnectStatus status, const std::function<void()>& requestCloudLink);
