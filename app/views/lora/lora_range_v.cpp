/*
 * Lets the user pick a preset and a channel, sends them to the base and follows the change to its
 * end. The choices live in preset_ and channel_, the device's own state in range_, and redraw()
 * rebuilds the whole body from these fields. apply() sends the choices and starts polling; each
 * tick runs read(), which hands its result to adopt(). The first reading that is no longer
 * switching stops the timer and resets the choices to what the device reports. Both coroutines
 * check a PageGuard after their co_await, as the page may close while a request is out.
 */
#include "views/lora/lora_range_v.h"
#include "platform/page_guard.h"

#include "theme/app_icons.h"
#include "services/jrpc.h"
#include "theme/app_theme.h"
#include "views/lora/lora_parts.h"
#include "views/lora/lora_texts.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/adaptive.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Members are initialised in the order they are declared: module_ copies the argument before
// client_ moves from it, so those two fields must keep their order. followed_ starts true when the
// screen opens during a change, so that the outcome of that change is shown as well.
LoRaRangeV::LoRaRangeV(ModuleVM module, LoRaRangeM range, std::chrono::milliseconds pollInterval, QWidget* parent)
    : QWidget(parent), module_(module), client_(std::move(module)), pollInterval_(pollInterval), range_(range),
      preset_(range.preset()), channel_(range.channel()), followed_(range.state == LoRaRangeState::switching) {
    auto* scaffold = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    scaffold->setAppBar(new CAppBar2(LoRaTexts::tr("Range and channel")));
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(16, 12, 16, 16);
    body_->setSpacing(8);
    QScrollArea* scroll = adaptivePageScroll(content, 680, 760, 840);
    scaffold->setBody(scroll);
    if (range_.state == LoRaRangeState::switching) startPolling();
    redraw();
}

// Needs both choices, and at least one whose code differs from the device's, so choosing the
// current setting again keeps Apply disabled. On a custom setting preset_ is empty until the user
// picks one.
bool LoRaRangeV::canApply() const {
    if (applying_ || range_.state == LoRaRangeState::switching || !preset_ || !channel_) return false;
    return loraPresetCode(*preset_) != range_.presetCode || loraChannelCode(*channel_) != range_.channelCode;
}

// An error comes before the range state. A done or failed state that was already there when the
// screen opened stays hidden, because followed_ is false until a change is followed here.
std::optional<QString> LoRaRangeV::stateText() const {
    if (error_) return error_;
    if (followed_) return LoRaTexts::rangeStateText(range_);
    if (range_.state == LoRaRangeState::switching) return LoRaTexts::rangeStateText(range_);
    return std::nullopt;
}

void LoRaRangeV::choosePreset(LoRaPreset preset) {
    // The buttons are disabled while locked, but this method is public, so it checks for itself.
    if (isLocked()) return;
    preset_ = preset;
    redraw();
}

void LoRaRangeV::chooseChannel(LoRaChannel channel) {
    if (isLocked()) return;
    channel_ = channel;
    redraw();
}

Task<> LoRaRangeV::apply() {
    if (!canApply()) co_return;
    const PageGuard self(this);
    // Set before the request goes out: it locks the choices and makes canApply() false, so a
    // second call returns at once.
    applying_ = true;
    // The last error is cleared here and nowhere else, so polling leaves it on screen.
    error_.reset();
    redraw();
    // This copy lives in the coroutine frame, so the request doesn't depend on client_ if the page
    // is destroyed meanwhile.
    const DeviceLoRaClient client = client_;
    const LoRaReply reply = co_await client.send(LoRaRequests::rangeSet(self->range_, *self->preset_, *self->channel_));
    if (!self) co_return;
    self->applying_ = false;
    if (reply.failed) {
        self->error_ = LoRaTexts::replyError(reply, LoRaTexts::busyRangeText());
        // Code 409 means that a change is already running, so the error is shown and polling still
        // starts, to follow that change. After other failures range_ and the choices stay as they
        // were, and the user can apply again.
        if (reply.code != 409) {
            self->redraw();
            co_return;
        }
    } else if (const std::optional<LoRaRangeM> reading = LoRaRangeM::fromConfigParams(reply.params)) {
        self->range_ = *reading;
    } else {
        // The module took the change without saying so: it is switching from the old setting.
        LoRaRangeM switching;
        // The old codes are kept so that the top card goes on showing the previous setting until a
        // reading brings the new one.
        switching.presetCode = self->range_.presetCode;
        switching.channelCode = self->range_.channelCode;
        switching.state = LoRaRangeState::switching;
        switching.held = self->range_.held;
        self->range_ = switching;
    }
    // Starts whatever state the reply held. If it was already done, the first read() stops the
    // timer again through adopt().
    self->startPolling();
    self->redraw();
}

// May be called again while polling: a running timer is kept, so its rhythm isn't restarted by
// each reading that is still switching.
void LoRaRangeV::startPolling() {
    followed_ = true;
    if (!poll_.isActive()) poll_ = Clock::I().every(pollInterval_, this, [this] { detach(read(), "LoRaRangeV::read"); });
}

Task<> LoRaRangeV::read() {
    // Lets one read run at a time, so ticks that come faster than the replies don't pile up
    // requests.
    if (reading_) co_return;
    const PageGuard self(this);
    reading_ = true;
    const DeviceLoRaClient client = client_;
    const LoRaReply reply = co_await client.send(JRPC::config_get());
    if (!self) co_return;
    self->reading_ = false;
    // A reply without a readable range changes nothing; while the timer runs, the next tick asks
    // again.
    if (const std::optional<LoRaRangeM> reading = LoRaRangeM::fromConfigParams(reply.params)) {
        self->adopt(*reading);
        self->redraw();
    }
}

