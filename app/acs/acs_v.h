#pragma once

// "Advanced controllers": the automatic controllers of one module as cards, each with its switch,
// rule, facts and current value, an edit and a delete button; the add button opens the editor with
// a new controller. Every change goes to the module at once through the command handlers; the page
// draws what the app-wide module list holds and follows it on every refresh signal.
//
// While the module's controller list has never been read into the app, the page reads it, shows
// "Loading…", and on a failed read an unread state with "Retry"; adding waits until the list is
// read, so a new controller can never take the id of one the app has not seen.

#include "acs/acs_list_support.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"

#include <QPointer>
#include <QWidget>

class AppButton;
class CScaffold;
class ElidedLabel;
class ModuleListRead;
class WrapRow;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class WSwitch;

class ACsV : public QWidget {
    Q_OBJECT
public:
    enum class ListState { shown, loading, unread };

    explicit ACsV(ModuleVM module, QWidget* parent = nullptr);

    const ModuleVM& module() const { return module_; }
    ListState listState() const;
    QAbstractButton* addButton() const { return add_; }
    // The card of controller `id` ("ac-card-" + id), or null.
    QWidget* card(qint64 id) const;
    // The texts a card shows, top to bottom (name, sensor line, rule line, facts, current value,
    // buttons), empty without the card.
    QStringList cardTexts(qint64 id) const;
    WSwitch* cardSwitch(qint64 id) const;
    QAbstractButton* editButton(qint64 id) const;
    QAbstractButton* deleteButton(qint64 id) const;
    QAbstractButton* retryButton() const { return retry_; }
    QLabel* statusLabel() const { return status_; }

    // The card actions.
    void onAdd();
    void onEdit(const AutomaticControlM& controller);
    Task<> onToggle(AutomaticControlM controller);
    Task<> onDelete(qint64 id);
    // Reads the module's controller list again (the unread state's "Retry").
    void readList();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The widgets of one card that show values; the card's rows (sensor line, facts, current value)
    // are fixed when it is built.
    struct Card {
        QPointer<ElidedLabel> name;
        QPointer<ElidedLabel> sensor;
        QPointer<WSwitch> toggle;
        QPointer<QLabel> rule;
        QPointer<WrapRow> factRow;
        QList<QPointer<QLabel>> facts;
        QPointer<QLabel> current;
        QPointer<AppButton> edit;
        QPointer<AppButton> remove;
    };

    void onRefresh();
    // Draws the page again when its set of rows changed, else shows the new values in place.
    void follow();
    void rebuild();
    void updateInPlace();
    QString rowsKey() const;
    QWidget* buildCard(qsizetype index);
    void fillCard(Card& card, const AutomaticControlM& controller) const;
    void fillStatus();
    std::optional<AutomaticControlM> controllerAt(qsizetype index) const;

    ModuleVM module_;
    CScaffold* scaffold_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QAbstractButton* add_ = nullptr;
    QPointer<QLabel> status_;
    QPointer<QAbstractButton> retry_;
    RefreshSubscription refresh_;
    ModuleListRead* read_ = nullptr;
    QList<Card> cards_;
    QString drawnKey_;
};
