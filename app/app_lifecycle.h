#pragma once

// The app's life cycle: whether it is in the foreground, and the work that runs when it comes back
// or leaves. "Background" on the desktop means minimised or hidden, never merely unfocused: the
// window host maps its window's state onto these states (see the shell).

#include "platform/task.h"

#include <functional>

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// True from process start; false while the app is in the background (LAN scanning runs only while
// it is true). Written only by the resume and suspend callbacks.
bool appInForeground();

// Turns each lifecycle state into the resume or the suspend callback (hidden: nothing) and awaits it.
class LifecycleEventHandler {
public:
    using Callback = std::function<Task<>()>;
    LifecycleEventHandler(Callback resume, Callback suspend);

    Task<> didChangeAppLifecycleState(AppLifecycleState state);

private:
    Callback resume_;
    Callback suspend_;
};

// The services the resume and suspend work reach; an empty step is a service that is not registered.
struct LifecycleSteps {
    std::function<void()> appLockResumed;
    std::function<void()> appLockBackgrounded;
    std::function<Task<>()> hubResumed;
    std::function<Task<>()> locationsSync;
    std::function<Task<>()> updatePolicyResumed;
    std::function<Task<>()> inboxRefresh;

    // The steps of the services registered now.
    static LifecycleSteps fromRegistry();
};

// In this order: the foreground flag, the app lock, the hub (awaited; its failure is logged and the
// rest still runs), then the location sync, the update policy and the inbox, started together.
Task<> appResumed(LifecycleSteps steps);
// The background flag, and the app lock remembers when the app left.
Task<> appSuspended(LifecycleSteps steps);
