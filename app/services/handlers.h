#pragma once

// The command handlers that screens call when the user acts on a module: each builds the device
// request, sends it through the command router, judges the reply, tells the user, updates the stored
// module data and rebuilds the module list followed by the app-wide refresh signal.
//
// The shared way of doing this (sending a current-form request, judging the reply, the notices, the
// rebuild) is the first block of the class (handlers.cpp); every handler goes through it.

#include "models/c_icon.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/lconfig.h"
#include "models/module_config.h"
#include "models/module_vm.h"
#include "models/security_states.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/communication_service.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct AutomaticControlM;
struct IFTTM;
struct ScheduleM;

// A list of a module that a screen reads before it lets the user add to it.
enum class ModuleListKind { rules, schedules, controllers, scenes, groups };

class Handlers {
    Q_DECLARE_TR_FUNCTIONS(Handlers)

public:
    // ---- Shared pieces (handlers.cpp) ----

    // Sends a current-form request through the router: local road while the module's local link is
    // connected, cloud road while its cloud access is enabled, its local IP and id. `options` other
    // than the id keep what the caller set.
    static Task<std::optional<Json>> _send(ModuleVM vm, Json request, SendOptions options = {});
    // True when the reply is a success. A failed reply shows its failure text as a long info notice
    // (4 s) and gives false; no reply gives false without a notice (the router has told the user).
    static bool _rpc_accepted(const std::optional<Json>& reply);
    // Rebuilds the app-wide module list from the store, then fires the refresh signal.
    static Task<> _rebuildAndRefresh();
    // The error notice of a failed command, asked for `duration` (the notice service caps it).
    static void _errorNotice(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(20));
    // The text a failure shows: a cloud client's error through the shared error text, others their own.
    static QString _failureText(std::exception_ptr failure);

    // ---- Switching (handlers_switching.cpp) ----

    // Switches the output to the opposite of its state bit; a hidden or locked output only shows
    // "Output is locked by the security system".
    static Task<> onSwitchTap(ModuleVM vm, qint64 id);
    static Task<> _onSwitchCmdRaw(ModuleVM vm, qint64 id, qint64 target,
                                  std::optional<std::chrono::microseconds> duration = std::nullopt);
    // Asks for an on-time and switches the output on for it.
    static Task<> onSwitchLongTap(ModuleVM vm, qint64 id);
    // A simulated module: the stored bit follows, nothing is sent.
    static Task<> _demoSwitchToggle(ModuleVM vm, qint64 id, qint64 target);
    // Fetches a list (outputs or inputs) and stores it.
    static Task<> _reloadIo(ModuleVM vm, Json request);

    // The on-time picker the UI installs (the duration sheet); none = dismissed. Without one the
    // long tap does nothing.
    using DurationPicker = std::function<Task<std::optional<std::chrono::seconds>>(std::chrono::seconds initial)>;
    static void setDurationPicker(DurationPicker picker);

    // ---- Output and input names and icons (handlers_io.cpp) ----

    // What the name-and-icon sheet gives back.
    struct NameAndIcon {
        QString name;
        std::optional<CIcon> icon;
    };
    // The name-and-icon sheet the UI installs; none = dismissed. Without one a long press does nothing.
    using NameIconEditor = std::function<Task<std::optional<NameAndIcon>>(std::optional<CIcon> icon, std::optional<QString> name)>;
    static void setNameIconEditor(NameIconEditor editor);

    // Renames an output or input (and changes its icon) from a long press: legacy firmware over the
    // local socket into its stored configuration's entry, current firmware with an upsert and a reload.
    static Task<> onSubmoduleOutputLongTap(ModuleVM vm, qint64 id);
    static Task<> onSubmoduleInputLongTap(ModuleVM vm, qint64 id);

    // ---- Collection edits (handlers_collections.cpp) ----

    // Each sends one change of a module's list (schedules, rules, controllers, scenes, groups) and,
    // once the module accepted it, makes the same change to the stored copy so that screens show it
    // before the module's next push. A refused or missing reply leaves the store as it was.
    static Task<bool> sched_upsert(ModuleVM vm, ScheduleM schedule);
    static Task<> sched_del(ModuleVM vm, qint64 id);
    static Task<> sched_run(ModuleVM vm, qint64 id);
    // The first read of one of the module's lists, the rules ("ift.get_all", legacy "iftt.get"),
    // schedules ("sched.get_all"), controllers ("acs.get_all"), scenes ("scenes.get_all") or groups
    // ("groups.get_all"): until it is in the app a new item
    // could take the id of one the app has never seen. The answer is stored as a pushed list is (the
    // legacy forms normalised), only when it is this module's list of that kind and reads as a list;
    // then the module list is rebuilt and the refresh signal fired. False when nothing usable came
    // back; the user is not told (the screen shows its unread state).
    static Task<bool> list_load(ModuleVM vm, ModuleListKind kind);
    static Task<bool> ift_upsert(ModuleVM vm, IFTTM rule);
    // Saves the rule switched on or off, once at a time: false, sending nothing, while a switch of the
    // same rule is on its way.
    static Task<bool> ift_setEnabled(ModuleVM vm, IFTTM rule, bool enabled);
    static Task<> ift_del(ModuleVM vm, qint64 id);
    static Task<> ift_run(ModuleVM vm, qint64 id);
    // Why adding to such a list waits: its items have not been read from the module.
    static QString unreadListText(const QString& kind);
    // The card's on/off toggle saves without leaving its page: `pop_on_success` false.
    static Task<bool> acs_upsert(ModuleVM vm, AutomaticControlM controller);
    static Task<> acs_del(ModuleVM vm, qint64 id);
    static Task<bool> scene_upsert(ModuleVM vm, SceneM scene);
    static Task<> scene_del(ModuleVM vm, qint64 id);
    static Task<> scene_run(ModuleVM vm, qint64 id);
    static Task<bool> group_upsert(ModuleVM vm, GroupM group);
    static Task<> group_del(ModuleVM vm, qint64 id);