// While the change runs, the user's choices are left as they are. When it ends they follow the
// device: if a change from Standard to Max fails and the reading says Standard, the Standard
// button is checked again and Apply is disabled.
void LoRaRangeV::adopt(const LoRaRangeM& reading) {
    range_ = reading;
    if (reading.state == LoRaRangeState::switching) {
        startPolling();
        return;
    }
    poll_.cancel();
    poll_ = {};
    preset_ = reading.preset();
    channel_ = reading.channel();
}

// Clears and rebuilds everything under the app bar, so no pointer to a widget in the body may be
// kept across a call.
void LoRaRangeV::redraw() {
    clearLayout(body_);
    const ColorScheme& scheme = AppTheme::current();

    // Shows the device's setting from range_, not the choice that is still to be applied.
    QLabel* current = plainLabel(LoRaTexts::presetLabel(range_.preset()) + QStringLiteral(" · ") + LoRaTexts::channelLabel(range_.channel()),
                                 TextStyles::titleMedium, QFont::DemiBold);
    current->setObjectName(QStringLiteral("lora-range-current"));
    body_->addWidget(new AppCard(current));

    if (const std::optional<QString> text = stateText()) {
        auto* stateRow = new QWidget;
        auto* row = new QHBoxLayout(stateRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        QColor tint = scheme[ColorRole::primary];
        // An error takes the icon branch even during a change, so a refused request isn't hidden
        // behind a spinner.
        if (range_.state == LoRaRangeState::switching && !error_) {
            auto* spinner = new QProgressBar;
            // An equal minimum and maximum of 0 makes QProgressBar show a busy indicator instead
            // of a percentage.
            spinner->setRange(0, 0);
            spinner->setFixedSize(18, 6);
            spinner->setTextVisible(false);
            row->addWidget(spinner);
        } else {
            const bool bad = error_ || range_.state == LoRaRangeState::failed;
            if (bad) tint = scheme[ColorRole::error];
            auto* icon = new QLabel;
            icon->setPixmap(AppIcons::pixmap(bad ? QStringLiteral("error") : QStringLiteral("check_circle"), tint, 20, devicePixelRatioF()));
            row->addWidget(icon);
        }
        QLabel* label = plainLabel(*text, TextStyles::bodyMedium);
        label->setObjectName(QStringLiteral("lora-range-state-text"));
        row->addWidget(label, 1);
        auto* card = new AppCard(stateRow);
        card->setObjectName(QStringLiteral("lora-range-state"));
        card->setFillColor(withOpacity(tint, 0.08));
        body_->addWidget(card);
    }

    const bool locked = isLocked();
    auto* ranges = new LoRaSection(LoRaTexts::tr("Range"));
    if (!range_.preset()) {
        QLabel* note = plainLabel(LoRaTexts::tr("Set by the installer. Choose a preset to replace it."), TextStyles::bodySmall, QFont::Normal,
                                  ColorRole::onSurfaceVariant);
        note->setObjectName(QStringLiteral("lora-range-custom-note"));
        ranges->rows()->addWidget(note);
    }
    // Owned by the section, so the group goes away with its buttons at the next rebuild.
    auto* presets = new QButtonGroup(ranges);
    for (LoRaPreset preset : kLoRaPresets) {
        auto* option = new QRadioButton(LoRaTexts::presetLabel(preset) + QLatin1Char('\n') + LoRaTexts::presetSubtitle(preset));
        option->setObjectName(QStringLiteral("lora-preset-") + loraPresetName(preset));
        // An empty preset_ equals no preset, so on a custom setting no button is checked.
        option->setChecked(preset_ == preset);
        option->setEnabled(!locked);
        presets->addButton(option);
        connect(option, &QRadioButton::clicked, this, [this, preset] { choosePreset(preset); });
        ranges->rows()->addWidget(option);
    }
    body_->addWidget(ranges);

    auto* channels = new LoRaSection(LoRaTexts::tr("Channel"));
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (LoRaChannel channel : {LoRaChannel::a, LoRaChannel::b}) {
        auto* segment = new QPushButton(LoRaTexts::channelLabel(channel, false));
        segment->setObjectName(channel == LoRaChannel::a ? QStringLiteral("lora-channel-a") : QStringLiteral("lora-channel-b"));
        // These buttons have no group, so a click toggles just the clicked one. chooseChannel then
        // rebuilds them from channel_, which unchecks the other segment and checks the same one
        // again if it was clicked twice.
        segment->setCheckable(true);
        segment->setChecked(channel_ == channel);
        segment->setEnabled(!locked);
        connect(segment, &QPushButton::clicked, this, [this, channel] { chooseChannel(channel); });
        segments->addWidget(segment, 1);
    }
    channels->rows()->addLayout(segments);
    body_->addWidget(channels);

    body_->addWidget(plainLabel(LoRaTexts::tr("Use the shortest range that reaches all nodes; longer ones slow everything. Check with Test link first."),
                                TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
    // The button's callback holds this guard instead of a bare pointer, so a call that comes after
    // the page is gone does nothing.
    const PageGuard self(this);
    auto* applyButton = new AppButton(LoRaTexts::tr("Apply"), [self] { if (self) detach(self->apply(), "LoRaRangeV::apply"); },
                                      AppButtonVariant::primary, QStringLiteral("check"));
    applyButton->setObjectName(QStringLiteral("lora-range-apply"));
    applyButton->setEnabled(canApply());
    body_->addWidget(applyButton, 0, Qt::AlignRight);
    body_->addStretch(1);
}
