/*
 * Defines the interface through which a sensor card gets its icon, body, header buttons and long
 * press, with one implementation per kind and a lookup that chooses among them. The renderers have
 * no fields and their methods are const, so one instance can serve many cards; the sensor, and the
 * module where it is needed, come in with each call.
 */
#pragma once

// One renderer per sensor kind; the registry picks the first that matches, in a fixed order.

#include "models/module_vm.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// A new kind implements the four pure methods and takes a place in the registry's list; header
// actions and long press are optional.
class SensorRenderer {
public:
    // Virtual because the registry deletes the renderers through pointers to this base.
    virtual ~SensorRenderer() = default;
    virtual QString name() const = 0;
    // Judges by the sensor alone. It may also hold for a sensor that a renderer earlier in the
    // list takes.
    virtual bool matches(const SensorVM1& sensor) const = 0;
    // The symbol of the header badge.
    virtual QString headerIcon() const = 0;
    // Returns a new widget without a parent; the caller takes it over.
    virtual QWidget* buildBody(bool rtl, const SensorVM1& sensor) const = 0;
    virtual QList<QWidget*> buildHeaderActions(const ModuleVM& module, const SensorVM1& sensor) const;
    // None: the card has no long-press action.
    virtual std::function<void()> onLongPress(const ModuleVM& module, const SensorVM1& sensor) const;
};

// Chosen by the sensor's p, whatever values it holds.
class VirtualSensorRenderer : public SensorRenderer {
public:
    QString name() const override { return QStringLiteral("VirtualSensorRenderer"); }
    bool matches(const SensorVM1& sensor) const override;
    QString headerIcon() const override { return QStringLiteral("sensors"); }
    QWidget* buildBody(bool rtl, const SensorVM1& sensor) const override;
    QList<QWidget*> buildHeaderActions(const ModuleVM& module, const SensorVM1& sensor) const override;
    std::function<void()> onLongPress(const ModuleVM& module, const SensorVM1& sensor) const override;
};

class FlowMeterRenderer : public SensorRenderer {
public:
    QString name() const override { return QStringLiteral("FlowMeterRenderer"); }
    bool matches(const SensorVM1& sensor) const override;
    QString headerIcon() const override { return QStringLiteral("water_drop"); }
    QWidget* buildBody(bool rtl, const SensorVM1& sensor) const override;
    QList<QWidget*> buildHeaderActions(const ModuleVM& module, const SensorVM1& sensor) const override;
    std::function<void()> onLongPress(const ModuleVM& module, const SensorVM1& sensor) const override;
    // Shared by the button and the long press; static, so their closures need no pointer to the
    // renderer.
    static void _open(const ModuleVM& module, const SensorVM1& sensor);
};

// Chosen by the type of a value, not by p, so the flow meter and virtual tests come first.
class WaterLevelRenderer : public SensorRenderer {
public:
    QString name() const override { return QStringLiteral("WaterLevelRenderer"); }
    bool matches(const SensorVM1& sensor) const override;
    QString headerIcon() const override { return QStringLiteral("waves"); }
    QWidget* buildBody(bool rtl, const SensorVM1& sensor) const override;
    QList<QWidget*> buildHeaderActions(const ModuleVM& module, const SensorVM1& sensor) const override;
    std::function<void()> onLongPress(const ModuleVM& module, const SensorVM1& sensor) const override;
};

// Keeps the empty defaults for header actions and long press, so it offers no way to a settings
// page.
class TempHumidityRenderer : public SensorRenderer {
public:
    QString name() const override { return QStringLiteral("TempHumidityRenderer"); }
    bool matches(const SensorVM1& sensor) const override;
    QString headerIcon() const override { return QStringLiteral("sensors"); }
    QWidget* buildBody(bool rtl, const SensorVM1& sensor) const override;
};

// Matches any sensor, which makes every lookup end in a renderer.
class GenericSensorRenderer : public SensorRenderer {
public:
    QString name() const override { return QStringLiteral("GenericSensorRenderer"); }
    bool matches(const SensorVM1&) const override { return true; }
    QString headerIcon() const override { return QStringLiteral("sensors"); }
    QWidget* buildBody(bool rtl, const SensorVM1& sensor) const override;
};

// Keeps ownership of what it returns: callers may hold the reference but must not delete it.
class SensorRendererRegistry {
public:
    // The first renderer that matches; created once, at first use.
    static const SensorRenderer& getRenderer(const SensorVM1& sensor);
};
