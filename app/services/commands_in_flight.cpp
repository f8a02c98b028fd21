#include "services/commands_in_flight.h"

#include "platform/registry.h"

CommandsInFlight& CommandsInFlight::I() {
    if (auto* registry = Registry::tryFind<CommandsInFlight>()) return *registry;
    return Registry::put(std::make_unique<CommandsInFlight>());
}

CommandsInFlight::Hold CommandsInFlight::begin(const Item& item) {
    if (entries_.contains(item)) return {};
    const quint64 token = nextToken_++;
    Entry entry;
    entry.token = token;
    // No reply in time: the item is free for a new press; the late reply of this command then frees
    // nothing (its token is no longer the item's).
    entry.limit = Clock::I().after(kLimit, this, [this, item, token] { finish(item, token); });
    entries_.insert(item, entry);
    emit changed();
    return Hold(this, item, token);
}

void CommandsInFlight::clear() {
    if (entries_.isEmpty()) return;
    for (Entry& entry : entries_) entry.limit.cancel();
    entries_.clear();
    emit changed();
}

void CommandsInFlight::finish(const Item& item, quint64 token) {
    const auto found = entries_.find(item);
    if (found == entries_.end() || found->token != token) return;
    ClockTimer limit = found->limit;
    entries_.erase(found);
    limit.cancel();
    emit changed();
}

CommandsInFlight::Hold::Hold(Hold&& other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)), item_(std::move(other.item_)), token_(other.token_) {}

CommandsInFlight::Hold& CommandsInFlight::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        end();
        registry_ = std::exchange(other.registry_, nullptr);
        item_ = std::move(other.item_);
        token_ = other.token_;
    }
    return *this;
}

void CommandsInFlight::Hold::end() {
    if (CommandsInFlight* registry = std::exchange(registry_, nullptr)) registry->finish(item_, token_);
}

size_t qHash(const CommandsInFlight::Item& item, size_t seed) {
    return qHashMulti(seed, item.mid, int(item.kind), item.id);
}
