/*
 * Lets the user switch seasonal scaling on or off and pick its percentage. The dialog keeps
 * enabled_ and value_; the switch and the slider each write one of them and call refresh(), which
 * derives the texts, colours and slider visibility from both. Confirm sends the pair to
 * dEditSeasonalAdjust as a two-item list, and Cancel leaves the caller with nothing.
 */
#include "schedule/views/d_edit_seasonal_adjust.h"

#include "dialogs/modal_frame.h"
#include "l10n/local_number.h"
#include "schedule/views/sched_edit_parts.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/w_toggle.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

// An absent percentage starts at 100. A given one is kept as it is, even outside 0 to 200, so
// confirming without moving the slider returns it unchanged.
SeasonalAdjustDialog::SeasonalAdjustDialog(bool enabled, std::optional<qint64> percent, QWidget* parent)
    : DialogCard(20, false, parent), enabled_(enabled), value_(percent.value_or(100)) {
    setObjectName(QStringLiteral("seasonalAdjustDialog"));
    const ColorScheme& s = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(SchedEditParts::tintedSymbol(QStringLiteral("eco"), s[ColorRole::tertiary]));
    QLabel* title = dialogTitleLabel(tr("Seasonal settings"), TextStyles::titleMedium + 1);
    alignToStart(title);
    header->addWidget(title, 1);
    header->addWidget(dialogCloseButton());
    column->addLayout(header);

    auto* switchRow = new QHBoxLayout;
    state_ = plainLabel(QString(), TextStyles::titleMedium - 1, QFont::DemiBold);
    state_->setObjectName(QStringLiteral("seasonalState"));
    alignToStart(state_);
    switchRow->addWidget(state_, 1);
    switch_ = new WSwitch(this);
    switch_->setObjectName(QStringLiteral("seasonalSwitch"));
    switch_->setCheckable(true);
    switch_->setChecked(enabled_);
    // Connected after setChecked, so the initial state does not call refresh() before info_, chip_
    // and sliderBlock_ exist.
    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        enabled_ = on;
        refresh();
    });
    switchRow->addWidget(switch_);
    column->addLayout(switchRow);

    info_ = plainLabel(QString(), TextStyles::bodySmall);
    info_->setObjectName(QStringLiteral("seasonalInfo"));
    info_->setContentsMargins(10, 8, 10, 8);
    column->addWidget(info_);

    // The scale, chip and slider share one parent, so hiding it hides them together.
    sliderBlock_ = new QWidget(this);
    auto* block = new QVBoxLayout(sliderBlock_);
    block->setContentsMargins(0, 0, 0, 0);
    auto* scale = new QHBoxLayout;
    scale->addWidget(new ValueText(QStringLiteral("0%")));
    scale->addStretch(1);
    chip_ = new ValueText(QString());
    chip_->setObjectName(QStringLiteral("seasonalChip"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    chip_->setFont(mono);
    chip_->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;").arg(withOpacity(s[ColorRole::primary], 0.14).name(QColor::HexArgb)));
    scale->addWidget(chip_);
    scale->addStretch(1);
    scale->addWidget(new ValueText(QStringLiteral("200%")));
    block->addLayout(scale);
    // 0 to 200 in 40 steps of 5; a percentage off the steps stays as it is until the slider moves.
    slider_ = new QSlider(Qt::Horizontal, sliderBlock_);
    slider_->setObjectName(QStringLiteral("seasonalSlider"));
    slider_->setRange(0, 40);
    // A stored percentage can be any number: the slider shows it held to its ends.
    slider_->setValue(static_cast<int>((std::clamp<qint64>(value_, 0, 200) + 2) / 5));
    // Connected after setValue, so opening the dialog does not round the stored value: 73 puts the
    // slider at (73 + 2) / 5 = 15, which would write back 75.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        value_ = position * 5;
        refresh();
    });
    block->addWidget(slider_);
    column->addWidget(sliderBlock_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Finishes with an empty value, which dEditSeasonalAdjust turns into no result.
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::secondary, {}, true);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    // The order matters: dEditSeasonalAdjust reads the flag from the first item and the percentage
    // from the second. The percentage goes along even when scaling is off.
    confirm_ = new AppButton(tr("Confirm"), [this] { ModalFrame::finishFrom(this, QVariantList{enabled_, value_}); }, AppButtonVariant::primary,
                             QStringLiteral("check"), true);
    confirm_->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
    // The state, info and chip labels were created with empty text; this first call fills them and
    // hides the slider when scaling is off.
    refresh();
}

// Must run after a change of enabled_ or value_, since the widgets do not follow the fields by
// themselves.
void SeasonalAdjustDialog::refresh() {
    const ColorScheme& s = AppTheme::current();
    state_->setText(enabled_ ? tr("Enabled %1").arg(localPercent(value_)) : tr("Disabled"));
    // The empty sheet clears the muted colour left from the disabled state.
    state_->setStyleSheet(enabled_ ? QString() : QStringLiteral("color: %1;").arg(s[ColorRole::onSurfaceVariant].name()));
    info_->setText(enabled_ ? tr("Times will be adjusted according to the entered percentage") : tr("Times will be applied without changes"));
    const QColor tone = enabled_ ? s[ColorRole::primary] : s[ColorRole::onSurfaceVariant];
    info_->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; color: %2;").arg(withOpacity(tone, 0.10).name(QColor::HexArgb), tone.name()));
    chip_->setText(localPercent(value_));
    sliderBlock_->setVisible(enabled_);
    // Showing or hiding the slider block changes the height the dialog needs.
    if (window()) adjustSize();
}

Task<std::optional<std::pair<bool, qint64>>> dEditSeasonalAdjust(bool enabled, std::optional<qint64> percent) {
    ModalFrame::Options frame;
    frame.maxWidth = 420;
    const std::optional<QVariant> chosen = co_await ModalFrame::open(new SeasonalAdjustDialog(enabled, percent), frame);
    if (!chosen) co_return std::nullopt;
    const QVariantList pair = chosen->toList();
    // A result without exactly the two items Confirm sends counts as cancelled, and the indexing
    // below relies on that size.
    if (pair.size() != 2) co_return std::nullopt;
    co_return std::pair<bool, qint64>(pair[0].toBool(), pair[1].toLongLong());
}
