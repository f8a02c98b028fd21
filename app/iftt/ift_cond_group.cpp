/*
 * Turns a list of stored conditions into state an editor can change, and back again. The
 * constructor runs fill, which spreads the conditions over the blocks for time range, RF, IR and
 * security and over keyed entries; what the editor cannot show goes to kept_. Taps and setters
 * change that state, and save checks it and builds a new list together with the first problem it
 * meets. RF and IR codes arrive separately, by a started call and then a loaded or failed one, and
 * are matched against the choice already held.
 */
#include "iftt/ift_cond_group.h"

#include "iftt/ift_page_frame.h"
#include "iftt/ift_texts.h"
#include "l10n/local_number.h"
#include "services/code_list_reply.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace detail_ift_cond_group {

// A state or status code from a condition's "v": the nearest whole number, halves away from zero.
std::optional<int> roundedCode(std::optional<double> value) {
    // The bound keeps the value within int, whose cast from a larger double, a NaN or an infinity
    // would be undefined.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 1e9) return std::nullopt;
    return int(std::round(*value));
}

// A missing, zero or negative timeout shows as an empty field.
QString timeoutText(std::optional<qint64> timeout) { return timeout && *timeout >= 1 ? QString::number(*timeout) : QString(); }

// A finite decimal number typed by the user ("1e3" too); none for anything else ("nan", "inf").
std::optional<double> typedNumber(const QString& text) { return IfBase::_to_double_v0(Json(text.trimmed().toStdString())); }

// A failure always shows a text, also when the module named none ({"error": ""}).
QString failureText(const QString& text) {
    // The test for blank text comes after cleanError, so a text that it leaves empty gets the
    // default too.
    const QString cleaned = CodeListReply::cleanError(text);
    return cleaned.trimmed().isEmpty() ? CodeListReply::tr("Error sending data") : cleaned;
}

}  // namespace detail_ift_cond_group

using namespace detail_ift_cond_group;

IftCondGroup::IftCondGroup(const QList<IfBase>& group, ModuleVM module) : module_(std::move(module)) { fill(group); }

// A type named "T" with id 5 gives "T:5:", and with sub-id 2 "T:5:2". save splits the key at the
// colons again, so a type name must hold none.
QString IftCondGroup::keyOf(const IfType& type, qint64 id, std::optional<qint64> subId) {
    return QString::fromLatin1(type.name) + QLatin1Char(':') + QString::number(id) + QLatin1Char(':') + (subId ? QString::number(*subId) : QString());
}

// Creates the entry on first use and records its key in order_, which save walks, so conditions
// are written in the order they first appeared. Each key in order_ therefore has an entry. To look
// without adding one, use find.
IftCondEntry& IftCondGroup::entry(const QString& key) {
    const auto found = entries_.find(key);
    if (found != entries_.end()) return found->second;
    order_.append(key);
    return entries_[key];
}

