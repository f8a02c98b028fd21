/*
 * Builds the widgets that show a remote's IR codes and send or edit them, plus the card for the
 * last received code, the banners and the details sheet. IrRemoteCard turns its Values into a
 * header, an AC panel where one applies and a grid of tiles, and hands each tile callbacks that
 * lead to its Actions. Tiles and the last-code Send button get taps and holds from IrPressHold.
 * The AC panel keeps its own mode and temperature, passes its changes up through a signal, and
 * sends through a coroutine that may outlast the panel. Colours are read from the current theme in
 * callbacks or restyle().
 */
#include "views/ir/ir_remote_cards.h"
#include "platform/page_guard.h"

#include "dialogs/dialog_card.h"
#include "platform/task.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/ir/ir_press_hold.h"
#include "wids/app_button.h"
#include "wids/follow_theme.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_ir_remote_cards {

// heightForWidth() and resizeEvent() both work from these two pixel sizes, so the height the grid
// asks for matches the rows it places.
constexpr int kGap = 8;
constexpr int kTileHeight = 64;

// The button is returned without a parent and gets one from the layout it is added to. Its icon is
// tinted with a theme colour, so it is made inside the followTheme callback, which reads the
// current theme each time it runs.
QToolButton* remoteIconButton(const QString& icon, const QString& tip, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    followTheme(button, [icon](QToolButton* b) { b->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurface])); });
    button->setIconSize({22, 22});
    button->setFixedSize(40, 40);
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel* irIconLabel(const QString& icon, ColorRole role, int size) {
    auto* label = new QLabel;
    followTheme(label, [icon, role, size](QLabel* l) { l->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[role], size)); });
    label->setFixedSize(size, size);
    return label;
}

// The rule is tied to the object name because QLabel is a QFrame too: a plain QFrame selector
// would draw the border and background on the labels inside the card as well. The name must
// therefore be set before this is called, and a later rename would leave the rule matching
// nothing.
QString cardStyle(const QString& name) {
    const ColorScheme& s = AppTheme::current();
    return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
        .arg(name, AppSurfaces::card(s).name(), s[ColorRole::outlineVariant].name());
}

}  // namespace detail_ir_remote_cards

using namespace detail_ir_remote_cards;

// One column for each full 180 pixels, kept between 2 and 6: a width of 300 gives 1 and is raised
// to 2, 800 gives 4, and 2000 gives 11 and is cut to 6.
int irGridColumns(int width) { return std::clamp(width / 180, 2, 6); }
int irTileWidth(int width) {
    // The gaps lie between columns only, so there is one fewer than there are columns. At 800
    // pixels that is (800 - 3 * 8) / 4 = 194. The division rounds down, so a few pixels may stay
    // unused at the end of a row.
    const int columns = irGridColumns(width);
    return (width - (columns - 1) * kGap) / columns;
}

// ---- tile ----

