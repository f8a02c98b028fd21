#pragma once

// A device call of another module inside a rule's HTTP action, recognised so that it can be
// described in words. The app only reads such an action; it never makes the request itself.

#include "models/then_actions.h"

#include <QList>
#include <QString>

#include <optional>

struct ModuleVM;

enum class HttpOutputState { off, on, toggle };  // positions equal the device's state codes
enum class HttpDeviceCommandKind { output, scene, rule };

QString toString(HttpOutputState state);        // "HttpOutputState.on"
QString toString(HttpDeviceCommandKind kind);   // "HttpDeviceCommandKind.scene"

struct HttpDeviceCommand {
    QString deviceId;  // as written in the URL
    HttpDeviceCommandKind kind = HttpDeviceCommandKind::output;
    qint64 targetId = 0;
    HttpOutputState state = HttpOutputState::on;
    qint64 duration = 0;  // seconds; 0 = no limit

    // "sw.set", "scenes.run" or "ift.run" posted to "http://ivra-<id>.local/api/rpc" (any case),
    // with integer parameters; none for anything else.
    static std::optional<HttpDeviceCommand> tryParse(const ThenHttp& action);
    // "Turn on Pump on Garden for 30 s", "Run scene 2 on Garden", "Run Night on Garden"; the device
    // is looked up in `modules` by id, ignoring case. The same text in every language.
    static QString describe(const HttpDeviceCommand& command, const QList<ModuleVM>& modules);

    static const ModuleVM* deviceFor(const QString& deviceId, const QList<ModuleVM>& modules);
    static QString deviceLabel(const ModuleVM* device, const QString& deviceId);
    static QString outputLabel(const ModuleVM* device, qint64 id);
    static QString sceneLabel(const ModuleVM* device, qint64 id);
    static QString ruleLabel(const ModuleVM* device, qint64 id);

    bool operator==(const HttpDeviceCommand&) const = default;
};
