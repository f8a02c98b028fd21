#pragma once

// The parts of the IR remotes screen: a remote's card with its AC panel and code grid, the code
// tile, the card of the last received code with its send button, the banners, the empty state and
// the details sheet. They hold no data beyond press and flash flags: every action calls back.

#include "models/ir_code.h"
#include "services/ir_sender.h"
#include "views/ir/ir_ac_options.h"
#include "views/ir/ir_remote_layout.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class IrPressHold;
class QLabel;
class QToolButton;

// Columns of the code grid at `width`: width ÷ 180, 2 to 6.
int irGridColumns(int width);
// A tile's width in a grid of `width`.
int irTileWidth(int width);

class IrCodeTile : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> tap;
        std::function<void()> holdStart;
        std::function<void()> holdEnd;
    };
    IrCodeTile(IRCodeM code, bool editMode, bool highlighted, bool enabled, Actions actions, QWidget* parent = nullptr);

    const IRCodeM& code() const { return code_; }
    bool isActiveLook() const { return !editMode_ && (flash_ || holding() || highlighted_); }
    bool holding() const;
    void setHighlighted(bool highlighted);
    IrPressHold* press() const { return press_; }

    static constexpr std::chrono::milliseconds kFlash{220};

private:
    void restyle();

    IRCodeM code_;
    bool editMode_;
    bool highlighted_;
    bool enabled_;
    bool flash_ = false;
    ClockTimer flashTimer_;
    Actions actions_;
    IrPressHold* press_ = nullptr;
};

// Tiles in rows, as many columns as irGridColumns gives, 64 high and 8 apart.
class IrCodeGrid : public QWidget {
public:
    explicit IrCodeGrid(QList<IrCodeTile*> tiles, QWidget* parent = nullptr);
    const QList<IrCodeTile*>& tiles() const { return tiles_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<IrCodeTile*> tiles_;
};

// The AC panel of one remote: mode chips, the temperature stepper, off and Send.
class IrAcControls : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<IRCodeM> codes;
        std::optional<QString> lastRole;
        bool canSend = false;
        std::function<Task<bool>(IRCodeM)> onSend;
        std::function<void(QString)> onSent;
    };
    // `selection`: the selection the remote's panel had before a redraw (none: the initial one).
    IrAcControls(Inputs inputs, std::optional<IrAcSelection> selection, QWidget* parent = nullptr);

    const IrAcSelection& selection() const { return selection_; }
    std::optional<IRCodeM> currentCode() const;
    void selectMode(const QString& mode);
    void step(int direction);
    QToolButton* minusButton() const { return minus_; }
    QToolButton* plusButton() const { return plus_; }
    QWidget* offButton() const { return off_; }
    QWidget* sendButton() const { return send_; }
    QLabel* temperatureLabel() const { return temperature_; }

signals:
    void selectionChanged(const IrAcSelection& selection);

private:
    void redraw();
    Task<> send(IRCodeM code);

    Inputs inputs_;
    IrAcOptions options_;
    IrAcSelection selection_;
    QList<QToolButton*> chips_;
    QToolButton* minus_ = nullptr;
    QToolButton* plus_ = nullptr;
    QLabel* temperature_ = nullptr;
    QWidget* off_ = nullptr;
    QWidget* send_ = nullptr;
};

// One remote's card.
class IrRemoteCard : public QFrame {
    Q_OBJECT
public:
    struct Values {
        IrRemoteGroup remote;
        bool editMode = false;
        bool canSend = false;
        std::optional<qint64> flashHash;
        std::optional<QString> acLastRole;
        std::optional<QString> blasterSummary;
        QList<IrBlasterM> blasterChoices;
        std::optional<int> blaster;
        std::optional<IrAcSelection> acSelection;
    };
    struct Actions {
        std::function<void()> toggleEdit;
        std::function<Task<bool>(IRCodeM)> send;
        std::function<void(IRCodeM)> holdStart;
        std::function<void()> holdEnd;
        std::function<void(IRCodeM)> edit;
        std::function<void(int)> changeBlaster;
        std::function<void(QString)> rememberAcRole;
        std::function<void(IrAcSelection)> acSelectionChanged;
    };
    IrRemoteCard(Values values, Actions actions, QWidget* parent = nullptr);

    const Values& values() const { return values_; }
    IrCodeGrid* grid() const { return grid_; }
    IrAcControls* acPanel() const { return ac_; }
    QLabel* title() const { return title_; }
    QLabel* lastSent() const { return lastSent_; }
    QWidget* editToggle() const { return editToggle_; }
    void setFlashHash(std::optional<qint64> hash);

private:
    Values values_;
    Actions actions_;
    IrCodeGrid* grid_ = nullptr;
    IrAcControls* ac_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* lastSent_ = nullptr;
    QWidget* editToggle_ = nullptr;
};

// The last code the module's receiver heard.
class IrLastCodeCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> send;
        std::function<void()> holdStart;
        std::function<void()> holdEnd;
        std::function<void()> save;
    };
    IrLastCodeCard(const IRCodeM& code, bool canSend, Actions actions, QWidget* parent = nullptr);
    // Another code received: shown in place.
    void setCode(const IRCodeM& code);
    QToolButton* sendButton() const { return send_; }
    IrPressHold* sendPress() const { return press_; }
    QWidget* saveButton() const { return save_; }
    QStringList texts() const;

private:
    QToolButton* send_ = nullptr;
    IrPressHold* press_ = nullptr;
    QWidget* save_ = nullptr;
};

QWidget* irLearningBanner(std::function<void()> cancel);
QWidget* irErrorBanner(const QString& text, std::function<void()> refresh);
QWidget* irEmptyState(const QString& text);
// The details sheet's card: heading, rows and the first 60 raw timings.
QWidget* irDetailsSheet(const IRCodeM& code);
// The rows of the details sheet as "label|value".
QStringList irDetailRows(const IRCodeM& code);

class IrCardTexts {
    Q_DECLARE_TR_FUNCTIONS(IrCardTexts)
};
