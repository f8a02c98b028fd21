#pragma once

// What the condition-group editor holds while it is open, apart from its widgets: one entry per
// input, output, sensor value and the internet (keyed "TypeName:id:subid"), the time range, the
// security mode and alarm status, and the RF and IR choices with their loaded code lists. It is
// filled from the group the rule editor gives and turns back into a new group on save.
//
// Conditions the editor has no place for are not lost: the legacy temperature, humidity and level
// meter kinds, and the earlier of two conditions the editor holds once (two time ranges, RF or IR
// conditions, security modes or alarm statuses, or two conditions on the same input, output, sensor
// value or the internet), are handed back as they came, after the edited ones.

#include "models/iftt_rule.h"
#include "models/ir_code.h"
#include "models/module_vm.h"
#include "models/rf_code.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// One input, output, sensor-value or internet condition as the editor edits it.
struct IftCondEntry {
    bool enabled = false;
    // Inputs and outputs: 1 on, 0 off; internet: 1 connected, 0 disconnected; sensor values: 1 "at
    // least", 0 "less than".
    std::optional<int> state;
    QString value;    // a sensor's threshold, as typed
    QString timeout;  // whole seconds, as typed; empty: none
    QString margin;   // a sensor's re-arm margin, as typed; empty: none
};

class IftCondGroup {
    Q_DECLARE_TR_FUNCTIONS(IftCondGroup)

public:
    struct TimeRange {
        bool enabled = false;
        int startHour = 8;
        int startMinute = 0;
        int endHour = 18;
        int endMinute = 0;
        qint64 days = 127;  // bit 0 Saturday … bit 6 Friday; higher bits kept as they are
        bool inverted = false;
        // A given start or end that is no time of day (negative, past 24:00): shown as 00:00, as a
        // missing one, and handed back as it came until the user picks that time.
        std::optional<qint64> keptStart;
        std::optional<qint64> keptEnd;
    };
    // The security mode (an SSState code) or the alarm status (an SSRuntimeState code).
    struct SecurityBlock {
        bool enabled = false;
        std::optional<int> value;
        QString timeout;
    };
    struct Rf {
        bool enabled = false;
        std::optional<qint64> storedId;
        std::optional<qint64> raw;
        std::optional<qint64> timeout;  // not edited here; none: 1100 on save
        QList<RFCodeM> codes;
        bool loading = false;
        std::optional<QString> error;
    };
    struct Ir {
        bool enabled = false;
        std::optional<qint64> codeId;
        std::optional<qint64> hash;
        QList<IRCodeM> codes;
        bool loading = false;
        std::optional<QString> error;
    };
    // One entry of the RF drop-down: a loaded code, or the current choice that no loaded code has.
    struct RfChoice {
        qint64 key = 0;
        QString name;
        bool extra = false;
    };
    struct Saved {
        QList<IfBase> group;
        std::optional<QString> problem;  // the first one found; the group is then not to be used
    };

    IftCondGroup(const QList<IfBase>& group, ModuleVM module);

    const ModuleVM& module() const { return module_; }

    // "DI_Trigger:3:", "Sensor:4:1".
    static QString keyOf(const IfType& type, qint64 id, std::optional<qint64> subId = std::nullopt);
    // The entry under `key`, created (switched off, empty) when missing.
    IftCondEntry& entry(const QString& key);
    const IftCondEntry* find(const QString& key) const;
    // Every key, in the order the entries were created.
    const QStringList& keys() const { return order_; }

    // The On/Off (connected/disconnected) pills of an input, output or the internet: tapping the
    // selected state switches the entry off, any other tap switches it on with that state.
    void tapState(const QString& key, int state);
    // A sensor row's switch: on keeps its state, or "at least" when it has none; off forgets it.
    void setSensorOn(const QString& key, bool on);
    // A sensor row's comparison pill: "at least" becomes "less than", anything else "at least".
    void flipComparison(const QString& key);
    // Sets or clears bit `day` (0 Saturday … 6 Friday) of the time range.
    void toggleDay(int day);
    // The time range's start or end as minutes of the day, and a picked one.
    int rangeMinute(bool start) const;
    void setRangeMinute(bool start, int minuteOfDay);

    Saved save() const;

    // "08:00 – 18:00 · daily", "… · 2 days Inverted".
    QString timeRangeSummary() const;
    // "daily" when bits 0 to 6 are all set, else the number of those set: "1 day", "2 days".
    static QString dayText(qint64 mask);
    // The default margin a sensor value type gets from the module when none is written.
    static QString defaultMarginText(std::optional<SensorType_t> type);

    // ---- RF ----
    // A code's key: its stored-code id, else its raw code, else 0.
    static qint64 rfKey(const RFCodeM& code);
    std::optional<qint64> chosenRfKey() const;
    QList<RfChoice> rfChoices() const;
    // Picks the loaded code with `key`; the key of the extra entry keeps the choice.
    void chooseRf(qint64 key);
    // The load did not start: the module has no verified local link.
    void rfNoLocalLink();
    void rfLoadStarted();
    // The module's codes; hidden ones are left out.
    void rfLoaded(QList<RFCodeM> codes);
    // The load failed with `text`: shown, and the codes of the module's configuration stand in.
    void rfFailed(const QString& text);

    // ---- IR ----
    // The loaded codes, then the current choice when no loaded code has its id ("IR Remote").
    QList<IRCodeM> irChoices() const;
    // Picks the first shown code with `id`.
    void chooseIr(qint64 id);
    void irLoadStarted();
    // The module's codes; a choice by hash alone takes the id of the first code with that hash.
    void irLoaded(QList<IRCodeM> codes);
    void irFailed(const QString& text);

    TimeRange timeRange;
    SecurityBlock securityMode;
    SecurityBlock alarmStatus;
    Rf rf;
    Ir ir;

private:
    void fill(const QList<IfBase>& group);

    ModuleVM module_;
    std::map<QString, IftCondEntry> entries_;  // references stay valid while others are added
    QStringList order_;
    // Conditions handed back as given, with their place in the given group.
    QList<std::pair<int, IfBase>> kept_;
};
