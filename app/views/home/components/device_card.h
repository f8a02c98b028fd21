#pragma once

// The control tile of one output, input or sensor value of a module: a status icon, a title and a
// state line on a card. An output tile switches with a tap and offers the timed command and its
// settings on a long press; an input tile shows its state and linked output; a sensor tile shows one
// value. While a tap's or long press's action runs the tile shows a small spinner and refuses
// further taps, for at most 10 s.

#include "models/group.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "services/commands_in_flight.h"
#include "theme/color_scheme.h"
#include "theme/icon_service.h"
#include "wids/app_icon_avatar.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppCard;
class CachedShadow;
class ElidedLabel;
class IoStateUnknown;
class QBoxLayout;
class QSpacerItem;
class QVariantAnimation;

// An avatar (a circle 40 across in the tone's container colour when active, the highest surface
// container, outlined when asked, when not; an optional status dot) holding a catalogue icon drawn
// in a colour of the current scheme.
class TileIconAvatar : public QWidget {
    Q_OBJECT
public:
    // `look` gives the icon's drawing for the current scheme (colour, image, size).
    TileIconAvatar(CIcon icon, std::function<IconLook(const ColorScheme&)> look, SchemeTone tone, bool active, bool statusDot, bool outlined,
                   QWidget* parent = nullptr);
    const CIcon& icon() const { return icon_; }
    bool isActive() const { return active_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CIcon icon_;
    std::function<IconLook(const ColorScheme&)> look_;
    SchemeTone tone_;
    bool active_, statusDot_, outlined_;
};

// The tile's leading icon: the avatar when on, the off icon (else the avatar) when off; a change
// scales the new one in over 220 ms.
class _AnimatedStatusIcon : public QWidget {
    Q_OBJECT
public:
    _AnimatedStatusIcon(QWidget* avatar, QWidget* icon2, bool on, QWidget* parent = nullptr);
    void setOn(bool on);
    // The icon shown now.
    QWidget* current() const;
    QSize sizeHint() const override { return {42, 42}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCurrent();

    QWidget* avatar_;
    QWidget* icon2_;
    bool on_;
    double scale_ = 1;
    QVariantAnimation* scaleIn_;
    QPixmap picture_;  // the icon scaling in, taken at its first frame
};

// The state line: with emphasis a 6 px dot (filled when on, a ring when off) before the text, at its
// start edge in either reading direction.
class _DeviceCardValue : public QWidget {
    Q_OBJECT
public:
    _DeviceCardValue(const QString& text, bool emphasize, bool on, QWidget* parent = nullptr);
    void setState(const QString& text, bool on);
    QString text() const;
    QColor colour() const;
    bool isOn() const { return on_; }
    // The dot (null without emphasis) and the text.
    QWidget* dot() const { return dot_; }
    QWidget* label() const;

private:
    void restyle();
    ElidedLabel* label_;
    QWidget* dot_ = nullptr;
    bool emphasize_;
    bool on_;
};

// A 20 by 20 spinner with a stroke of 2 in the on-surface colour, turning while shown.
class _PendingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit _PendingIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_;
};

// What a tile does and how it looks beyond its values.
struct DeviceCardOptions {
    bool centerContentOnWide = false;
    bool emphasizeState = false;
    bool enableGestures = false;
    QWidget* icon2 = nullptr;  // none: the avatar also in the off state
    std::function<Task<>()> onLongPress;
    std::function<Task<>()> onTap;
    // The item whose command the tile sends: its busy state is the command's, kept by the registry
    // of commands in flight, not by the tile, so it holds across a rebuild and across screens.
    std::optional<CommandsInFlight::Item> command;
};

class DeviceCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<Task<>()>;
    using Options = DeviceCardOptions;

    DeviceCard(QWidget* avatar, bool on, const QString& title, const QString& stateText, Options options = Options(), QWidget* parent = nullptr);

    // The tile of an output (callers pass the output's own id), of an input, each under the veil of
    // an unknown state; the tile of one sensor value; the tile of a group member, sized for a group
    // grid in a window `screenWidth` wide.
    static IoStateUnknown* output(const ModuleVM& module, const ModuleDOut& output, qint64 id, bool enableGestures);
    static IoStateUnknown* input(const ModuleVM& module, const ModuleDIn& input, bool enableGestures);
    static DeviceCard* sensor(const SensorValueVM& value);
    static QWidget* from_groupitem(const GroupItemM& item, const ModuleVM& module, double screenWidth);
    // The card inside a wrapped tile (null when there is none).
    static DeviceCard* of(QWidget* tile);

    // The output's long-press menu at the last tap-down: the timed command or its settings.
    static Task<> _onCardLongPress(ModuleVM module, qint64 id);
    // Where, in its window, the last tile was touched; none before the first touch.
    static std::optional<QPoint> _tapPos;

    // Whether a tile built for output `shown` can show output `now` in place: the same output with
    // the same icon and lock (which choose the tile's avatar and gestures when it is built).
    static bool sameOutputTile(const ModuleDOut& shown, const ModuleDOut& now);
    // New values for a tile built by output() for the same output: its state, title and veil, and the
    // module its tap and long press act on. The tile keeps its widgets, its focus and its pending state.
    static void refreshOutput(IoStateUnknown* tile, const ModuleVM& module, const ModuleDOut& output, qint64 id);
    // New values for a tile built by input() for the same input: its state, linked output and title.
    static void refreshInput(IoStateUnknown* tile, const ModuleVM& module, const ModuleDIn& input);
    // A new reading for a tile built by sensor() for the same value.
    static void refreshSensor(DeviceCard* tile, const SensorValueVM& value);

    // A new value for the same tile: the pending state stays.
    void setState(bool on, const QString& title, const QString& stateText);
    // New actions for the gestures the tile takes.
    void setActions(Action onTap, Action onLongPress);

    bool isOn() const { return on_; }
    QString title() const;
    QString stateText() const;
    // An action of the tile runs, or the command of its item is on its way.
    bool isPending() const;
    bool emphasizesState() const { return options_.emphasizeState; }
    // Whether a tap or a long press would be taken now.
    bool takesTap() const;
    bool takesLongPress() const;
    // The identifier of the layout in use: "device-card-wide-centered-layout" or "device-card-list-tile-layout".
    QString layoutKey() const;
    // 0 (plain) to 1 (the on state drawn strongly).
    double emphasis() const { return emphasis_; }
    _AnimatedStatusIcon* statusIcon() const { return icon_; }
    AppCard* card() const { return card_; }

    // What a tap and a long press on the card do (also from the keyboard).
    void tap();
    void longPress();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Task<> run(Action action, QString timeoutLog);
    void setPending(bool pending);
    void showPending();
    void relayout();
    void applyEmphasis();
    void animateEmphasis();

    Options options_;
    bool on_;
    bool pending_ = false;  // only for tiles without a command item (an input's editor)
    bool shownOnce_ = false;
    double emphasis_ = 0;
    AppCard* card_;
    QPointer<CachedShadow> shadow_;  // under the card while it is emphasised
    QWidget* content_;
    QBoxLayout* row_;
    _AnimatedStatusIcon* icon_;
    ElidedLabel* title_;
    _DeviceCardValue* value_;
    QWidget* pendingBox_;
    QSpacerItem* pendingGap_;
    _PendingIndicator* pendingIndicator_;
    QVariantAnimation* emphasisAnimation_;
};
