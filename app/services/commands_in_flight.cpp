/*
 * Keeps, per item, the commands still on their way, each as a token with its own time limit.
 * begin() and join() both go through hold(), and a Hold's end and the timer both lead to finish(),
 * where the first to arrive removes the token and the other finds nothing. changed() is emitted
 * when an item becomes busy or free, not for each further command on it.
 */
#include "services/commands_in_flight.h"

#include "platform/registry.h"

CommandsInFlight& CommandsInFlight::I() {
    if (auto* registry = Registry::tryFind<CommandsInFlight>()) return *registry;
    return Registry::put(std::make_unique<CommandsInFlight>());
}

CommandsInFlight::Hold CommandsInFlight::begin(const Item& item) {
    if (entries_.contains(item)) return {};
    return hold(item);
}

CommandsInFlight::Hold CommandsInFlight::join(const Item& item) { return hold(item); }

CommandsInFlight::Hold CommandsInFlight::hold(const Item& item) {
    // Read before entries_[item] below, which creates the entry and would make the item look busy
    // already.
    const bool wasBusy = entries_.contains(item);
    const quint64 token = nextToken_++;
    // No reply in time: this command no longer keeps the item busy; its late reply then frees nothing
    // (its token is gone).
    entries_[item].insert(token, Clock::I().after(kLimit, this, [this, item, token] { finish(item, token); }));
    if (!wasBusy) emit changed();
    return Hold(this, item, token);
}

void CommandsInFlight::clear() {
    if (entries_.isEmpty()) return;
    for (auto& commands : entries_)
        for (ClockTimer& limit : commands) limit.cancel();
    entries_.clear();
    emit changed();
}

void CommandsInFlight::finish(const Item& item, quint64 token) {
    const auto found = entries_.find(item);
    if (found == entries_.end()) return;
    const auto command = found->find(token);
    if (command == found->end()) return;
    // Copied out first, since the erase invalidates the iterator it is read through.
    ClockTimer limit = command.value();
    found->erase(command);
    limit.cancel();
    // Another joined command still holds the item, so it stays busy and nothing is emitted.
    if (!found->isEmpty()) return;
    entries_.erase(found);
    emit changed();
}

CommandsInFlight::Hold::Hold(Hold&& other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)), item_(std::move(other.item_)), token_(other.token_) {}

CommandsInFlight::Hold& CommandsInFlight::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        // Frees the item held so far; overwritten without this, it would stay busy until its time
        // limit.
        end();
        registry_ = std::exchange(other.registry_, nullptr);
        item_ = std::move(other.item_);
        token_ = other.token_;
    }
    return *this;
}

void CommandsInFlight::Hold::end() {
    // Emptied before the call, so a second end() or the destructor does nothing.
    if (CommandsInFlight* registry = std::exchange(registry_, nullptr)) registry->finish(item_, token_);
}

size_t qHash(const CommandsInFlight::Item& item, size_t seed) {
    // Covers the same three fields as operator==, since equal items must have equal hashes.
    return qHashMulti(seed, item.mid, int(item.kind), item.id);
}
