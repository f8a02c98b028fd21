/*
 * Builds two bottom sheets for adding a security entry and turns their result into a typed
 * optional. Both sheets take their panel and header from one helper, which returns the column they
 * fill. A row in the kind sheet finishes the modal at once with that kind's code, while a row in
 * the input sheet only moves the selection, and its Select button hands the index back. Cancel
 * finishes with an invalid QVariant, which the two opening coroutines turn into none, so an index
 * of 0 still counts as a choice.
 */
#include "views/security_system/security_entry_sheets.h"

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "l10n/local_number.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/security_system/rf_sensor_card.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_security_entry_sheets {

// Gives a fixed square with the icon centred on a tint of its own accent. The icon is drawn at 26
// px whatever `box` is, so a 48 px tile leaves 11 px around it and a 52 px tile 13 px.
QLabel* tile(const QString& icon, const QColor& accent, int box, int radius, double opacity) {
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("sheetTile"));
    label->setFixedSize(box, box);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(AppIcons::icon(icon, accent, 26).pixmap(26, 26));
    // HexArgb keeps the alpha that `opacity` put in; a plain name() would write the colour without
    // it and paint a solid square behind an icon of the same colour, hiding it.
    label->setStyleSheet(QStringLiteral("QLabel#sheetTile { background: %1; border-radius: %2px; }")
                             .arg(withOpacity(accent, opacity).name(QColor::HexArgb))
                             .arg(radius));
    return label;
}

// The panel, drag bar and header both sheets share; gives the column to add rows to.
QVBoxLayout* frame(QWidget* sheet, const QString& icon, const QColor& accent, const QString& title, const QString& subtitle) {
    const ColorScheme& scheme = AppTheme::current();
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new DialogCard(20, true, nullptr, ColorRole::surface);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(12);
    auto* handle = new QFrame;
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(withOpacity(scheme[ColorRole::onSurfaceVariant], 0.3).name(QColor::HexArgb)));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(tile(icon, accent, 48, 12, 0.15));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = plainLabel(title, TextStyles::titleMedium, QFont::Bold);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    texts->addWidget(titleLabel);
    texts->addWidget(plainLabel(subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
    header->addLayout(texts, 1);
    column->addLayout(header);
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(scheme[ColorRole::outlineVariant].name()));
    column->addWidget(divider);
    return column;
}

// Both sheets open with these limits. The height cap is 90% of the host's height, cut to a whole
// pixel: 805 gives 724 from 724.5. Without a host the cap keeps the default of Options.
ModalFrame::Options sheetOptions() {
    ModalFrame::Options options;
    options.maxWidth = 560;
    options.placement = ModalFrame::Placement::bottomSheet;
    if (QWidget* host = ModalFrame::rootHost()) options.maxHeight = int(host->height() * 0.9);
    return options;
}

QColor inputAccent(const ColorScheme& scheme) { return SecurityKindLook::colour(SSSensorType::Wired, scheme); }

}  // namespace detail_security_entry_sheets

using namespace detail_security_entry_sheets;