IrCodeTile::IrCodeTile(IRCodeM code, bool editMode, bool highlighted, bool enabled, Actions actions, QWidget* parent)
    : QFrame(parent), code_(std::move(code)), editMode_(editMode), highlighted_(highlighted), enabled_(enabled), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("irTile"));
    // A tile that cannot be used is also left out of the Tab order.
    setFocusPolicy(enabled_ ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(code_.displayName());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    auto* circle = new QLabel;
    circle->setFixedSize(32, 32);
    circle->setAlignment(Qt::AlignCenter);
    // The radius of 16 is half the label's fixed size of 32, which makes the background a circle;
    // change the two together.
    followTheme(circle, [icon = irRoleIcon(code_.ky)](QLabel* c) {
        const ColorScheme& s = AppTheme::current();
        c->setPixmap(AppIcons::pixmap(icon, s[ColorRole::primary], 18));
        c->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(s[ColorRole::secondaryContainer].name()));
    });
    row->addWidget(circle, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    QLabel* name = plainLabel(code_.displayName(), TextStyles::bodyMedium, QFont::Bold, ColorRole::onSurface, true);
    name->setObjectName(QStringLiteral("irTileName"));
    // A tile with a role line below the name leaves the name two lines, one without it four. With
    // a line spacing of 18 that is 38 or 74 pixels, the last 2 being slack.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * (code_.ky ? 2 : 4) + 2);
    column->addWidget(name);
    if (code_.ky) {
        QLabel* role = plainLabel(irPresetLabel(*code_.ky), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        role->setObjectName(QStringLiteral("irTileRole"));
        column->addWidget(role);
    }
    row->addLayout(column, 1);
    if (editMode_) row->addWidget(irIconLabel(QStringLiteral("edit"), ColorRole::primary, 14), 0, Qt::AlignTop);

    // The press handler is a child of the tile and asks enabled_ at each press. It must exist
    // before the restyle() that ends this constructor's setup, so that the first look can take a
    // hold into account.
    press_ = new IrPressHold(this, [this] { return enabled_; });
    connect(press_, &IrPressHold::tapped, this, [this] {
        // In edit mode a tap only runs the action, without the flash that marks a send.
        if (!editMode_) {
            flash_ = true;
            restyle();
            // A second tap during a flash starts the period afresh. Without the cancel, the first
            // tap's timer could end the second flash early.
            flashTimer_.cancel();
            flashTimer_ = Clock::I().after(kFlash, this, [this] {
                flash_ = false;
                restyle();
            });
        }
        if (actions_.tap) actions_.tap();
    });
    // IrPressHold changes its state before it emits, so holding() already answers true here, and
    // false in the holdEnded handler. That is why restyle() can follow the signal directly.
    connect(press_, &IrPressHold::holdStarted, this, [this] {
        if (editMode_) return;  // a long press edits nothing
        restyle();
        if (actions_.holdStart) actions_.holdStart();
    });
    // Runs for a release and equally when focus, visibility or window activation is lost, so
    // holdEnd is the one place where a repeat begun in holdStart has to stop.
    connect(press_, &IrPressHold::holdEnded, this, [this] {
        if (editMode_) return;
        restyle();
        if (actions_.holdEnd) actions_.holdEnd();
    });
    restyle();
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { restyle(); });
}

bool IrCodeTile::holding() const { return press_ && press_->isHolding(); }

// The early return lets setFlashHash() call this on all tiles of a card while only those whose
// state changes get a new style sheet.
void IrCodeTile::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    restyle();
}

// Derives the whole look from the current fields and theme, so it can be called after any change
// and in any order. Edit mode is tested first and hides the active look: a highlighted tile keeps
// its edit border.
void IrCodeTile::restyle() {
    const ColorScheme& s = AppTheme::current();
    QString look;
    if (editMode_)
        look = QStringLiteral("background: %1; border: 2px solid %2;").arg(AppSurfaces::card(s).name(), s[ColorRole::primary].name());
    else if (isActiveLook())
        look = QStringLiteral("background: %1; border: 1px solid %2;")
                   .arg(s[ColorRole::primaryContainer].name(), withOpacity(s[ColorRole::primary], 0.6).name(QColor::HexArgb));
    else
        look = QStringLiteral("background: %1; border: 1px solid %2;").arg(s[ColorRole::surfaceContainerLow].name(), s[ColorRole::outlineVariant].name());
    // The focus rule repeats the selector with a pseudo-state, which makes it more specific, so
    // its border replaces the one in the look. The object name in both rules keeps them off the
    // labels inside the tile.
    setStyleSheet(QStringLiteral("QFrame#irTile { %1 border-radius: 12px; } QFrame#irTile:focus { border: 2px solid %2; }")
                      .arg(look, s[ColorRole::primary].name()));
    setProperty("activeLook", isActiveLook());
    setEnabled(enabled_);
}

// ---- grid ----

