// The router's inbound queue: what the sockets hand over is worked off in time-limited slices, so a
// backlog of hundreds of frames read in one go never holds the event loop for all of them. At most
// kMostRunning messages are being stored at once; the others wait in line, where a module's newer
// state push takes the place of its older one, so pushes that come faster than the store takes them
// are stored less often instead of piling up.

#include "services/packet_router.h"

#include "platform/task.h"
#include "platform/turn_budget.h"
#include "services/packet_router_memory.h"
#include "services/ws/ws_data.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaObject>

#include <deque>

struct PacketInboundQueue {
    static constexpr int kMostRunning = 256;

    struct Received {
        PacketRouter::Inbound message;
        quint64 generation = 0;
    };
    // An admitted message waiting to be stored; `key` is set for a state push that a newer one of
    // the same module on the same link may still replace.
    struct Waiting {
        Json json;
        PacketRouter::Inbound message;
        quint64 generation = 0;
        QString key;
        std::optional<Instant> uat;
    };

    std::deque<Received> received;
    std::deque<Waiting> waiting;
    quint64 firstWaiting = 0;          // the number of waiting.front()
    QHash<QString, quint64> stateAt;   // key → the number of its waiting state push
    int running = 0;                   // dispatched and not yet finished
    bool scheduled = false;
    std::chrono::nanoseconds budget = std::chrono::milliseconds(20);

    static PacketInboundQueue& I() {
        static PacketInboundQueue queue;
        return queue;
    }

    // The key of a state push (either form), empty for any other message; `params` is its state.
    static QString stateKey(const Json& json, const PacketRouter::Inbound& message, const Json** params) {
        const QString link = (message.isLocal ? QStringLiteral("l|") : QStringLiteral("r|")) + message.source + QLatin1Char('|');
        const auto header = json.find("header");
        if (header != json.end() && header->is_object()) {
            const auto payload = json.find("payload");
            if (payload == json.end() || !payload->is_object()) return {};
            const auto state = payload->find("params");
            if (state == payload->end() || !state->is_object() || PacketRouter::_textOf(*state, "t") != QLatin1String("state"))
                return {};
            const QString src = PacketRouter::_textOf(*header, "src");
            if (src.isEmpty()) return {};
            *params = &*state;
            return QStringLiteral("2|") + link + src;
        }
        const auto method = json.find("method");
        if (method == json.end() || *method != "NotifyStatus") return {};
        const auto state = json.find("params");
        if (state == json.end() || !state->is_object()) return {};
        QString mid = PacketRouter::_textOf(*state, "mid");
        if (mid.isEmpty()) mid = PacketRouter::_textOf(json, "mid");
        if (mid.trimmed().isEmpty()) return {};
        *params = &*state;
        return QStringLiteral("1|") + link + mid.trimmed();
    }

    void schedule() {
        if (scheduled) return;
        scheduled = true;
        TurnBudget::later(nullptr, [] { I().slice(); });
    }

    // Logs and publishes the oldest received message and puts it in line to be stored.
    void admitOne() {
        Received next = std::move(received.front());
        received.pop_front();
        if (next.generation != PacketRouterMemory::I().generation()) return;
        PacketRouter::Inbound& message = next.message;
        std::optional<Json> json = message.decoded ? std::optional<Json>(std::move(*message.decoded))
                                                   : PacketRouter::_decodeText(message.text, message.source);
        message.decoded.reset();
        message.text.clear();
        if (!json || !PacketRouter::_admit(*json, message.isLocal, message.source, message.stream.data())) return;
        const Json* params = nullptr;
        QString key = stateKey(*json, message, &params);
        std::optional<Instant> uat;
        if (params) {
            // A push whose time is not a readable text is stored on its own, as it would have been.
            const auto stamp = params->find("uat");
            if (stamp != params->end() && !stamp->is_null()) {
                if (stamp->is_string()) uat = Instant::parseIso(QString::fromStdString(stamp->get<std::string>()));
                if (!uat) key.clear();
            }
        }
        if (!key.isEmpty()) {
            const auto at = stateAt.constFind(key);
            if (at != stateAt.constEnd()) {
                Waiting& held = waiting[*at - firstWaiting];
                // Stored one after the other, a push not later than the one before it would be dropped.
                if (held.uat && uat && !(*uat > *held.uat)) {
                    LogA::d(QStringLiteral("[PacketRouter] state push older than a newer one in line dropped: ") + key);
                    return;
                }
                held.json = std::move(*json);
                held.message = std::move(message);
                held.uat = uat;
                return;
            }
            stateAt.insert(key, firstWaiting + waiting.size());
        }
        waiting.push_back(Waiting{std::move(*json), std::move(message), next.generation, key, uat});
    }

    // Starts storing the oldest waiting message.
    void dispatchOne() {
        Waiting next = std::move(waiting.front());
        waiting.pop_front();
        ++firstWaiting;
        if (!next.key.isEmpty()) stateAt.remove(next.key);
        if (next.generation != PacketRouterMemory::I().generation()) return;
        ++running;
        detach(run(std::move(next)), "PacketRouter::receive");
    }

    static Task<> run(Waiting next) {
        struct Finished {
            ~Finished() {
                PacketInboundQueue& queue = I();
                --queue.running;
                if (!queue.waiting.empty()) queue.schedule();
            }
        } finished;
        co_await PacketRouter::_dispatch(std::move(next.json), next.message.isLocal, std::move(next.message.source),
                                         std::move(next.message.afterPacket), std::move(next.message.onAccountDeviceListChanged));
    }

    // Every message received before the slice is logged before any is stored, so that the state
    // pushes of one module that wait together are stored once. A slice ends at its own budget or
    // when the pass's shared one is spent, whichever comes first.
    void slice() {
        scheduled = false;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!TurnBudget::spent()) {
            try {
                if (!received.empty()) admitOne();
                else if (!waiting.empty() && running < kMostRunning) dispatchOne();
                else break;
            } catch (const std::exception& e) {
                LogA::e(QStringLiteral("[PacketRouter] queued packet dropped: ") + QString::fromUtf8(e.what()));
            }
            if (std::chrono::nanoseconds(elapsed.nsecsElapsed()) >= budget) break;
        }
        if (!received.empty() || (!waiting.empty() && running < kMostRunning)) schedule();
    }
};

void PacketRouter::receive(Inbound message) {
    PacketInboundQueue& queue = PacketInboundQueue::I();
    queue.received.push_back({std::move(message), PacketRouterMemory::I().generation()});
    queue.schedule();
}

bool PacketRouter::inboundIdle() {
    const PacketInboundQueue& queue = PacketInboundQueue::I();
    return queue.received.empty() && queue.waiting.empty() && queue.running == 0;
}

void PacketRouter::setSliceBudget(std::chrono::nanoseconds budget) { PacketInboundQueue::I().budget = budget; }
