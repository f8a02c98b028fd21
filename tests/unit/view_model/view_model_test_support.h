/*
 * Turns JSON literals into the parsed models that view-model tests need, each text helper going
 * through json() first, and current() combines them into one ModuleVM.
 */
#pragma once

// Helpers shared by the view-model tests.

#include "models/module_vm.h"
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace detail_view_model_test_support {

inline Json json(const char* text) { return parseJson(text); }
inline ConfigM config(const char* text) { return ConfigM::fromMap2(json(text)); }
inline StateM state(const char* text) { return StateM::fromMap(json(text)); }
// Takes an already parsed map, unlike its neighbours, so literal text must pass through json()
// first.
inline BStatM bstat(const Json& map) { return BStatM::fromMap(map); }

// Item appears only in the return type and cannot be deduced, so callers must name it, as in
// collection<DinM1>(text).
template <typename Item>
Collection<Item> collection(const char* text) {
    return Collection<Item>::fromMap(json(text));
}

// A schema-1 view model with only the given stored lists; the others absent.
inline ModuleVM current(const char* configText, const char* stateText, const char* douts = R"({"items":[]})",
                        const char* dins = R"({"items":[]})", std::optional<Collection<GroupM>> groups = std::nullopt,
                        std::optional<Collection<SensorCM1>> sensors = std::nullopt,
                        std::optional<Collection<SceneM>> scenes = std::nullopt,
                        std::optional<BStatM> status = std::nullopt) {
    // Digital inputs go in before outputs here, the reverse of this helper's own parameter order.
    // Omitted douts and dins become lists parsed from an empty items array, whereas other omitted
    // lists stay nullopt.
    return ModuleVM::from_config_state_v1(config(configText), state(stateText), WSReconnectStatus::disconnected,
                                          std::nullopt, std::move(status), collection<DinM1>(dins),
                                          collection<DoutM1>(douts), std::move(groups), std::nullopt,
                                          std::move(scenes), std::nullopt, std::move(sensors));
}

}  // namespace detail_view_model_test_support
