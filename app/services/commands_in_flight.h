#pragma once

// Which (module, item) has a command on its way: an output being switched, a scene, a schedule or a
// rule being run, a rule being switched on or off. The command handlers mark an item when they send its command and free it when the
// reply comes or, at the latest, after 10 s of the app clock; every tile that shows the item reads it
// here, so a tile built again while the command travels is busy too, and a second press, from any
// tile of any screen, sends nothing.

#include "platform/clock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class CommandsInFlight : public QObject {
    Q_OBJECT
public:
    enum class Kind { output, scene, schedule, rule, ruleSwitch };
    struct Item {
        QString mid;
        Kind kind = Kind::output;
        qint64 id = 0;
        bool operator==(const Item&) const = default;
    };

    // How long an item stays busy without a reply: a tile is free again for a new press then, while
    // the command itself may still be answered.
    static constexpr std::chrono::milliseconds kLimit{10000};

    // The process's one registry (made at first use, kept in the service registry).
    static CommandsInFlight& I();

    // Holds an item in flight; moving passes the hold on; destroying or end() frees the item, unless
    // the hold has expired and a later command of the same item holds it now.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { end(); }
        explicit operator bool() const { return !registry_.isNull(); }
        void end();

    private:
        friend class CommandsInFlight;
        Hold(CommandsInFlight* registry, Item item, quint64 token) : registry_(registry), item_(std::move(item)), token_(token) {}
        QPointer<CommandsInFlight> registry_;
        Item item_;
        quint64 token_ = 0;
    };

    bool isBusy(const Item& item) const { return entries_.contains(item); }
    static bool busy(const Item& item) { return I().isBusy(item); }
    // Marks the item busy; an empty hold when it already is (the press sends nothing).
    [[nodiscard]] Hold begin(const Item& item);
    // Marks the item busy whether or not another command holds it already: for a command that is sent
    // even while the item is busy (a timed command chosen while a tap's switch travels). The item
    // stays busy until every hold has ended or expired.
    [[nodiscard]] Hold join(const Item& item);
    QList<Item> items() const { return entries_.keys(); }
    // The account changed: every item is free; the holds of the commands still travelling free
    // nothing when they end.
    void clear();

signals:
    // The set of busy items changed.
    void changed();

private:
    void finish(const Item& item, quint64 token);
    Hold hold(const Item& item);

    // Each busy item's commands in flight: a token per command, with the timer that frees it.
    QHash<Item, QHash<quint64, ClockTimer>> entries_;
    quint64 nextToken_ = 1;
};

size_t qHash(const CommandsInFlight::Item& item, size_t seed = 0);
