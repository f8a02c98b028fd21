#pragma once

// The cloud's device-task methods: "module.tasks" lists the open tasks a test put in, and
// "module.tasks_report" keeps every report it is sent, or refuses them with the cloud's error reply.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QList>

class RpcEndpoint;

class FakeCloudTasks {
public:
    void install(RpcEndpoint& endpoint);

    void setItems(Json items) { items_ = std::move(items); }
    void setRefuseReports(bool refuse) { refuseReports_ = refuse; }

    int fetches() const { return fetches_; }
    // The params of every report taken (refused ones too), in arrival order.
    const QList<Json>& reports() const { return reports_; }

private:
    Json items_ = Json::array();
    bool refuseReports_ = false;
    int fetches_ = 0;
    QList<Json> reports_;
};
