#pragma once

// The arm and disarm control of a module's security system: one button per offered mode (Off, Stay
// from firmware 4.32 on, Away), the module's displayed mode selected, and above them a pulsing
// banner while the module's siren output is on. A tap on another mode asks the command handler to
// arm or disarm; the new state arrives with the fresh module view the embedding screen draws next.

#include "models/module_vm.h"
#include "platform/clock.h"
#include "platform/task.h"

#include <QList>
#include <QWidget>

#include <chrono>
#include <optional>

class QAbstractButton;
class QLabel;
class QVariantAnimation;

class WSS_ON_OFF : public QWidget {
    Q_OBJECT
public:
    explicit WSS_ON_OFF(ModuleVM module, QWidget* parent = nullptr);

    // The mode shown as selected for an arm state: night as Stay, none and undefined as Off.
    static SSState displayedMode(std::optional<SSState> state);
    // The modes offered left to right.
    static QList<SSState> offeredModes(const ModuleVM& module);
    // Whether the siren banner stands: the siren output exists and is on.
    static bool sirenActive(const ModuleVM& module);
    // The banner's caption, and the siren's name on it (its own, else a default in the language).
    static QString bannerCaption();
    static QString sirenName(const ModuleVM& module);

    // New data for the same module: shown in place when it offers the same modes (true), the siren
    // banner coming and going with the siren; otherwise nothing changes and the caller builds a new
    // control (false).
    bool setModule(ModuleVM module);

    QList<QAbstractButton*> choices() const { return choices_; }
    // The button of `mode`, or null when it is not offered.
    QAbstractButton* choice(SSState mode) const;
    std::optional<SSState> pendingMode() const { return pending_; }
    // The banner while it stands, else null.
    QWidget* sirenBanner() const { return banner_ && !banner_->isHidden() ? banner_ : nullptr; }
    // The banner's pulse, or null without a banner: its curve, which the frame beat moves on only while
    // the banner can be seen.
    QVariantAnimation* sirenPulse() const { return sirenBanner() ? pulse_ : nullptr; }
    bool isSirenPulsing() const { return pulseBeat_.isActive(); }

    // A tap on the button of `target`; nothing when it is the displayed mode or a change runs.
    Task<> _set(SSState target);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    // Shows the banner while the siren is on (built the first time), with the siren's name.
    void followSiren();
    void restyle();
    void pulseWhile(bool open);

    ModuleVM module_;
    std::optional<SSState> pending_;
    QList<QAbstractButton*> choices_;
    QList<SSState> modes_;
    QWidget* banner_ = nullptr;
    QWidget* bannerCircle_ = nullptr;
    QLabel* bannerCaption_ = nullptr;
    class ElidedLabel* bannerName_ = nullptr;
    QVariantAnimation* pulse_ = nullptr;
    class ShownGate* pulseGate_ = nullptr;
    ClockTimer pulseBeat_;
    std::chrono::microseconds pulseStart_{0};    // the pulse's start, while it runs
    std::chrono::microseconds pulseElapsed_{0};  // what it had counted when it stopped
};