const IftCondEntry* IftCondGroup::find(const QString& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

// Clears nothing first, so it expects a freshly built object. The locals remember the last
// condition seen for each block or key, with its index, until a later one displaces it.
void IftCondGroup::fill(const QList<IfBase>& group) {
    std::optional<std::pair<int, IfBase>> lastTimeRange, lastRf, lastIr, lastSecurityMode, lastAlarmStatus;
    std::map<QString, std::optional<std::pair<int, IfBase>>> lastByKey;
    // A later condition of a kind the editor holds once replaces the earlier one on screen; the
    // earlier one is handed back as it came.
    const auto supersede = [this](std::optional<std::pair<int, IfBase>>& last, int index, const IfBase& condition) {
        if (last) kept_.append(*last);
        last = std::pair<int, IfBase>(index, condition);
    };
    for (int index = 0; index < group.size(); ++index) {
        const IfBase& condition = group[index];
        if (const IfTimeRange* range = condition.timeRange()) {
            supersede(lastTimeRange, index, condition);
            timeRange.enabled = true;
            // Splits seconds of the day into hour and minute: 27000 gives 7 and 30, and 86400
            // still counts and gives 24:00. A value outside that range cannot be shown, so it goes
            // to `kept` and the clock reads 0:00; save writes the kept value back unless
            // setRangeMinute has cleared it.
            const auto take = [](qint64 seconds, int& hour, int& minute, std::optional<qint64>& kept) {
                const bool ofADay = seconds >= 0 && seconds <= 24 * 3600;
                kept = ofADay ? std::nullopt : std::optional<qint64>(seconds);
                hour = ofADay ? int(seconds / 3600) : 0;
                minute = ofADay ? int(seconds % 3600 / 60) : 0;
            };
            take(range->st, timeRange.startHour, timeRange.startMinute, timeRange.keptStart);
            take(range->et, timeRange.endHour, timeRange.endMinute, timeRange.keptEnd);
            timeRange.days = range->dw;
            timeRange.inverted = range->inv == 1;
        } else if (const IfRF* code = condition.rf()) {
            supersede(lastRf, index, condition);
            rf.enabled = true;
            // In a stored condition 0 means "not set"; here that becomes an empty optional, and
            // save turns it back into 0.
            rf.storedId = code->rid != 0 ? std::optional<qint64>(code->rid) : std::nullopt;
            rf.raw = code->code != 0 ? std::optional<qint64>(code->code) : std::nullopt;
            rf.timeout = code->to;
        } else if (const IfIR* code = condition.ir()) {
            supersede(lastIr, index, condition);
            ir.enabled = true;
            ir.hash = code->irh != 0 ? std::optional<qint64>(code->irh) : std::nullopt;
            ir.codeId = code->irid != 0 ? std::optional<qint64>(code->irid) : std::nullopt;
        } else if (const IfDIO* dio = condition.dio()) {
            const int type = dio->t.code;
            if (type == IfType::SecurityState_Trigger.code || type == IfType::SecurityRuntime_Trigger.code) {
                const bool mode = type == IfType::SecurityState_Trigger.code;
                supersede(mode ? lastSecurityMode : lastAlarmStatus, index, condition);
                SecurityBlock& block = mode ? securityMode : alarmStatus;
                block.enabled = true;
                block.value = roundedCode(dio->v);
                block.timeout = timeoutText(dio->to);
            } else if (type == IfType::DI_Trigger.code || type == IfType::DO_Trigger.code || type == IfType::Sensor.code ||
                       type == IfType::IntertnetConnection_Trigger.code) {
                // The internet kind may come without an id and is then keyed under 0; the others
                // need one.
                const bool internet = type == IfType::IntertnetConnection_Trigger.code;
                if (!dio->i && !internet) continue;
                const bool sensor = type == IfType::Sensor.code;
                // A sensor's second id is part of its key, so conditions on id 5 with second ids 0
                // and 1 are separate entries; a missing second id becomes 0.
                const QString key = keyOf(dio->t, dio->i.value_or(0), sensor ? std::optional<qint64>(dio->i2.value_or(0)) : std::nullopt);
                supersede(lastByKey[key], index, condition);
                IftCondEntry& e = entry(key);
                e.enabled = true;
                if (sensor) {
                    // For a sensor the state is the direction of the comparison, not on or off: 1
                    // for a `c` of 1 and 0 otherwise, which save writes back as -1.
                    e.state = dio->c == 1 ? 1 : 0;
                    e.value = dio->v ? IftTexts::realText(*dio->v) : QString();
                    e.margin = dio->hy ? IftTexts::realText(*dio->hy) : QString();
                } else {
                    e.state = dio->v && *dio->v != 0 ? 1 : 0;
                }
                e.timeout = timeoutText(dio->to);
            } else {
                // The legacy temperature, humidity and level-meter kinds: no section edits them.
                kept_.append({index, condition});
            }
        }
    }
    // A superseded condition enters kept_ only when its successor turns up, so the order can be
    // off: with time ranges at 0 and 2 and a legacy kind at 1, the list is filled as 1, 0.
    std::sort(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// A tap on the state already chosen switches the condition off; a tap on the other one moves to it
// and leaves the condition on. The timeout stays, so it is there again when the condition is
// switched back on.
void IftCondGroup::tapState(const QString& key, int state) {
    IftCondEntry& e = entry(key);
    if (e.enabled && e.state == state) {
        e.enabled = false;
        e.state.reset();
    } else {
        e.enabled = true;
        e.state = state;
    }
}

// Switching off clears the comparison, so switching on again starts at 1, while the threshold,
// margin and timeout texts are kept.
void IftCondGroup::setSensorOn(const QString& key, bool on) {
    IftCondEntry& e = entry(key);
    e.enabled = on;
    if (on && !e.state) e.state = 1;
    if (!on) e.state.reset();
}

// An entry without a state yet gets 1. Whether it is enabled does not change.
void IftCondGroup::flipComparison(const QString& key) {
    IftCondEntry& e = entry(key);
    e.state = e.state == 1 ? 0 : 1;
}

// Flips one bit and leaves the others, including those above bit 6: day 2 in a mask of 127 gives
// 123.
void IftCondGroup::toggleDay(int day) { timeRange.days ^= qint64(1) << day; }

// A stored time of 24:00 gives 1440, one past the last minute of the day.
int IftCondGroup::rangeMinute(bool start) const {
    return start ? timeRange.startHour * 60 + timeRange.startMinute : timeRange.endHour * 60 + timeRange.endMinute;
}

// Minute 450 becomes 7:30. The kept time must be cleared as well, because save prefers it to the
// hour and minute and would ignore the new choice.
void IftCondGroup::setRangeMinute(bool start, int minuteOfDay) {
    (start ? timeRange.startHour : timeRange.endHour) = minuteOfDay / 60;
    (start ? timeRange.startMinute : timeRange.endMinute) = minuteOfDay % 60;
    (start ? timeRange.keptStart : timeRange.keptEnd).reset();
}

// Goes through all blocks even after a problem and leaves out the conditions that fail, so the
// group is complete only when `problem` is empty.
IftCondGroup::Saved IftCondGroup::save() const {
    Saved saved;
    // Keeps the first problem in the order of the checks; a later one comes up once that is
    // solved.
    const auto problem = [&saved](const QString& text) {
        if (!saved.problem) saved.problem = text;
    };
    const bool margins = module_.supportsIfttMargin();
    for (const QString& key : order_) {
        const IftCondEntry& e = entries_.at(key);
        if (!e.enabled) continue;
        const QStringList parts = key.split(QLatin1Char(':'));
        const IfType type = IfType::fromName(parts.value(0));
        const qint64 id = parts.value(1).toLongLong();
        const std::optional<qint64> subId = parts.value(2).isEmpty() ? std::nullopt : std::optional<qint64>(parts.value(2).toLongLong());
        if (!e.state) {
            problem(tr("Pick a state for each enabled condition."));
            continue;
        }
        // A count the module cannot hold is refused rather than dropped, which would fire at once.
        const IftPageFrame::Seconds timeout = IftPageFrame::readSeconds(e.timeout);
        if (!timeout.valid) {
            problem(tr("Enter a number"));
            continue;
        }
        if (type == IfType::Sensor) {
            const std::optional<double> threshold = typedNumber(e.value);
            if (!threshold) {
                problem(tr("Enter a number for each sensor threshold."));
                continue;
            }
            std::optional<double> margin;
            // When the module does not support margins, the margin text is neither checked nor
            // written, even if it is filled in.
            if (margins && !e.margin.trimmed().isEmpty()) {
                margin = typedNumber(e.margin);
                if (!margin || *margin < 0) {
                    problem(tr("Enter a margin of 0 or more"));
                    continue;
                }
            }
            // State 0 is written as -1, the reverse of what fill does. The threshold travels in
            // the value field, where the other kinds carry their state.
            saved.group.append(IfDIO{type, id, subId, threshold, *e.state == 1 ? 1 : -1, timeout.value, margin});
        } else {
            saved.group.append(IfDIO{type, id, std::nullopt, double(*e.state), std::nullopt, timeout.value, std::nullopt});
        }
    }
    if (timeRange.enabled) {
        // Only bits 0 to 6 name days: a mask with none of them set never holds.
        if ((timeRange.days & 127) == 0) {
            problem(tr("Time range needs at least one day selected."));
        } else {
            // A kept time goes out unchanged; otherwise 7:30 becomes 7 * 3600 + 30 * 60 = 27000
            // seconds.
            const qint64 start = timeRange.keptStart.value_or(timeRange.startHour * 3600LL + timeRange.startMinute * 60LL);
            const qint64 end = timeRange.keptEnd.value_or(timeRange.endHour * 3600LL + timeRange.endMinute * 60LL);
            saved.group.append(IfTimeRange{start, end, timeRange.days, timeRange.inverted ? 1 : 0});
        }
    }
    // Both security kinds go through the same checks and differ only in their type and message.
    // The blocks are held by reference, not copied.
    const struct {
        const SecurityBlock& block;
        IfType type;
        QString missing;
    } blocks[] = {{securityMode, IfType::SecurityState_Trigger, tr("Pick a security mode.")},
                  {alarmStatus, IfType::SecurityRuntime_Trigger, tr("Pick an alarm status.")}};
    for (const auto& b : blocks) {
        if (!b.block.enabled) continue;
        const IftPageFrame::Seconds timeout = IftPageFrame::readSeconds(b.block.timeout);
        // A missing choice is reported before a bad timeout, so a block adds at most one problem.
        if (!b.block.value) problem(b.missing);
        else if (!timeout.valid) problem(tr("Enter a number"));
        else saved.group.append(IfDIO{b.type, 0, 0, double(*b.block.value), std::nullopt, timeout.value, std::nullopt});
    }
    if (rf.enabled) {
        // Either of the two values is enough; the missing one is written as 0, which fill reads as
        // not set. A timeout of 1100 is used when the condition brought none.
        if (!rf.storedId && !rf.raw) problem(tr("Pick an RF sensor or remote."));
        else saved.group.append(IfRF{rf.storedId.value_or(0), rf.raw.value_or(0), rf.timeout.value_or(1100)});
    }
    if (ir.enabled) {
        // The hash is required, but a missing code id is written as 0: after the next fill,
        // irLoaded can find it again by the hash.
        if (!ir.hash || *ir.hash == 0) problem(tr("Select IR code"));
        else saved.group.append(IfIR{*ir.hash, ir.codeId.value_or(0)});
    }
    // Kept conditions go in unchecked and after all edited ones; their index only sets the order
    // among themselves.
    for (const auto& [index, condition] : kept_) saved.group.append(condition);
    return saved;
}

// Only bits 0 to 6 count: a mask of 127 reads as daily, 5 (bits 0 and 2) as 2 days and 4 as 1 day.
QString IftCondGroup::dayText(qint64 mask) {
    if ((mask & 127) == 127) return tr("daily");
    int count = 0;
    for (int bit = 0; bit < 7; ++bit)
        if (mask & (qint64(1) << bit)) ++count;
    return count == 1 ? tr("1 day") : tr("%1 days").arg(localNumber(count));
}

QString IftCondGroup::timeRangeSummary() const {
    QString text = localTwoDigits(timeRange.startHour) + QLatin1Char(':') + localTwoDigits(timeRange.startMinute) + QStringLiteral(" – ") +
                   localTwoDigits(timeRange.endHour) + QLatin1Char(':') + localTwoDigits(timeRange.endMinute) + QStringLiteral(" · ") + dayText(timeRange.days);
    if (timeRange.inverted) text += QLatin1Char(' ') + tr("Inverted");
    return text;
}

QString IftCondGroup::defaultMarginText(std::optional<SensorType_t> type) {
    switch (type ? type->value() : 0) {
    case SensorType_t::Temperature: return QStringLiteral("0.5°");
    case SensorType_t::Humidity: return QStringLiteral("3%");
    case SensorType_t::WaterLevel_raw: return QStringLiteral("0.02 m");
    case SensorType_t::WaterLevel_percent:
    case SensorType_t::WaterLevel_liter: return tr("2 cm of water");
    case SensorType_t::FlowRate: return QStringLiteral("0.5 L/min");
    default: return QStringLiteral("0");
    }
}

// ---- RF ----

qint64 IftCondGroup::rfKey(const RFCodeM& code) {
    // A stored-code id of 0 names no stored code (as in a condition), so such a code goes by its value.
    if (code.rid && *code.rid != 0) return *code.rid;
    // A code with neither an id nor a value gets the key 0.
    return code.c.value_or(0);
}

// Prefers the stored id to the raw value, as rfKey does, so that the two can be compared.
std::optional<qint64> IftCondGroup::chosenRfKey() const { return rf.storedId ? rf.storedId : rf.raw; }

QList<IftCondGroup::RfChoice> IftCondGroup::rfChoices() const {
    QList<RfChoice> choices;
    bool chosenListed = false;
    const std::optional<qint64> chosen = chosenRfKey();
    for (const RFCodeM& code : rf.codes) {
        choices.append({rfKey(code), code.displayName(), false});
        chosenListed = chosenListed || rfKey(code) == chosen;
    }
    // A choice that is not among the loaded codes, for instance before they arrive, gets an extra
    // entry at the end, marked by the flag, so the list does not lose the current selection.
    if (chosen && !chosenListed) choices.append({*chosen, QStringLiteral("RF ") + QString::number(*chosen), true});
    return choices;
}

// Sets one of storedId and raw and resets the other, so nothing of the previous choice reaches
// save. A key that no loaded code has, such as that of the extra entry, changes nothing.
void IftCondGroup::chooseRf(qint64 key) {
    for (const RFCodeM& code : rf.codes) {
        if (rfKey(code) != key) continue;
        if (code.rid && *code.rid != 0) {
            rf.storedId = code.rid;
            rf.raw.reset();
        } else {
            rf.storedId.reset();
            rf.raw = code.c;
        }
        return;
    }
}

void IftCondGroup::rfNoLocalLink() { rf.error = CodeListReply::tr("Local connection required"); }

void IftCondGroup::rfLoadStarted() {
    rf.loading = true;
    rf.error.reset();
}

void IftCondGroup::rfLoaded(QList<RFCodeM> codes) {
    codes.removeIf([](const RFCodeM& code) { return code.rh; });
    rf.codes = std::move(codes);
    rf.loading = false;
}

void IftCondGroup::rfFailed(const QString& text) {
    rf.error = failureText(text);
    // The codes the module already holds, if there are some, stay on offer although the request
    // failed.
    rf.codes = module_.rfcodes.value_or(QList<RFCodeM>());
    rf.loading = false;
}

// ---- IR ----

QList<IRCodeM> IftCondGroup::irChoices() const {
    QList<IRCodeM> choices = ir.codes;
    // When the chosen id is not in the list, an entry with that id and the held hash is added for
    // it, so the choice stays visible. Only the returned copy gets it, not ir.codes.
    if (ir.codeId && std::none_of(choices.cbegin(), choices.cend(), [this](const IRCodeM& code) { return code.id == ir.codeId; })) {
        IRCodeM current;
        current.id = ir.codeId;
        current.n = tr("IR Remote");
        current.hash = ir.hash.value_or(0);
        choices.append(current);
    }
    return choices;
}

void IftCondGroup::chooseIr(qint64 id) {
    // The extra entry stands for the current choice, which it keeps.
    for (const IRCodeM& code : ir.codes) {
        if (code.id != id) continue;
        ir.codeId = code.id;
        ir.hash = code.hash;
        return;
    }
}

void IftCondGroup::irLoadStarted() {
    ir.loading = true;
    ir.error.reset();
}

void IftCondGroup::irLoaded(QList<IRCodeM> codes) {
    ir.codes = std::move(codes);
    ir.loading = false;
    // A condition stored with a hash but no id takes the id of the first loaded code with the same
    // hash. An id already held is left alone, even when the list does not contain it.
    if (ir.codeId || !ir.hash) return;
    for (const IRCodeM& code : ir.codes) {
        if (code.hash == *ir.hash) {
            ir.codeId = code.id;
            return;
        }
    }
}

void IftCondGroup::irFailed(const QString& text) {
    // Unlike rfFailed, this leaves the code list as it is, so codes from an earlier load stay on
    // offer.
    ir.error = failureText(text);
    ir.loading = false;
}
