#pragma once

// The cards of the purpose sections: one per module for security, water level and watering, each
// summing the module up for that purpose with the few actions that matter there. A card is kept
// while its module stays in the section; a new view of its module is shown in the parts the card has,
// and the card is built again only when its parts would change.

#include "services/commands_in_flight.h"
#include "models/dashboard_prefs.h"
#include "models/module_vm.h"
#include "wids/in_place_setters.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

// A rounded chip: a small icon, the label (at most 140 px) and the state in small bold type.
class _MiniAction : public QWidget {
    Q_OBJECT
public:
    _MiniAction(const QString& icon, const QString& label, const QString& state, bool active, std::function<void()> onTap = {},
                std::function<void()> onLongPress = {}, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QString state() const { return state_; }
    bool isActive() const { return active_; }
    bool hasTap() const { return bool(onTap_); }
    void tap();
    void longPress();
    // The item whose command the tap sends: while it is on its way (from any tile) the chip shows a
    // spinner and takes no tap.
    void setCommand(const CommandsInFlight::Item& item);
    bool isBusy() const;
    // New texts in the same chip (a change of language or of what it shows).
    void setTexts(const QString& label, const QString& state);
    void setActive(bool active);

private:
    void restyle();
    QString icon_, label_, state_;
    bool active_;
    class QLabel* symbol_;
    class ElidedLabel* name_;
    class ElidedLabel* value_;
    std::function<void()> onTap_, onLongPress_;
    std::optional<CommandsInFlight::Item> command_;
    QWidget* busy_;
};

// A rounded pill with the label in bold.
class _StatePill : public QWidget {
    Q_OBJECT
public:
    _StatePill(const QString& label, bool active, std::function<void()> onTap = {}, std::function<void()> onLongPress = {},
               QWidget* parent = nullptr);
    void setState(const QString& label, bool active);
    QString label() const { return label_; }
    bool isActive() const { return active_; }
    bool hasTap() const { return bool(onTap_); }
    void tap();
    void longPress();
    // As _MiniAction's.
    void setCommand(const CommandsInFlight::Item& item);
    bool isBusy() const;

private:
    void restyle();
    QString label_;
    bool active_;
    std::function<void()> onTap_, onLongPress_;
    class ElidedLabel* text_;
    std::optional<CommandsInFlight::Item> command_;
    QWidget* busy_;
};

// A tinted box: a water drop, the label above the value in large type, and a star ("Favorite").
class _LargeMetric : public QWidget {
    Q_OBJECT
public:
    _LargeMetric(const QString& label, const QString& value, std::function<void()> onFavorite, QWidget* parent = nullptr);
    QString value() const { return value_; }
    QString label() const { return label_; }
    // A new label in the same box (a change of language).
    void setLabel(const QString& label);
    void setValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString label_, value_;
    class ElidedLabel* labelText_;
    class ElidedLabel* valueText_;
    InPlaceSetters starTexts_;
    InPlaceSetters starLooks_;
};

// The card header: the icon, the module label and a pill "Online" or "Unreachable" that follows the
// module through the hub.
class _ModuleCardHeader : public QWidget {
    Q_OBJECT
public:
    _ModuleCardHeader(const QString& icon, const ModuleVM& module, QWidget* parent = nullptr);
    _StatePill* pill() const { return pill_; }
    // A new view of the same module.
    void setModule(const ModuleVM& module);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    ModuleVM module_;
    class ElidedLabel* name_;
    _StatePill* pill_;
};

// The base of the three cards: an AppCard whose tap opens the module; its content is built by the
// card from its module.
class _DashboardModuleCard : public QWidget {
    Q_OBJECT
public:
    // A new view of the module. When the card would have the same parts (shapeOf), they show it in
    // place and keep the focus and a press; otherwise the content is built again.
    void setModule(const ModuleVM& module);
    const ModuleVM& module() const { return module_; }
    int builds() const { return builds_; }

protected:
    explicit _DashboardModuleCard(ModuleVM module, QWidget* parent = nullptr);
    // Builds the content into `column` from module_.
    virtual void build(QVBoxLayout* column) = 0;
    // What decides the parts build() makes for `module` (which chips, pills and controls, and what
    // their taps name); two views of the same shape differ only in what the setters in texts_ show.
    virtual QString shapeOf(const ModuleVM& module) const = 0;
    void rebuild();
    // texts_ words and fills the parts from module_ and the language, again on each change of either;
    // looks_ colours them, again on each change of theme. The focus and a press stay.
    void changeEvent(QEvent* event) override;
    // The tap of `output`: switches it as the module is at the tap; none while it is locked.
    std::function<void()> outputTap(const ModuleDOut& output);

    ModuleVM module_;
    InPlaceSetters texts_;
    InPlaceSetters looks_;

private:
    QWidget* content_ = nullptr;
    class QVBoxLayout* outer_;
    QString shape_;
    int builds_ = 0;
};

class _SecurityModuleCard : public _DashboardModuleCard {
    Q_OBJECT
public:
    _SecurityModuleCard(ModuleVM module, std::function<void()> onFavorite, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;
    QString shapeOf(const ModuleVM& module) const override;

private:
    std::function<void()> onFavorite_;
};

class _WaterModuleCard : public _DashboardModuleCard {
    Q_OBJECT
public:
    _WaterModuleCard(ModuleVM module, std::function<void(DashboardItemRef)> onFavorite, std::function<void(DashboardItemRef)> onMenu,
                     QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;
    QString shapeOf(const ModuleVM& module) const override;

private:
    std::function<void(DashboardItemRef)> onFavorite_, onMenu_;
};

class _WateringModuleCard : public _DashboardModuleCard {
    Q_OBJECT
public:
    _WateringModuleCard(ModuleVM module, std::function<void(DashboardItemRef)> onFavorite, std::function<void(DashboardItemRef)> onMenu,
                        QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;
    QString shapeOf(const ModuleVM& module) const override;

private:
    std::function<void(DashboardItemRef)> onFavorite_, onMenu_;
};
