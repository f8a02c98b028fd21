// Rule, schedule and HTTP-action readers under a seeded random run: valid maps with values swapped,
// keys dropped or renamed, and random JSON. Each reader refuses with FormatError or gives a record
// (the command reader: a command or none) whose written forms can be used; any other exception
// fails, a crash or undefined behaviour stops the run under the sanitizers.

#include "models/http_device_command.h"
#include "models/iftt_rule.h"
#include "models/module_vm.h"
#include "models/rule_store_guard.h"
#include "models/schedule.h"
#include "record_test_support.h"

#include "boundary_numbers.h"
#include "random_run.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>

namespace detail_rule_garbled_input_test {

using namespace detail_record_test_support;

// Drawing from names the samples use, short and long forms such as "n" and "name" alike, lets a
// random map reach the readers' rules for those keys.
constexpr std::array kKeys = {"i", "id", "i2", "id2", "n", "name", "e", "rp", "repeatPeriod", "ifs", "thens", "t",
                              "type", "v", "trigVal", "c", "to", "hy", "st", "et", "dw", "inv", "rid", "code", "rfCode",
                              "irh", "irid", "hash", "codeId", "s", "state", "dur", "del", "message", "dyn", "ph",
                              "rep", "url", "bd", "fe", "per", "esa", "sa", "f", "wd", "ss", "es", "zones", "sid",
                              "cmd", "h", "m", "method", "params"};

// Each sample goes to all the readers, not only to the one it suits. The fourth has the form of a
// device call.
constexpr std::array kSamples = {
    R"({"i":1,"n":"A","e":1,"rp":30,"ifs":[[{"t":30,"i":2,"i2":1,"v":21.5,"c":1,"to":5,"hy":0.5},{"t":50,"st":60,"et":120,"dw":3,"inv":1}],[{"t":60,"rid":5},{"t":61,"irh":7,"irid":2},{"t":1,"i":0,"v":1}]],"thens":[{"t":1,"i":3,"s":2,"dur":60,"del":5},{"t":2,"dyn":1},{"t":3,"ph":"1","message":"m"},{"t":4,"ph":"2","dur":3},{"t":5,"ph":"3"},{"t":10,"i":1},{"t":11,"i":2},{"t":12,"s":2},{"t":13,"irid":4,"rep":3},{"t":14,"rid":8},{"t":15,"url":"http://ivra-a.local/api/rpc","bd":"{\"method\":\"sw.set\",\"params\":{\"id\":1,\"state\":1}}"},{"t":20,"del":4}]})",
    R"({"n":"Lawn","i":3,"e":true,"esa":true,"sa":50,"f":1,"wd":127,"ss":[450,1080],"es":[500,1100],"ifs":[{"t":30,"i":1,"v":2,"c":1}],"t":1,"zones":[{"sid":0,"dur":60,"del":0,"cmd":1},{"sid":1,"dur":30,"del":45}]})",
    R"({"name":"Old","id":2,"e":true,"h":7,"m":30,"s":0,"t":2,"fe":1000,"per":600,"zones":[{"sid":0,"dur":60,"del":0,"state":0}]})",
    R"({"method":"sw.set","params":{"id":0,"state":1,"dur":30}})",
    R"({"sid":0,"dur":60,"del":5,"cmd":1,"t":30,"i":1,"v":2.5})",
};

// One engine serves all draws, so the same seed replays the same run, but an added, removed or
// reordered draw changes everything after it.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}
    // Gives 0 to n - 1, both included. n must be at least 1, as the distribution is undefined for
    // an empty range; callers with a variable size rule out empty first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Json value(int depth) {
        // The first eight cases are plain values, and at depth 0 only they can be drawn, which
        // ends the recursion: value(2) nests at most two containers.
        switch (pick(depth > 0 ? 11 : 8)) {
        case 0: return nullptr;
        case 1: return pick(2) == 0;
        case 2: {
            constexpr std::array<qint64, 9> numbers = {0, 1, 2, 60, 1100, -1, 1439, std::numeric_limits<qint64>::max(),
                                                       std::numeric_limits<qint64>::min()};
            return numbers[pick(numbers.size())];
        }
        case 3: return 18446744073709551615ULL;
        case 4: {
            // 1e300, -1e19 and 9.3e18 lie outside qint64, which ends near 9.22e18, so casting them
            // without a range check is undefined behaviour. 2.0 is whole but still a real to the
            // JSON library.
            constexpr std::array<double, 7> reals = {1.5, -61.7, 2.0, 1e300, -1e19, 9.3e18, -0.0};
            if (pick(3) == 0) return boundaryNumber(random_);
            return reals[pick(reals.size())];
        }
        case 5:
        case 6: {
            // Number parsers disagree on many of these: spaces around, hexadecimal, a leading
            // zero, nan and inf, and values too large for a double or for 64 bits.
            constexpr std::array texts = {"", " 7 ", "0x1F", "nan", "inf", "-inf", "1e400", "21.5", "abc", "010",
                                          "99999999999999999999", "http://ivra-x.local/api/rpc", "{\"method\":\"ift.run\",\"params\":{\"i\":1}}"};
            return texts[pick(texts.size())];
        }
        case 7: return kKeys[pick(kKeys.size())];
        case 8:
        case 9: {
            Json list = Json::array();
            for (int n = pick(4); n > 0; --n) list.push_back(value(depth - 1));
            return list;
        }
        default: {
            Json map = Json::object();
            for (int n = pick(6); n > 0; --n) map[kKeys[pick(kKeys.size())]] = value(depth - 1);
            return map;
        }
        }
    }

    // One change somewhere inside `json`: a value swapped, a key dropped, added or renamed.
    void mutate(Json& json) {
        Json* at = &json;
        // Goes down at most four levels, with a one in three chance of stopping before each step.
        // Four steps reach a value in a condition of the first sample: ifs, group, condition, v.
        for (int depth = 0; depth < 4 && (at->is_object() || at->is_array()) && !at->empty() && pick(3) != 0; ++depth) {
            auto it = at->begin();
            std::advance(it, pick(static_cast<int>(at->size())));
            at = &*it;
        }
        if (at->is_object() && pick(2) == 0) {
            const char* key = kKeys[pick(kKeys.size())];
            switch (pick(3)) {
            case 0: at->erase(key); break;
            case 1: (*at)[key] = value(2); break;
            default:
                if (!at->empty()) {
                    // The key is copied and the value moved out before the erase, which destroys
                    // both. If the new name is already in the map, its value is replaced.
                    const std::string first = at->begin().key();
                    Json moved = std::move(at->begin().value());
                    at->erase(first);
                    (*at)[key] = std::move(moved);
                }
            }
        } else {
            *at = value(2);
        }
    }

