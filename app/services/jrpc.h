#pragma once

// The device requests: one static builder per device method. Each returns a new request object
// {"method", "params"} with its keys in the device's order; optional keys are left out, never sent
// as null. The same object goes unchanged over local HTTP, a module's local socket or the cloud.

#include "platform/json.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

struct ConfigM;
struct DinM1;
struct DoutM1;
struct GroupM;
struct InputM;
struct RelayM;
struct SceneM;
struct SensorCM1;
struct ScheduleM;
struct IFTTM;
struct AutomaticControlM;
struct LConfigM;
class SSState;

// The names and roles an IR request may carry: "n", "dev", "ky" and "bl".
struct IrLabels {
    std::optional<QString> name;
    std::optional<QString> device;
    std::optional<QString> role;
    std::optional<qint64> blaster;
};

class JRPC {
public:
    JRPC() = delete;

    static Json config_get();
    static Json config_set(const ConfigM& config, std::optional<bool> reset = std::nullopt);
    // The same for a configuration map as it stands (a stored one with a screen's edits in it).
    static Json config_set(Json params, std::optional<bool> reset = std::nullopt);
    static Json lconfig_get();
    static Json lconfig_set(const LConfigM& config, std::optional<bool> reset = std::nullopt);
    static Json lconfig_set_modbus(qint64 msi, qint64 msb);
    static Json status_get();
    static Json status_get(Json params);
    // "unixtime": the current time of Clock::I() in whole seconds.
    static Json time_set();
    static Json reboot();
    static Json diag_get();
    static Json auth_pbkey_get();
    static Json wifi_scan_sync();

    // "dur" in whole seconds (truncated) only when a duration is given.
    static Json sw_set(qint64 id, qint64 state, std::optional<std::chrono::microseconds> dur = std::nullopt);
    static Json douts_getAll();
    static Json dins_getAll();
    static Json dout_upsert(const DoutM1& output);
    static Json dout_set(qint64 index, const RelayM& relay);
    static Json din_upsert(const DinM1& input);
    static Json din_set(qint64 index, const InputM& input);

    static Json sensors_config_getAll();
    static Json sensors_upsert(const SensorCM1& sensor);
    // A sensor as a map: one the module gave, with a page's edits put in.
    static Json sensors_upsert(Json sensor);
    static Json sensors_flow_calibration(qint64 id, double percent);
    static Json sensors_flow_clear(qint64 id);
    static Json sensors_test_set(Json params);
    static Json sensors_del_by_id(qint64 id);

    static Json groups_get_all();
    static Json groups_upsert(const GroupM& group);
    static Json groups_del_by_id(qint64 id);
    static Json scenes_get_all();
    static Json scenes_upsert(const SceneM& scene);
    static Json scenes_run(qint64 id);
    static Json scene_del_by_id(qint64 id);

    static Json sched_get_all();
    static Json sched_upsert(const ScheduleM& schedule);
    static Json sched_upsert_v0(const ScheduleM& schedule);
    static Json sched_run(qint64 id);
    static Json sched_run_v0(qint64 id);
    static Json sched_del_by_id(qint64 id);
    static Json sched_del_v0(qint64 id);

    static Json ift_get_all();
    static Json ift_upsert(const IFTTM& rule);
    static Json ift_run(qint64 id);
    static Json ift_del_by_id(qint64 id);
    static Json iftt_get_v0();
    // `rules`: the list of legacy rule maps, sent as they are.
    static Json iftt_set_v0(Json rules);
    static Json acs_get_all();
    static Json acs_upsert(const AutomaticControlM& controller);
    static Json acs_del_by_id(qint64 id);

    static Json ir_codes_get_all();
    static Json ir_code_get(qint64 id);
    static Json ir_last_get();
    static Json ir_code_send(qint64 id);
    static Json ir_last_send(qint64 repeats = 1);
    // "n" and "dev" when given, "ky" when non-empty, "bl" when given and not 0.
    static Json ir_learn_start(const IrLabels& labels = {});
    static Json ir_learn_cancel();
    // As ir_learn_start, with "hash" between "ky" and "bl" when not 0.
    static Json ir_code_save_last(const IrLabels& labels, qint64 hash);
    // Each label when given (an empty role and blaster 0 are still sent).
    static Json ir_code_rename(qint64 id, const IrLabels& labels);
    static Json ir_code_delete(qint64 id);
    // A copy of a library code with "n" and "dev" always, "ky" when non-empty, "bl" when not 0.
    static Json ir_code_upsert(const Json& code, const QString& name, const QString& device, const QString& role,
                               qint64 blaster);

    static Json rf_codes_get_all();
    static Json rf_code_send(qint64 rid);
    // Carries the raw code: never sent to the cloud.
    static Json rf_code_upsert(qint64 code, const QString& name, const QString& device);
    // "rid" when an id is given, else "c" when a raw code is given.
    static Json rf_code_rename(std::optional<qint64> rid, std::optional<qint64> code, const QString& name,
                               const QString& device);
    static Json rf_code_delete(std::optional<qint64> rid, std::optional<qint64> code);

    static Json ss_state_set(SSState state);
};
