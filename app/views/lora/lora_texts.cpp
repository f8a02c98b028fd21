/*
 * Turns LoRa values into translated texts and keeps no state. Counts, ages and node numbers pass
 * through localNumber before they go into a translated pattern, and heardAgo and testRunning are
 * built on age. A missing preset or channel gets a label of its own instead of an empty text.
 */
#include "views/lora/lora_texts.h"

#include "l10n/local_number.h"
// Each unit lasts until two of the next are full, and divisions round down: 119999 ms gives "119
// s", 120000 ms "2 min", 7199 s "119 min" and 7200 s "2 h".
QString LoRaTexts::age(qint64 ms) {
    const qint64 seconds = ms / 1000;
    if (seconds < 120) return tr("%1 s").arg(localNumber(seconds));
    if (seconds < 7200) return tr("%1 min").arg(localNumber(seconds / 60));
    return tr("%1 h").arg(localNumber(seconds / 3600));
}

QString LoRaTexts::replyError(const LoRaReply& reply, const std::optional<QString>& busyText) {
    // Without a busy text a 409 is treated like other failures and shows the module's message if
    // there is one.
    if (reply.code == 409 && busyText) return *busyText;
    if (reply.message) return *reply.message;
    if (reply.timedOut) return tr("Request timed out.");
    return tr("Connection error");
}

QString LoRaTexts::channelLabel(std::optional<LoRaChannel> channel, bool unit) {
    if (!channel) return tr("Other");
    const QString name = *channel == LoRaChannel::a ? tr("Channel A") : tr("Channel B");
    // The frequency goes in as loraChannelMhz returns it, without localNumber.
    const QString mhz = loraChannelMhz(*channel);
    return name + QStringLiteral(" · ") + (unit ? tr("%1 MHz").arg(mhz) : mhz);
}

QString LoRaTexts::presetLabel(std::optional<LoRaPreset> preset) {
    if (!preset) return tr("Custom");
    switch (*preset) {
    case LoRaPreset::standard: return tr("Standard");
    // The second argument is part of the key by which Qt finds a translation, so changing it loses
    // the existing ones. It also tells translators which "Long" is meant.
    case LoRaPreset::long_: return tr("Long", "LoRa range preset");
    case LoRaPreset::max: return tr("Max", "LoRa range preset");
    case LoRaPreset::ultra: return tr("Ultra", "LoRa range preset");
    }
    // Reached just for a value outside the enum. With no default case, the compiler can warn when
    // a new preset has no label.
    return {};
}

// The switching state must always have a text: LoRaV::rangeSubtitle dereferences the result in
// that state without a check.
std::optional<QString> LoRaTexts::rangeStateText(const LoRaRangeM& range) {
    switch (range.state) {
    case LoRaRangeState::none: return std::nullopt;
    case LoRaRangeState::switching: return tr("Changing the base and all nodes. This can take up to about 3 minutes.");
    case LoRaRangeState::done: return tr("Range changed.");
    case LoRaRangeState::failed:
        // A missing node number, or one below 1, gets the general text, so the message never says
        // "node 0".
        if (range.failedNode && *range.failedNode >= 1)
            return tr("Failed: node %1 did not answer. Everything stayed on the previous setting.").arg(localNumber(*range.failedNode));
        return tr("Failed. Everything stayed on the previous setting.");
    }
    return std::nullopt;
}

// Number 0 counts as the base even when the flag isn't set.
QString LoRaTexts::nodeName(qint64 nodeNumber, bool isBase) {
    if (isBase || nodeNumber == 0) return tr("Base");
    return tr("Node %1").arg(localNumber(nodeNumber));
}

QString LoRaTexts::heardAgo(qint64 ms) { return tr("Heard %1 ago").arg(age(ms)); }

// Both values go into one arg call, which fills the two places in a single pass, so text from the
// first can't be taken for a placeholder.
QString LoRaTexts::testAnswered(qint64 answered, qint64 sent) { return tr("%1 of %2 answered").arg(localNumber(answered), localNumber(sent)); }

// The two ages choose their units separately: 65000 of 180000 ms reads "Testing · 65 s of 3 min".
QString LoRaTexts::testRunning(qint64 elapsedMs, qint64 durationMs) {
    return tr("Testing · %1 of %2").arg(age(elapsedMs), age(durationMs));
}

QString LoRaTexts::verdict(LoRaTestVerdict verdict) {
    switch (verdict) {
    case LoRaTestVerdict::tooFew: return tr("Too few answers to judge. Longer ranges send fewer test messages.");
    case LoRaTestVerdict::good: return tr("Good");
    case LoRaTestVerdict::weak: return tr("Weak: it works, with little margin");
    case LoRaTestVerdict::unreliable: return tr("Unreliable: many messages are lost");
    }
    return {};
}

QString LoRaTexts::presetSubtitle(LoRaPreset preset) {
    switch (preset) {
    case LoRaPreset::standard: return tr("Factory setting · instant");
    case LoRaPreset::long_: return tr("About 2× range · ~1 s delay");
    case LoRaPreset::max: return tr("About 3× range · ~4 s delay");
    case LoRaPreset::ultra: return tr("About 4× range · ~15 s delay");
    }
    return {};
}

QString LoRaTexts::busyRangeText() { return tr("A range change is already running."); }