IrCodeGrid::IrCodeGrid(QList<IrCodeTile*> tiles, QWidget* parent) : QWidget(parent), tiles_(std::move(tiles)) {
    setObjectName(QStringLiteral("irGrid"));
    // The tiles are created without a parent; from here on the grid owns them and deletes them
    // with itself.
    for (IrCodeTile* tile : tiles_) tile->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int IrCodeGrid::heightForWidth(int width) const {
    // Without this test an empty grid would have 0 rows and return 0 * 64 - 8, a negative height.
    if (tiles_.isEmpty()) return 0;
    const int columns = irGridColumns(width);
    // Rounds up so that a partly filled last row counts. Seven tiles at a width of 800 have 4
    // columns: (7 + 3) / 4 = 2 rows, and the height is 2 * 64 + 8 = 136.
    const int rows = int((tiles_.size() + columns - 1) / columns);
    return rows * kTileHeight + (rows - 1) * kGap;
}
// A width of 400 stands in while the widget has none, giving two columns and a height that fits
// them.
QSize IrCodeGrid::sizeHint() const { return {400, heightForWidth(width() > 0 ? width() : 400)}; }
QSize IrCodeGrid::minimumSizeHint() const { return {0, heightForWidth(width() > 0 ? width() : 400)}; }

// Places the tiles by hand, row by row, as there is no layout. At a width of 800 the tile at index
// 5 falls in column 1 of row 1: x = 194 + 8 = 202 and y = 64 + 8 = 72. In a right-to-left
// interface x is mirrored to 800 - 202 - 194 = 404, so reading order starts at the right edge.
void IrCodeGrid::resizeEvent(QResizeEvent*) {
    const int columns = irGridColumns(width());
    const int tileWidth = irTileWidth(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < tiles_.size(); ++i) {
        const int x = (i % columns) * (tileWidth + kGap);
        const int y = (i / columns) * (kTileHeight + kGap);
        tiles_[i]->setGeometry(rtl ? width() - x - tileWidth : x, y, tileWidth, kTileHeight);
    }
    // The width decides the number of rows, so the height needed is settled only here. A resize
    // that changes just the height gives the same value, finds it already set and stops; setting
    // it regardless would ask for needless layout passes.
    if (minimumHeight() != heightForWidth(width())) setMinimumHeight(heightForWidth(width()));
}

// ---- AC panel ----

IrAcControls::IrAcControls(Inputs inputs, std::optional<IrAcSelection> selection, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), options_(IrAcOptions::of(inputs_.codes)) {
    // A default name; IrRemoteCard replaces it with one that carries the device.
    setObjectName(QStringLiteral("irAcPanel"));
    // A redraw keeps the remote's mode while it is present and the nearest temperature to the one
    // it had; otherwise the panel opens as new.
    if (selection && selection->mode && options_.modes().contains(*selection->mode))
        selection_ = {selection->mode, options_.nearestTemperature(*selection->mode, selection->temperature)};
    else
        selection_ = irAcInitialSelection(options_, inputs_.lastRole);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QStringList modes = options_.modes();
    // With no modes there are no chips and, further down, no Send button; an off code alone still
    // gives the panel its Off button.
    if (!modes.isEmpty()) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const QString& mode : modes) {
            auto* chip = new QToolButton;
            // redraw() rebuilds this name from the selected mode to decide which chip is checked,
            // so the prefix has to stay the same in both places.
            chip->setObjectName(QStringLiteral("irAcMode-") + mode);
            chip->setCheckable(true);
            chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            chip->setText(irPresetLabel(mode));
            chip->setFocusPolicy(Qt::StrongFocus);
            followTheme(chip, [icon = irRoleIcon(mode)](QToolButton* c) {
                const ColorScheme& s = AppTheme::current();
                c->setIcon(AppIcons::icon(icon, s[ColorRole::onSurface], 18));
                c->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; padding: 4px 10px; color: %2; }"
                                                "QToolButton:checked { background: %3; color: %4; border-color: %3; }")
                                     .arg(s[ColorRole::outline].name(), s[ColorRole::onSurface].name(), s[ColorRole::secondaryContainer].name(),
                                          s[ColorRole::onSecondaryContainer].name()));
            });
            // Clicking a checkable button toggles it first, so a click on the selected chip
            // unchecks it. selectMode() ends in redraw(), which checks it again and unchecks the
            // others; no button group does this.
            connect(chip, &QToolButton::clicked, this, [this, mode] { selectMode(mode); });
            chips->addWidget(chip);
            chips_.append(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    minus_ = remoteIconButton(QStringLiteral("remove"), IrCardTexts::tr("Temperature"), QStringLiteral("irAcMinus"));
    plus_ = remoteIconButton(QStringLiteral("add"), IrCardTexts::tr("Temperature"), QStringLiteral("irAcPlus"));
    temperature_ = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface, false);
    temperature_->setObjectName(QStringLiteral("irAcTemperature"));
    // Keeps the number and its unit in the same order when the interface runs right to left.
    temperature_->setLayoutDirection(Qt::LeftToRight);
    connect(minus_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(plus_, &QToolButton::clicked, this, [this] { step(1); });
    row->addWidget(minus_);
    row->addWidget(temperature_);
    row->addWidget(plus_);
    row->addStretch(1);
    if (options_.offCode) {
        QToolButton* off = remoteIconButton(QStringLiteral("power_settings_new"), IrCardTexts::tr("Off"), QStringLiteral("irAcOff"));
        // Off depends only on being able to send, not on the selected mode or temperature, so
        // redraw() leaves it alone.
        off->setEnabled(inputs_.canSend);
        connect(off, &QToolButton::clicked, this, [this] { detach(send(*options_.offCode), "IrAcControls::off"); });
        row->addWidget(off);
        off_ = off;
    }
    if (!modes.isEmpty()) {
        // The code is looked up at the click, not when the button is made, so it follows the mode
        // and temperature selected by then.
        auto* sendButton = new AppButton(IrCardTexts::tr("Send"), [this] {
            if (const std::optional<IRCodeM> code = currentCode()) detach(send(*code), "IrAcControls::send");
        }, AppButtonVariant::primary, QStringLiteral("send"));
        sendButton->setObjectName(QStringLiteral("irAcSend"));
        row->addWidget(sendButton);
        send_ = sendButton;
    }
    column->addLayout(row);
    // The widgets above are made without their final state; this call sets the checks, the
    // stepper's visibility and the enabled buttons from selection_.
    redraw();
}

