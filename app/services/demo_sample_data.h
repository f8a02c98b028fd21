#pragma once

// The built-in data of demo mode's two sample modules: the documents written into the store when the
// sample modules are shown, and the cloud-only answers (event history, alert rules, credit) given in
// place of the cloud. Everything here is built on demand and never stored by this file.

#include "models/device_sharing.h"
#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>  // DemoSampleDocument holds a document by value

#include <optional>

struct DemoSampleDocument {
    QString kind;  // "config", "douts", ... "bstat"
    Json doc;
};

class DemoSampleData {
public:
    // "DEMO-TZ5-001" then "DEMO-TZ5-002".
    static const QList<QString>& moduleIds();

    // The module's documents in the order they are written: config, douts, dins, scheds, ifts,
    // scenes, groups, acs, sensors and bstat; `now` gives "lastOnline".
    static QList<DemoSampleDocument> documents(const QString& mid, Instant now);
    // The module's state map ("time" and "uat" from `now`).
    static Json state(const QString& mid, Instant now);

    // Sensor configuration entries and state readings of the sample modules.
    static Json _demoTankConfig(int id, const QString& name, int volume);
    static Json _demoClimateConfig(const QString& name);
    static Json _demoFlowConfig();
    // {"i", "s", "values"}: a status of 1 gets the bits 0x20 and 0x40 added (97).
    static Json _demoSensorState(int id, Json values, int status = 1);

    // The module's 250 events, newest first, their ages measured back from `anchor`.
    static QList<Json> eventHistory(const QString& mid, Instant anchor);
    // One page of `history` (already filtered): {"mid", "items" oldest first, "next" when more}.
    static Json eventPage(const QString& mid, const QList<Json>& history, const std::optional<QString>& before);
    static Json alertRules();
    static DeviceCreditM credit(const QString& mid);
};