SensorTypeDialog::SensorTypeDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SensorTypeDialog"));
    const ColorScheme& scheme = AppTheme::current();
    QVBoxLayout* column = frame(this, QStringLiteral("add_circle"), scheme[ColorRole::primary], tr("Input type"),
                                tr("Choose the type of sensor you want to add"));
    for (const SSSensorType type : {SSSensorType(SSSensorType::Wired), SSSensorType(SSSensorType::RF), SSSensorType(SSSensorType::RF_Remote)}) {
        auto* option = new QPushButton;
        option->setObjectName(QStringLiteral("typeOption"));
        option->setFlat(true);
        option->setCursor(Qt::PointingHandCursor);
        option->setAccessibleName(type.toStringFa());
        // QPushButton works out its size from its own text and icon and not from a layout inside
        // it, so the height is set by hand: the 52 px tile plus 8 px above and below is 68.
        option->setMinimumHeight(68);
        option->setStyleSheet(QStringLiteral("QPushButton#typeOption { border: 1px solid %1; border-radius: 14px; text-align: left; }"
                                             "QPushButton#typeOption:focus { border: 2px solid %2; }")
                                  .arg(scheme[ColorRole::outlineVariant].name(), scheme[ColorRole::primary].name()));
        auto* row = new QHBoxLayout(option);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        const QColor accent = SecurityKindLook::colour(type, scheme);
        row->addWidget(tile(SecurityKindLook::icon(type), accent, 52, 14, 0.12));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(type.toStringFa(), TextStyles::bodyMedium, QFont::DemiBold));
        texts->addWidget(plainLabel(type.description(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
        row->addLayout(texts, 1);
        auto* chevron = new QLabel;
        // The arrow points the way reading goes, so it turns with a right-to-left layout. The
        // direction is read once, when the sheet is built.
        const QString chevronIcon = layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
        chevron->setPixmap(AppIcons::icon(chevronIcon, scheme[ColorRole::onSurfaceVariant], 20).pixmap(20, 20));
        row->addWidget(chevron);
        // Lets presses and hover reach the button through the labels covering it. It has to come
        // after addLayout, since the labels in `texts` become children of the button only when
        // their layout joins the row.
        for (QWidget* child : option->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int code = type.code();
        connect(option, &QPushButton::clicked, this, [this, code] { ModalFrame::finishFrom(this, code); });
        column->addWidget(option);
        options_.append(option);
    }
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, QVariant()); }, AppButtonVariant::secondary, {}, true);
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    cancel_ = cancel;
    column->addWidget(cancel);
    column->addStretch(1);
}

// Lists the module's inputs in their own order with the first one selected. The handlers keep only
// a row index, not a reference into `module`, so the parameter may end with the constructor.
SelectWiredInputDialog::SelectWiredInputDialog(ModuleVM module, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectWiredInputDialog"));
    const ColorScheme& scheme = AppTheme::current();
    QVBoxLayout* column = frame(this, QStringLiteral("cable"), inputAccent(scheme), tr("Select input"),
                                tr("Select which wired input to use for this sensor"));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    int position = 0;
    for (const ModuleDIn& input : module.dins) {
        // Counts from 1 for what the user reads, while the handler keeps position - 1: the third
        // input shows 3 and hands back 2.
        ++position;
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("inputRow"));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        // As in the kind sheet, the height is set by hand: the 44 px badge plus 8 px above and
        // below is 60.
        row->setMinimumHeight(60);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 8, 10, 8);
        line->setSpacing(12);
        auto* badge = plainLabel(localNumber(position), TextStyles::titleMedium, QFont::Bold, std::nullopt, false);
        badge->setObjectName(QStringLiteral("inputBadge"));
        badge->setFixedSize(44, 44);
        badge->setAlignment(Qt::AlignCenter);
        line->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        const QString numbered = tr("Input %1").arg(localNumber(position));
        texts->addWidget(plainLabel(input.name ? *input.name : numbered, TextStyles::bodyMedium, QFont::DemiBold));
        if (input.name) texts->addWidget(plainLabel(numbered, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
        line->addLayout(texts, 1);
        auto* check = new QLabel;
        check->setObjectName(QStringLiteral("inputCheck"));
        check->setPixmap(AppIcons::icon(QStringLiteral("check_circle"), scheme[ColorRole::primary], 22).pixmap(22, 22));
        line->addWidget(check);
        for (QWidget* child : row->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int index = position - 1;
        connect(row, &QPushButton::clicked, this, [this, index] {
            _selectedIndex = index;
            restyle();
        });
        rows->addWidget(row);
        rows_.append(row);
    }
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // A row takes 68 px here, its 60 px height plus the 8 px spacing. With a host 800 px high the
    // limit is 320, so 3 rows give 204 and fit, while 5 rows ask for 340, are held to 320 and
    // scroll. A module without inputs gives 0.
    const int rowsHeight = int(rows_.size()) * 68;
    const int limit = ModalFrame::rootHost() ? int(ModalFrame::rootHost()->height() * 0.4) : 320;
    scroll->setFixedHeight(std::max(0, std::min(rowsHeight, limit)));
    column->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, QVariant()); }, AppButtonVariant::secondary, {}, true);
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    cancel_ = cancel;
    buttons->addWidget(cancel, 1);
    // Without inputs the selected index would still be 0 and name no input, so the button is left
    // out and `select_` stays null.
    if (!rows_.isEmpty()) {
        auto* select = new AppButton(tr("Select"), [this] { ModalFrame::finishFrom(this, _selectedIndex); }, AppButtonVariant::primary, {}, true);
        select->setObjectName(QStringLiteral("sheetSelect"));
        select_ = select;
        buttons->addWidget(select, 1);
    }
    column->addLayout(buttons);
    column->addStretch(1);
    // Has to follow the loop that fills `rows_`; without it every row would show its check mark
    // and none its border.
    restyle();
}