// A mode that has temperatures is looked up with the selected one, a mode without any by itself.
// An empty result keeps Send disabled and makes a click on it do nothing.
std::optional<IRCodeM> IrAcControls::currentCode() const {
    if (!selection_.mode) return std::nullopt;
    if (!options_.temperatures(*selection_.mode).isEmpty()) return options_.code(*selection_.mode, selection_.temperature);
    return options_.code(*selection_.mode);
}

void IrAcControls::selectMode(const QString& mode) {
    // The temperature is looked up again because each mode has its own list, and the old one may
    // not be in it. The assignment reads the old value before replacing it.
    selection_ = {mode, options_.nearestTemperature(mode, selection_.temperature)};
    redraw();
    emit selectionChanged(selection_);
}

// Moves by place in the mode's list, not by degrees, so uneven steps work: from 20 in the list 18,
// 20, 24 a step up gives 24, and one more finds place 3, past the end, and returns. The current
// temperature must be in the list exactly, since indexOf compares for equality; if it is missing,
// nothing moves and no signal goes out.
void IrAcControls::step(int direction) {
    if (!selection_.mode) return;
    const QList<double> list = options_.temperatures(*selection_.mode);
    const qsizetype at = selection_.temperature ? list.indexOf(*selection_.temperature) : -1;
    const qsizetype next = at + direction;
    if (at < 0 || next < 0 || next >= list.size()) return;
    selection_.temperature = list[next];
    redraw();
    emit selectionChanged(selection_);
}

void IrAcControls::redraw() {
    for (QToolButton* chip : chips_) chip->setChecked(selection_.mode && chip->objectName() == QStringLiteral("irAcMode-") + *selection_.mode);
    // Without a mode, or in a mode without temperatures, the list is empty and the whole stepper
    // is hidden.
    const QList<double> list = selection_.mode ? options_.temperatures(*selection_.mode) : QList<double>();
    const bool stepper = !list.isEmpty();
    minus_->setVisible(stepper);
    plus_->setVisible(stepper);
    temperature_->setVisible(stepper);
    const qsizetype at = selection_.temperature ? list.indexOf(*selection_.temperature) : -1;
    // The same bounds as in step(). With three temperatures, minus works at places 1 and 2 and
    // plus at places 0 and 1; a temperature that is not in the list has place -1, which disables
    // both.
    minus_->setEnabled(at >= 1);
    plus_->setEnabled(at >= 0 && at <= list.size() - 2);
    temperature_->setText(irAcTemperatureText(selection_.temperature));
    if (send_) send_->setEnabled(inputs_.canSend && currentCode().has_value());
}

