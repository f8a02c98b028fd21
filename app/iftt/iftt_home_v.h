#pragma once

// "If-Then Rules": the rules stored on one module as cards, each with its name, its switch, its first
// condition and first action, and a menu to run it once, edit it or delete it; "New" opens the rule
// editor with a new rule. The page sends nothing itself: every change goes through the command
// handlers, and the page redraws from the app-wide module list on every refresh signal.
//
// While the module's rule list has never been read into the app, the page reads it, shows "Loading…",
// and after a failed read an unread state with "Retry"; adding waits until the list is read, so a new
// rule can never take the id of one the app has not seen.

#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class AppButton;
class AppCard;
class CScaffold;
class ElidedLabel;
class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;
class ModuleListRead;
class QAbstractButton;
class QMenu;
class QVBoxLayout;
class WSwitch;

class IFTTHomeV : public QWidget {
    Q_OBJECT
public:
    // Rules a module may hold, and the ids a new one may take.
    static constexpr int kMaxRules = 12;

    enum class BodyState { loading, unread, empty, list };

    explicit IFTTHomeV(ModuleVM module, QWidget* parent = nullptr);
    ~IFTTHomeV() override;

    const ModuleVM& module() const { return module_; }
    BodyState bodyState() const { return bodyState_; }
    AppButton* newButton() const { return new_; }
    QAbstractButton* retryButton() const { return retry_; }
    QAbstractButton* createFirstButton() const { return createFirst_; }
    // The card of rule `id` ("ift-card-" + id), its texts (name, tags, first condition, badge, first
    // action, badge), its switch and its menu; null or empty without the card.
    QWidget* card(qint64 id) const;
    QStringList cardTexts(qint64 id) const;
    WSwitch* cardSwitch(qint64 id) const;
    QMenu* cardMenu(qint64 id) const;
    // The rules as shown, with the enabled values of the switches under way.
    QList<IFTTM> shownRules() const;

    // The smallest of 1..100 no rule of the list uses; 100 when all are.
    qint64 _firstAvailableId() const;
    // The flows a card and the buttons start.
    void _onAdd();
    void _onEdit(const IFTTM& rule);
    Task<> _onToggle(IFTTM rule, bool enabled);
    Task<> _onRunOnce(IFTTM rule);
    Task<> _onDelete(IFTTM rule);
    // Reads the module's rule list while it is unread.
    void _loadRules();

    // "No conditions" or the first condition's text; "No actions" or the first action's text.
    static QString _firstIfText(const IFTTM& rule, const ModuleVM& module);
    static QString _firstThenText(const IFTTM& rule, const ModuleVM& module);

protected:
    void changeEvent(QEvent* event) override;

private:
    // One summary row of a card: its tag, its text and its "+N more" badge (null when the rule had no
    // more when the card was built).
    struct SummaryRow {
        QPointer<QLabel> tag;
        QPointer<ElidedLabel> text;
        QPointer<QLabel> count;
        QPointer<QLabel> word;
    };
    // The widgets of one card that show values.
    struct Card {
        QPointer<AppCard> card;
        QHBoxLayout* header = nullptr;
        QPointer<QWidget> badge;
        QPointer<ElidedLabel> name;
        QPointer<WSwitch> toggle;
        QPointer<QToolButton> more;
        QPointer<QAction> run, edit, remove;
        SummaryRow ifRow, thenRow;
        std::optional<bool> drawnEnabled;
    };

    void lookUpModule();
    // Draws the page again when its set of rows changed, else shows the new values in place.
    void follow();
    void redraw();
    void updateInPlace();
    QString rowsKey() const;
    BodyState currentBodyState() const;
    std::optional<IFTTM> shownRuleAt(qsizetype index) const;
    QWidget* buildCard(qsizetype index);
    void fillCard(Card& card, const IFTTM& rule);
    QWidget* buildState();
    // Sends the edited rule handed back by the editor.
    void openEditor(const IFTTM& rule);

    ModuleVM module_;
    CScaffold* scaffold_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    AppButton* new_ = nullptr;
    QPointer<QAbstractButton> retry_;
    QPointer<QAbstractButton> createFirst_;
    RefreshSubscription refresh_;
    ModuleListRead* read_ = nullptr;
    BodyState bodyState_ = BodyState::loading;
    // The switch positions this page sent, by rule id: shown until the save ends, dropped when it does
    // (whether a switch is on its way is the app's, in CommandsInFlight).
    QHash<qint64, qint64> enabledOverride_;
    QList<Card> cards_;
    QString drawnKey_;
};