    // Legacy schedule requests, sent as they are; the router's reply.
    static Task<std::optional<Json>> _sched_del_send_v0(ModuleVM vm, qint64 id);
    static Task<std::optional<Json>> _sched_run_send_v0(ModuleVM vm, qint64 id);
    // The stored schedule list (both API versions): the schedule removed by id when a list is stored.
    static Task<> _sched_cache_del_v0(ModuleVM vm, qint64 id);
    // A legacy module takes only its whole rule list. Until its rules have been read into the app,
    // nothing is sent (a new list could drop rules the app never saw): the user is told, and the
    // answer is none. `rules`: the list of legacy rule maps.
    static Task<std::optional<Json>> _ift_set_send_v0(ModuleVM vm, Json rules);
    static Task<Collection<RawMap>> _ift_cache_load_or_create_v0(ModuleVM vm);
    // The stored legacy rule list after an accepted change: the list the module took; its "_c" is
    // the number of rules.
    static Task<> _ift_cache_set_v0(ModuleVM vm, Json rules);

    // ---- Status and security (handlers_status.cpp) ----

    // Reads the module's status and stores it under the state rule; true when a state was stored.
    static Task<bool> status_get(ModuleVM vm, bool localOnly = false, std::optional<Json> params = std::nullopt,
                                 bool quiet = false, bool silent = false);
    static Task<> on_security_system_state_tap(ModuleVM vm, SSState state);

    static bool isLocallyConnected(const ModuleVM& vm);

    // ---- Module actions (handlers_module.cpp) ----

    // The module pages the UI installs. `details` opens the classic page with a settings callback,
    // `detailsV2` the newer page; both complete when the page has closed. `settings` opens the general
    // settings page with the stored configuration, its flag and the module, and gives the page's
    // result when it closes. A page without an installed opener does not open (logged).
    struct ModulePages {
        std::function<Task<>(ModuleVM vm, std::function<Task<>()> openSettings)> details;
        std::function<Task<>(ModuleVM vm)> detailsV2;
        std::function<Task<std::optional<Json>>(ConfigM config, bool flag, ModuleVM vm)> settings;
    };
    static void setModulePages(ModulePages pages);

    // Opens the module's page (classic or newer by API version); refreshes once it has closed.
    static Task<> onModuleTap(ModuleVM vm);
    // Opens the general settings, only over a verified local route.
    static Task<> onModuleSettingsTap(ModuleVM vm);
    // Removes the module from the account, then its local data; true when the cloud confirmed.
    static Task<bool> onDeleteModuleRemote(ModuleVM vm);
    // Removes the module's local data; the hub keeps it, hidden.
    static Task<> onForgetModuleLocal(ModuleVM vm);
    // Hides the module; its data stays.
    static Task<> onHideModuleLocal(ModuleVM vm);
    static Task<> _deleteModuleLocalCache(ModuleVM vm, bool keepHidden);
    // Every stored trace of the module, one store after the other, then the hub entry (hidden or
    // removed) and a rebuild.
    static Task<> deleteModuleLocalCacheByMid(QString mid, bool keepHidden, std::optional<QString> ip = std::nullopt,
                                              std::optional<ConfigM> registryConfig = std::nullopt);
    // The few fields the hub keeps of a hidden module.
    static ConfigM _moduleRegistryConfig(const ModuleVM& vm);
    // Switches the module's cloud access over the verified local route; failures are rethrown.
    static Task<> onRemoteNetworkSet(ModuleVM vm, bool enable);
    static Task<> _remote_network_apply_cache_v0(ModuleVM vm, bool enabled);
    static Task<> _set_config_network_cache_v0(ModuleVM vm, NetworkConnection_t network);
    // Saves an edited output, input or local configuration on the module; the store follows. True
    // once the module accepted it: the screen that asked then closes itself (Navigator::closePage).
    static Task<bool> on_dout_save(ModuleVM vm, DoutM1 output);
    static Task<bool> on_din_save(ModuleVM vm, DinM1 input);
    // The local configuration ("lconfig.set" with "reset" true) goes only over the module's verified
    // local route: without one the user is told to connect to the module's Wi-Fi and nothing is sent.
    // "Saved, restarting..." once taken; a refusal shows the module's text.
    static Task<bool> on_lconfig_save(ModuleVM vm, LConfigM config);
};