private:
    std::mt19937 random_;
};

TEST(RuleGarbledInput, ReadersRefuseWithFormatErrorOrGiveUsableRecords) {
    const RandomRun run = randomRun("rule-schedule-readers", 20261215, 3000);
    Mutator mutator(run.seed);
    std::array<int, 5> records{};
    int commands = 0;
    ModuleVM module;
    // The id matches the host ivra-a in the samples' URL, so describe can find this module. iftts
    // must be set before the loop, which dereferences it without a check.
    module.mid = QStringLiteral("a");
    module.iftts = QList<IFTTM>();
    module.scheds = QList<ScheduleM>();
    for (int round = 0; round < run.rounds; ++round) {
        Json map;
        if (round % 3 == 2) {
            map = mutator.value(4);
        } else {
            map = json(kSamples[mutator.pick(kSamples.size())]);
            for (int n = 1 + mutator.pick(3); n > 0; --n) mutator.mutate(map);
        }
        try {
            const IFTTM rule = IFTTM::fromMap(map);
            // What toMap writes must read back to the same map. The input itself is no measure, as
            // a reader may drop or convert what it holds.
            EXPECT_EQ(IFTTM::fromMap(rule.toMap()).toMap(), rule.toMap()) << printed(map);
            printJson(rule.toMap_v0());
            // Keeps the list at 13 rules or fewer: the fourteenth finds 13, clears them and starts
            // again.
            if (module.iftts->size() > 12) module.iftts->clear();
            module.iftts->append(rule);
            legacyRuleStoreCost(*module.iftts, module.mid);
            ++records[0];
        } catch (const FormatError&) {
        }
        try {
            const ScheduleM schedule = ScheduleM::fromMap(map);
            EXPECT_EQ(ScheduleM::fromMap(schedule.toMap()).toMap(), schedule.toMap()) << printed(map);
            printJson(schedule.toMap_v0());
            schedule.totalWateringLength();
            schedule.getStartTimes();
            schedule.getSelectedWeekDaysNames();
            if (schedule.zones)
                for (const ZoneM& step : *schedule.zones) step.getDurationDelay();
            if (schedule.firstEpoch && schedule.period && *schedule.period > 0)
                schedule.getInstances(QDateTime::fromSecsSinceEpoch(0)).next();
            if (schedule.id || (schedule.name && !schedule.name->isEmpty())) schedule.name_for_ui();
            ++records[1];
        } catch (const FormatError&) {
        }
        try {
            IfBase::fromMap(map).toMap();
            ++records[2];
        } catch (const FormatError&) {
        }
        try {
            ThenBase::fromMap(map).toMap();
            ++records[3];
        } catch (const FormatError&) {
        }
        try {
            ZoneM::fromMap(map).getDuration();
            ++records[4];
        } catch (const FormatError&) {
        }
        // One arm is an element and the other a temporary, so the result is a copy that the
        // reference keeps alive. The object test comes first because map["url"] throws on a list
        // or a plain value.
        const Json& url = map.is_object() && map.contains("url") ? map["url"] : Json("http://ivra-a.local/api/rpc");
        QByteArray body = printJson(map);
        // In one round of five the body is cut to between 0 and size - 1 bytes, so a map or list
        // loses at least its closing bracket.
        if (round % 5 == 0 && !body.isEmpty()) body.truncate(mutator.pick(static_cast<int>(body.size())));
        // No try stands around this call: tryParse has to answer bad input with none, and an
        // exception, FormatError included, fails the test.
        const std::optional<HttpDeviceCommand> command = HttpDeviceCommand::tryParse(
            ThenHttp{url.is_string() ? QString::fromStdString(url.get<std::string>()) : QString(), QString::fromUtf8(body)});
        if (command) {
            HttpDeviceCommand::describe(*command, {module});
            ++commands;
        }
    }
    // Every reader gave records as well as refusals.
    for (std::size_t n = 0; n < records.size(); ++n) EXPECT_GT(records[n], 50) << n;
    // Without such minimums a reader that refused everything would pass the loop unnoticed.
    EXPECT_GT(commands, 10);
}

}  // namespace detail_rule_garbled_input_test
