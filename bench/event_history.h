#pragma once

// A module's event history as the history benchmarks want it: `count` raw records newest first, ten
// minutes apart, ten kinds in turn, every third one by a named user and every tenth a schedule edit.
// pageOf(all, before, size) cuts a page as the cloud does: newest first, each page oldest first.

#include "platform/json.h"
#include "platform/task.h"
#include "services/event_history_pager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace bench {

inline std::shared_ptr<const QList<Json>> eventHistory(int count) {
    static const char* types[] = {"DO_CHG", "SS_ARM", "SCH_RUN", "ESP_ONL", "DI_CHG", "OBJ_CHG", "SS_TRG", "IFT_RUN", "ESP_OFL", "SCN_RUN"};
    auto events = std::make_shared<QList<Json>>();
    for (int i = 0; i < count; ++i) {
        Json raw = Json::object();
        raw["eid"] = "e" + std::to_string(i);
        raw["type"] = types[i % 10];
        raw["v1"] = i % 8;
        raw["v2"] = i % 2;
        raw["ts_server"] = qint64(1714557600000) - qint64(i) * 600000;
        if (i % 3 == 0) {
            raw["a"] = "app";
            raw["an"] = "User " + std::to_string(i % 7);
            raw["p"] = "windows";
        }
        if (i % 10 == 5) raw["entity"] = "sched", raw["op"] = "update";
        events->append(std::move(raw));
    }
    return events;
}

inline Task<EventHistoryPage> pageOf(std::shared_ptr<const QList<Json>> all, std::optional<QString> before, int size) {
    const int offset = before ? before->toInt() : 0;
    EventHistoryPage page;
    const int end = std::min<int>(int(all->size()), offset + size);
    for (int i = end - 1; i >= offset; --i) page.items.append(all->at(i));
    if (end < all->size()) page.next = QString::number(end);
    co_return page;
}

}  // namespace bench
