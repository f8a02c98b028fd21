#pragma once

// The texts the LoRa screens share, in the current language: ages, reply errors, channel and preset
// labels and the range change's states.

#include "models/lora_m.h"
#include "services/lora_client.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class LoRaTexts {
    Q_DECLARE_TR_FUNCTIONS(LoRaTexts)

public:
    // "<s> s" under 2 minutes, "<m> min" under 2 hours, else "<h> h".
    static QString age(qint64 ms);
    // The busy text for code 409 when given, else the module's message, else the time-out or the
    // connection error.
    static QString replyError(const LoRaReply& reply, const std::optional<QString>& busyText = std::nullopt);
    // "Channel A · 434.500 MHz" ("Other" for none); without the unit when `unit` is false.
    static QString channelLabel(std::optional<LoRaChannel> channel, bool unit = true);
    static QString presetLabel(std::optional<LoRaPreset> preset);
    // None while idle.
    static std::optional<QString> rangeStateText(const LoRaRangeM& range);
    static QString nodeName(qint64 nodeNumber, bool isBase = false);  // "Base" or "Node <n>"
    static QString heardAgo(qint64 ms);
    static QString testAnswered(qint64 answered, qint64 sent);
    static QString testRunning(qint64 elapsedMs, qint64 durationMs);
    static QString verdict(LoRaTestVerdict verdict);
    static QString presetSubtitle(LoRaPreset preset);
    static QString busyRangeText();
};