// The code is taken by value so that it lives in the coroutine's frame while the send is awaited;
// a reference could point into a panel that is gone by then.
Task<> IrAcControls::send(IRCodeM code) {
    const PageGuard self(this);
    // Copied before the wait, so that the function stays alive while it runs even if calling it
    // removes this panel.
    const std::function<void(QString)> onSent = inputs_.onSent;
    const bool sent = co_await self->inputs_.onSend(code);
    // The panel may have been destroyed during the wait, so the guard is tested before the result
    // is reported. A failed send or a code without a role reports nothing, and the remembered role
    // stays as it was.
    if (sent && self && code.ky && onSent) onSent(*code.ky);
}

// ---- remote card ----

IrRemoteCard::IrRemoteCard(Values values, Actions actions, QWidget* parent)
    : QFrame(parent), values_(std::move(values)), actions_(std::move(actions)) {
    // Of the actions, acSelectionChanged and rememberAcRole may be left empty. The others are
    // called without a test, so the caller has to supply each one that the current mode can reach.
    setObjectName(QStringLiteral("irRemoteCard"));
    followTheme<QFrame>(this, [](QFrame* card) { card->setStyleSheet(cardStyle(card->objectName())); });
    const bool ac = values_.remote.isAc();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 14);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_ = plainLabel(values_.remote.device.value_or(IrCardTexts::tr("Other")), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface, false);
    title_->setObjectName(QStringLiteral("irRemoteTitle"));
    header->addWidget(title_);
    if (values_.blasterSummary) {
        header->addWidget(irIconLabel(QStringLiteral("settings_input_antenna"), ColorRole::onSurfaceVariant, 16));
        QLabel* summary = plainLabel(*values_.blasterSummary, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        summary->setObjectName(QStringLiteral("irBlasterSummary"));
        header->addWidget(summary);
    }
    if (ac && values_.acLastRole) {
        lastSent_ = plainLabel(IrCardTexts::tr("Last sent: %1").arg(irPresetLabel(*values_.acLastRole)), TextStyles::bodySmall, QFont::Normal,
                               ColorRole::onSurfaceVariant, false);
        lastSent_->setObjectName(QStringLiteral("irLastSent"));
        header->addWidget(lastSent_);
    }
    header->addStretch(1);
    // Edit mode shows a text button and normal mode an icon. Both lead to toggleEdit and are kept
    // in editToggle_, so other code need not know which one is there.
    if (values_.editMode) {
        auto* done = new AppButton(IrCardTexts::tr("Done"), [this] { actions_.toggleEdit(); });
        done->setObjectName(QStringLiteral("irEditDone"));
        editToggle_ = done;
    } else {
        QToolButton* edit = remoteIconButton(QStringLiteral("edit"), IrCardTexts::tr("Edit"), QStringLiteral("irEditToggle"));
        connect(edit, &QToolButton::clicked, this, [this] { actions_.toggleEdit(); });
        editToggle_ = edit;
    }
    header->addWidget(editToggle_);
    column->addLayout(header);

    if (values_.editMode) {
        QLabel* hint = plainLabel(IrCardTexts::tr("Tap a code to edit it."), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        alignToStart(hint);
        column->addWidget(hint);
        if (!values_.blasterChoices.isEmpty()) {
            auto* picker = new QComboBox;
            picker->setObjectName(QStringLiteral("irGroupBlaster"));
            picker->setAccessibleName(IrCardTexts::tr("Blaster"));
            // The first entry is a prompt. Its invalid QVariant is what the handler below uses to
            // tell it from a real blaster.
            picker->addItem(IrCardTexts::tr("Blaster"), QVariant());
            for (const IrBlasterM& choice : values_.blasterChoices) picker->addItem(choice.label, choice.id);
            // Starts on the prompt and stays there when no blaster is set or the set one is not
            // among the choices. With choices 1 and 3 and blaster 3, the entries sit at places 1
            // and 2, and 2 is selected.
            int selected = 0;
            for (int i = 1; i < picker->count(); ++i)
                if (values_.blaster && picker->itemData(i).toInt() == *values_.blaster) selected = i;
            picker->setCurrentIndex(selected);
            // activated comes only from the user, unlike currentIndexChanged, so setting the index
            // in code reports no change. Picking the prompt or the blaster already set is ignored.
            connect(picker, &QComboBox::activated, this, [this, picker](int index) {
                const QVariant id = picker->itemData(index);
                if (!id.isValid()) return;
                if (values_.blaster && id.toInt() == *values_.blaster) return;
                actions_.changeBlaster(id.toInt());
            });
            column->addWidget(picker);
        }
    }

    QList<IrCodeTile*> tiles;
    for (const IRCodeM& code : values_.remote.codes) {
        // In normal mode the panel below covers these codes, so they get no tile. Edit mode has no
        // panel and shows them all, as each must be reachable for editing.
        if (ac && !values_.editMode && irAcControlled(code)) continue;
        // An id that is missing or 0 counts as not stored, and such a code's tile is disabled in
        // both modes.
        const bool stored = code.id && *code.id != 0;
        IrCodeTile::Actions tile;
        if (values_.editMode) {
            // The callbacks capture the code by value, so a tile does not depend on the list it
            // was built from. The hold callbacks stay empty in edit mode, where the tile does not
            // call them.
            tile.tap = [this, code] { actions_.edit(code); };
        } else {
            tile.tap = [this, code] { detach(actions_.send(code), "IrRemoteCard::send"); };
            tile.holdStart = [this, code] { actions_.holdStart(code); };
            tile.holdEnd = [this] { actions_.holdEnd(); };
        }
        // Editing needs only a stored code, while sending needs canSend as well: with canSend
        // false, a stored code's tile is disabled in normal mode but opens in edit mode.
        tiles.append(new IrCodeTile(code, values_.editMode, values_.flashHash && *values_.flashHash == code.hash,
                                    stored && (values_.editMode || values_.canSend), tile));
    }
    if (ac && !values_.editMode) {
        // The values are matched by position, so their order must follow the fields of Inputs. The
        // panel sends through the same action as the tiles.
        IrAcControls::Inputs inputs{values_.remote.codes, values_.acLastRole, values_.canSend, actions_.send, actions_.rememberAcRole};
        ac_ = new IrAcControls(inputs, values_.acSelection);
        ac_->setObjectName(QStringLiteral("ac.") + values_.remote.device.value_or(QString()));
        connect(ac_, &IrAcControls::selectionChanged, this, [this](const IrAcSelection& selection) {
            if (actions_.acSelectionChanged) actions_.acSelectionChanged(selection);
        });
        // The panel settles its first selection in its constructor, without a signal, so it is
        // reported here. This runs inside the card's own constructor, before grid_ is set, so the
        // callback must not call back into the card.
        if (actions_.acSelectionChanged) actions_.acSelectionChanged(ac_->selection());
        column->addWidget(ac_);
        if (!tiles.isEmpty()) column->addSpacing(8);
    }
    // Made even when there are no tiles. An empty grid takes no height, and setFlashHash() can
    // rely on grid_ being there.
    grid_ = new IrCodeGrid(tiles);
    column->addWidget(grid_);
}

// Moves the highlight without rebuilding the card, so focus and a running hold survive. Tiles are
// matched by hash, so codes that share one light up together, and an empty value clears them all.
void IrRemoteCard::setFlashHash(std::optional<qint64> hash) {
    values_.flashHash = hash;
    for (IrCodeTile* tile : grid_->tiles()) tile->setHighlighted(hash && *hash == tile->code().hash);
}

// ---- last code ----

IrLastCodeCard::IrLastCodeCard(const IRCodeM& code, bool canSend, Actions actions, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("irLastCard"));
    followTheme<QFrame>(this, [](QFrame* card) { card->setStyleSheet(cardStyle(card->objectName())); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(irIconLabel(QStringLiteral("sensors"), ColorRole::primary, 28), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // The names given here are the only link to the labels: setCode() and texts() find them by
    // name, so a renamed label would silently stop being updated or listed.
    const auto add = [column](QLabel* label, const char* name) {
        label->setObjectName(QString::fromLatin1(name));
        alignToStart(label);
        column->addWidget(label);
    };
    add(plainLabel(IrCardTexts::tr("Last received IR code"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false), "irLastLabel");
    add(plainLabel(QString(), TextStyles::bodyMedium, QFont::Bold, ColorRole::onSurface, false), "irLastName");
    add(plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurface, false), "irLastDevice");
    add(plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false), "irLastDetail");
    row->addLayout(column, 1);
    if (canSend) {
        send_ = remoteIconButton(QStringLiteral("send"), IrCardTexts::tr("Send (hold to repeat)"), QStringLiteral("irLastSend"));
        // The button exists only when sending is possible, so each press is accepted. The handler
        // consumes the left button's press and release, so a mouse click does not reach the
        // button's own clicked signal; tapped takes its place.
        press_ = new IrPressHold(send_, [] { return true; });
        connect(press_, &IrPressHold::tapped, this, actions.send);
        connect(press_, &IrPressHold::holdStarted, this, actions.holdStart);
        connect(press_, &IrPressHold::holdEnded, this, actions.holdEnd);
        row->addWidget(send_, 0, Qt::AlignVCenter);
    }
    auto* save = new AppButton(IrCardTexts::tr("Save"), actions.save, AppButtonVariant::text, QStringLiteral("save"));
    save->setObjectName(QStringLiteral("irLastSave"));
    row->addWidget(save, 0, Qt::AlignVCenter);
    save_ = save;
    // Comes after the column has been added to the card's layout: only then are the labels
    // children of the card, where findChild can see them.
    setCode(code);
}

void IrLastCodeCard::setCode(const IRCodeM& code) {
    // Each push brings a code: its texts change where they stand, so a focused or pressed Send or
    // Save stays as it is.
    const auto set = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)); label && label->text() != text) label->setText(text);
    };
    // A device made only of spaces counts as none. " TV " shows as "Device: TV" above the detail
    // line; without a device that label is emptied and hidden, and the detail shows the hash in
    // its place.
    const QString device = code.dev.value_or(QString()).trimmed();
    set("irLastName", code.displayName());
    set("irLastDevice", device.isEmpty() ? QString() : IrCardTexts::tr("Device") + QStringLiteral(": ") + device);
    if (auto* label = findChild<QLabel*>(QStringLiteral("irLastDevice"))) label->setVisible(!device.isEmpty());
    set("irLastDetail", device.isEmpty() ? code.hashHex() : code.detailLine());
}

