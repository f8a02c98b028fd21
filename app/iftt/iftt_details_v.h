#pragma once

// "If-Then Details": edits one rule of a module on its own copy: the name, the condition groups
// (joined by OR; the conditions of a group by AND), the ordered actions and, from 4.34+118, the
// repeat period. "Save" runs the save checks and hands the rule back to the list that opened it,
// which sends it; leaving any other way hands back nothing. Groups and actions are edited, replaced
// and removed by position; actions are reordered by dragging their handle or, for the focused card,
// with Ctrl+Up and Ctrl+Down.

#include "models/iftt_rule.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "wids/in_place_setters.h"

#include <QWidget>

class AppButton;
class CScaffold;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ReorderableColumn;

class IFTTDetailsV : public QWidget {
    Q_OBJECT
public:
    // `linkKey`: the key under which the rule goes back to the list (IftPageLink).
    IFTTDetailsV(IFTTM rule, ModuleVM module, QString linkKey, QWidget* parent = nullptr);

    const IFTTM& rule() const { return rule_; }
    AppButton* saveButton() const { return save_; }
    // The name card's value and its budget error ("" when none).
    QString nameText() const;
    QString nameErrorText() const;
    // The texts of the group cards (each its conditions joined by "\n"), of the action cards, and the
    // notes and hints of the two sections.
    QStringList groupTexts() const;
    QStringList actionTexts() const;
    QStringList sectionNotes() const;
    int orSeparatorCount() const;
    // The advanced card's chip, or none without the card.
    std::optional<QString> repeatChipText() const;

    // The flows.
    Task<> _onDone();
    Task<> _onEditName();
    // `index` -1: a new group from "Add another condition".
    void _onIfTap(int index);
    void _applyGroup(int index, QList<IfBase> group);
    Task<> _onIfRemoveTap(int index);
    void _onAddThen();
    // `index` -1: a new action, appended only when its edit hands one back.
    void _onThenTap(int index, ThenBase action);
    Task<> _editThenByDialog(int index, ThenBase action);
    void _applyThen(int index, ThenBase action);
    Task<> _onThenRemoveTap(int index);
    void _onThenReorder(int oldIndex, int newIndex);
    Task<> _onRepeatPeriodTap();

    // The security state dialog's rows: off, away, stay, night.
    static QList<int> securityStateCodes();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::optional<qint64> nameBudget() const;
    void redraw();
    QWidget* buildNameCard();
    QWidget* buildSectionHeader(bool ifSection);
    QWidget* buildGroupCard(int index);
    QWidget* buildThenCard(int index);
    QWidget* buildAdvancedCard();
    // A button's tip (and accessible name) made by `make`, now and on a change of language.
    void tipped(QToolButton* button, std::function<QString()> make);

    IFTTM rule_;
    ModuleVM module_;
    QString linkKey_;
    CScaffold* scaffold_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    AppButton* save_ = nullptr;
    ReorderableColumn* thens_ = nullptr;
    bool saving_ = false;
    // The texts of the drawn cards, set again in place on a change of language.
    InPlaceSetters texts_;
};
