/*
 * Gathers the modules offered in a support form from the account, the local stores and the hub's
 * device list, and merges them into one sorted list. Loading collects the sources; merging works
 * on its arguments alone. Entries are matched by supportMidKey, so two spellings with the same key
 * become one option.
 */
#include "services/support/support_device_options.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "platform/registry.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QHash>

#include <algorithm>

QList<SupportDeviceOption> mergeSupportDeviceOptions(const QList<SupportDeviceOption>& account, const QList<ConfigM>& local) {
    QList<SupportDeviceOption> options;
    // The stored positions stay valid because options are appended or replaced in place until the
    // final sort, when the map is no longer needed.
    QHash<QString, qsizetype> indexOf;  // by module key
    for (const SupportDeviceOption& option : account) {
        if (option.mid.trimmed().isEmpty()) continue;
        const QString key = supportMidKey(option.mid);
        if (const auto it = indexOf.constFind(key); it != indexOf.cend()) {
            options[*it] = option;  // a later duplicate takes the earlier one's place
        } else {
            indexOf.insert(key, options.size());
            options.append(option);
        }
    }
    // Runs after the account pass, so a local entry can fill a missing name but does not replace
    // one that is there.
    for (const ConfigM& config : local) {
        const QString mid = config.mid.value_or(QString()).trimmed();
        if (mid.isEmpty()) continue;
        const QString nodeName = config.nodeName.value_or(QString()).trimmed();
        const std::optional<QString> name = nodeName.isEmpty() ? std::nullopt : std::optional<QString>(nodeName);
        const QString key = supportMidKey(mid);
        const auto it = indexOf.constFind(key);
        if (it == indexOf.cend()) {
            indexOf.insert(key, options.size());
            options.append(SupportDeviceOption{mid, name, false});
        } else if (!options[*it].name && name) {
            // Also applies between local entries: if the first configuration of a module has no
            // name, a later one can supply it.
            options[*it].name = name;
        }
    }
    // Lower-casing puts "alpha" before "Zeta", which a plain comparison would order the other way
    // round.
    const auto label = [](const SupportDeviceOption& option) { return option.displayName().value_or(option.mid).toLower(); };
    std::stable_sort(options.begin(), options.end(), [&label](const SupportDeviceOption& a, const SupportDeviceOption& b) {
        if (a.accountDevice != b.accountDevice) return a.accountDevice;
        const QString labelA = label(a);
        const QString labelB = label(b);
        if (labelA != labelB) return labelA < labelB;
        // Equal labels fall back to the id, so two devices with the same name keep a predictable
        // order.
        return a.mid < b.mid;
    });
    return options;
}

Task<QList<SupportDeviceOption>> loadSupportDeviceOptions() {
    // Both local reads start before the account is asked.
    Task<QList<ConfigM>> storedRead = ConfigDao::I().query();
    Task<QList<ConfigM>> dataRead = DataDao::I().queryConfigs();
    QList<SupportDeviceOption> account;
    try {
        // Only this read is guarded. If it throws, `account` stays empty and the local modules are
        // still offered.
        account = co_await RPC_Remote_Service::I().v1_module_list_for_user();
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Failed to load account devices for support: ") + QString::fromUtf8(e.what()));
    }
    QList<ConfigM> local = co_await std::move(storedRead);
    // The order of appending decides names: for a module without an account name, the first named
    // entry among stored configurations, data store and hub wins.
    local += co_await std::move(dataRead);
    // The hub is optional here; when none is registered, the stored modules are used alone.
    if (auto* hub = Registry::tryFind<WsHub>()) {
        for (const WsListEntry& entry : hub->devices().values()) {
            if (entry.show == false) continue;  // refused in the device list
            if (entry.config) {
                local.append(*entry.config);
            } else {
                // A device without a configuration still becomes an option, with its id and no
                // name.
                ConfigM onlyId;
                onlyId.mid = entry.mid;
                local.append(onlyId);
            }
        }
    }
    co_return mergeSupportDeviceOptions(account, local);
}