// Lists the texts from top to bottom and leaves out empty ones, so a code without a device adds no
// blank entry.
QStringList IrLastCodeCard::texts() const {
    QStringList list;
    for (const char* name : {"irLastLabel", "irLastName", "irLastDevice", "irLastDetail"})
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)); label && !label->text().isEmpty()) list.append(label->text());
    return list;
}

// ---- banners ----

QWidget* irLearningBanner(std::function<void()> cancel) {
    // Returned without a parent, as are the error banner and the empty state below; the layout it
    // is added to gives it one.
    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("irLearningBanner"));
    followTheme(banner, [](QFrame* b) {
        b->setStyleSheet(QStringLiteral("QFrame#irLearningBanner { background: %1; border-radius: 12px; }")
                             .arg(AppTheme::current()[ColorRole::secondaryContainer].name()));
    });
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 6, 6, 6);
    row->addWidget(irIconLabel(QStringLiteral("sensors"), ColorRole::onSecondaryContainer, 20));
    row->addWidget(plainLabel(IrCardTexts::tr("Waiting for an IR code..."), TextStyles::bodyMedium, QFont::DemiBold, ColorRole::onSecondaryContainer), 1);
    auto* button = new AppButton(IrCardTexts::tr("Cancel"), std::move(cancel), AppButtonVariant::text);
    button->setObjectName(QStringLiteral("irLearnCancel"));
    row->addWidget(button);
    return banner;
}