// Redraws each row from `_selectedIndex`, which the click handler sets just before calling this.
// Going over all rows clears the old selection without having to remember it.
void SelectWiredInputDialog::restyle() {
    const ColorScheme& scheme = AppTheme::current();
    for (int i = 0; i < rows_.size(); ++i) {
        const bool selected = i == _selectedIndex;
        QAbstractButton* row = rows_.at(i);
        row->setProperty("selected", selected);
        // The selector names the row, so its background and border do not pass on to the labels
        // inside it, which a bare rule would do.
        row->setStyleSheet(selected ? QStringLiteral("QPushButton#inputRow { background: %1; border: 2px solid %2; border-radius: 14px; }")
                                          .arg(withOpacity(scheme[ColorRole::primaryContainer], 0.5).name(QColor::HexArgb),
                                               withOpacity(scheme[ColorRole::primary], 0.5).name(QColor::HexArgb))
                                    : QStringLiteral("QPushButton#inputRow { background: transparent; border: 1px solid %1; border-radius: 14px; }")
                                          .arg(withOpacity(scheme[ColorRole::outlineVariant], 0.5).name(QColor::HexArgb)));
        if (auto* badge = row->findChild<QLabel*>(QStringLiteral("inputBadge")))
            badge->setStyleSheet(QStringLiteral("QLabel#inputBadge { background: %1; color: %2; border-radius: 12px; }")
                                     .arg(selected ? withOpacity(scheme[ColorRole::primary], 0.15).name(QColor::HexArgb)
                                                   : scheme[ColorRole::surfaceContainerHigh].name(),
                                          selected ? scheme[ColorRole::primary].name() : scheme[ColorRole::onSurfaceVariant].name()));
        if (auto* check = row->findChild<QLabel*>(QStringLiteral("inputCheck"))) check->setVisible(selected);
    }
}

Task<std::optional<SSSensorType>> showSensorTypeDialog() {
    const std::optional<QVariant> value = co_await ModalFrame::open(new SensorTypeDialog, sheetOptions());
    // `value` is empty when the frame gives no result at all and holds an invalid QVariant after
    // Cancel, so both have to be tested.
    if (!value || !value->isValid()) co_return std::nullopt;
    co_return SSSensorType::fromValue(value->toInt());
}

Task<std::optional<int>> showSelectWiredInputDialog(ModuleVM module) {
    const std::optional<QVariant> value = co_await ModalFrame::open(new SelectWiredInputDialog(std::move(module)), sheetOptions());
    if (!value || !value->isValid()) co_return std::nullopt;
    // The position refers to the `dins` of the module passed in, so the caller has to look it up
    // in a list of the same order.
    co_return value->toInt();
}
