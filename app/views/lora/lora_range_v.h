#pragma once

// "Range and channel" of a LoRa base: one of four range presets and one of two channels, applied to
// the base, which then switches itself and every node (up to about three minutes). While a change
// runs the choices are locked and the screen reads the configuration every poll interval until the
// change is done or failed; a change it followed keeps its outcome on screen.

#include "models/lora_m.h"
#include "models/module_vm.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "services/lora_client.h"

#include <QWidget>

#include <chrono>
#include <optional>

class AppButton;
class QAbstractButton;
class QVBoxLayout;

class LoRaRangeV : public QWidget {
    Q_OBJECT
public:
    LoRaRangeV(ModuleVM module, LoRaRangeM range, std::chrono::milliseconds pollInterval, QWidget* parent = nullptr);

    const LoRaRangeM& range() const { return range_; }
    std::optional<LoRaPreset> chosenPreset() const { return preset_; }
    std::optional<LoRaChannel> chosenChannel() const { return channel_; }
    bool isLocked() const { return applying_ || range_.state == LoRaRangeState::switching; }
    bool canApply() const;
    bool isPolling() const { return poll_.isActive(); }
    // An apply or a read is in flight.
    bool isWaiting() const { return applying_ || reading_; }
    std::optional<QString> errorText() const { return error_; }
    // The text the state card shows, if it shows.
    std::optional<QString> stateText() const;

    void choosePreset(LoRaPreset preset);
    void chooseChannel(LoRaChannel channel);
    Task<> apply();
    Task<> read();

private:
    void startPolling();
    void adopt(const LoRaRangeM& reading);
    void redraw();

    ModuleVM module_;
    DeviceLoRaClient client_;
    std::chrono::milliseconds pollInterval_;
    LoRaRangeM range_;
    std::optional<LoRaPreset> preset_;
    std::optional<LoRaChannel> channel_;
    bool followed_ = false;
    bool applying_ = false;
    bool reading_ = false;
    std::optional<QString> error_;
    ClockTimer poll_;
    QVBoxLayout* body_ = nullptr;
};