QWidget* irErrorBanner(const QString& text, std::function<void()> refresh) {
    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("irErrorBanner"));
    followTheme(banner, [](QFrame* b) {
        b->setStyleSheet(QStringLiteral("QFrame#irErrorBanner { background: %1; border-radius: 12px; }")
                             .arg(AppTheme::current()[ColorRole::errorContainer].name()));
    });
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 6, 6, 6);
    row->addWidget(irIconLabel(QStringLiteral("error"), ColorRole::onErrorContainer, 20));
    // The label takes the stretch, so a long message uses the free width and the button stays at
    // the end of the row.
    QLabel* label = plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::onErrorContainer);
    label->setObjectName(QStringLiteral("irErrorText"));
    row->addWidget(label, 1);
    auto* button = new AppButton(IrCardTexts::tr("Refresh"), std::move(refresh), AppButtonVariant::text);
    button->setObjectName(QStringLiteral("irErrorRefresh"));
    row->addWidget(button);
    return banner;
}

QWidget* irEmptyState(const QString& text) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("irEmpty"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 48, 24, 24);
    column->setSpacing(12);
    column->addWidget(irIconLabel(QStringLiteral("settings_remote"), ColorRole::onSurfaceVariant, 64), 0, Qt::AlignHCenter);
    QLabel* label = plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    label->setObjectName(QStringLiteral("irEmptyText"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return box;
}

// ---- details ----

QStringList irDetailRows(const IRCodeM& code) {
    // For the name and device, blank text counts as missing. The protocol and value show "N/A"
    // only when they are absent; an empty string is shown as it is.
    const auto orNa = [](const std::optional<QString>& text) {
        const QString trimmed = text.value_or(QString()).trimmed();
        return trimmed.isEmpty() ? IrCardTexts::tr("N/A") : trimmed;
    };
    // The stated length wins over the number of samples held: rl of 120 with 60 samples in raw
    // shows 120. With neither, the row shows 0.
    const qint64 samples = code.rl ? *code.rl : (code.raw ? qint64(code.raw->size()) : 0);
    // Each row is a label and a value joined by "|", which irDetailsSheet() takes apart again, so
    // a translated label must not contain that sign. Missing bits show as 0 and a missing
    // frequency as 38 kHz.
    return {
        IrCardTexts::tr("Name") + QLatin1Char('|') + orNa(code.n),
        IrCardTexts::tr("Device") + QLatin1Char('|') + orNa(code.dev),
        IrCardTexts::tr("Protocol") + QLatin1Char('|') + (code.p ? *code.p : IrCardTexts::tr("N/A")),
        IrCardTexts::tr("Value") + QLatin1Char('|') + (code.v ? *code.v : IrCardTexts::tr("N/A")),
        IrCardTexts::tr("Hash") + QLatin1Char('|') + code.hashHex(),
        IrCardTexts::tr("Bits") + QLatin1Char('|') + QString::number(code.bits.value_or(0)),
        IrCardTexts::tr("Raw samples") + QLatin1Char('|') + QString::number(samples),
        IrCardTexts::tr("Frequency") + QLatin1Char('|') + QString::number(code.frq.value_or(38)) + IrCardTexts::tr(" kHz"),
    };
}

QWidget* irDetailsSheet(const IRCodeM& code) {
    auto* card = new DialogCard(20, true);
    card->setObjectName(QStringLiteral("irDetailsSheet"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(8);
    QLabel* heading = dialogTitleLabel(code.displayName(), TextStyles::titleMedium + 1);
    heading->setObjectName(QStringLiteral("irDetailsHeading"));
    alignToStart(heading);
    column->addWidget(heading);
    for (const QString& row : irDetailRows(code)) {
        // Only the first "|" separates label from value; the rest is joined again. A name of "a|b"
        // splits into "Name", "a" and "b" and is shown as "a|b".
        const QStringList parts = row.split(QLatin1Char('|'));
        auto* line = new QHBoxLayout;
        QLabel* label = plainLabel(parts[0], TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        // A fixed width for each label lines the values up in a column, since every row is a
        // layout of its own.
        label->setFixedWidth(110);
        line->addWidget(label);
        QLabel* value = plainLabel(parts.mid(1).join(QLatin1Char('|')), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurface, true);
        value->setObjectName(QStringLiteral("irDetailValue"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(value, 1);
        column->addLayout(line);
    }
    if (code.raw && !code.raw->isEmpty()) {
        QStringList timings;
        // At most the first 60 timings are shown; mid() simply returns fewer when the list is
        // shorter.
        for (qint64 t : code.raw->mid(0, 60)) timings.append(QString::number(t));
        QLabel* raw = plainLabel(timings.join(QStringLiteral(", ")), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
        raw->setObjectName(QStringLiteral("irDetailsRaw"));
        // The timings are a sequence in time, so they run left to right in any interface language.
        raw->setLayoutDirection(Qt::LeftToRight);
        // Caps the label at six lines of its own font, plus 2 pixels of slack, so a long code
        // cannot stretch the sheet: with a line spacing of 15 that is 92 pixels.
        raw->setMaximumHeight(raw->fontMetrics().lineSpacing() * 6 + 2);
        column->addWidget(raw);
    }
    return card;
}
