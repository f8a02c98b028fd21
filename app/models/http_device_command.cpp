/*
 * Recognises HTTP actions that are really commands to another device on the local network and
 * words them for the user. tryParse takes the device id from the address and the command from the
 * JSON body, and gives no value as soon as one part does not fit, so a half-read command is not
 * returned. describe then looks the device up among the given modules and builds a sentence from
 * the label functions. These fall back to ids when the device is not found or a name is blank, so
 * a description does not depend on the device being known.
 */
#include "models/http_device_command.h"

#include "models/module_vm.h"
#include "platform/checked_number.h"
#include "platform/errors.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <limits>

namespace detail_http_device_command {

// Anchored at both ends (\A … \z): a trailing line break does not match either.
const QRegularExpression& urlPattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(http://ivra-([A-Za-z0-9_-]+)\.local/api/rpc)")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A JSON integer that fits qint64 (a real or a text does not count).
std::optional<qint64> integerOf(const Json& params, const char* key) {
    const auto found = params.find(key);
    if (found == params.end() || !found->is_number_integer()) return std::nullopt;
    // Must precede the signed read below: 9223372036854775808 is one above the qint64 maximum and
    // would turn negative when converted.
    if (found->is_number_unsigned() && found->get<quint64>() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return found->get<qint64>();
}

QString trimmedName(const std::optional<QString>& name) { return name ? name->trimmed() : QString(); }

}  // namespace detail_http_device_command

using namespace detail_http_device_command;

QString toString(HttpOutputState state) {
    // The enum's number is the index, so the texts must stay in the order of the enum's values,
    // and a new value needs a new text here.
    static const char* names[] = {"off", "on", "toggle"};
    return QStringLiteral("HttpOutputState.") + QLatin1StringView(names[static_cast<int>(state)]);
}

QString toString(HttpDeviceCommandKind kind) {
    static const char* names[] = {"output", "scene", "rule"};
    return QStringLiteral("HttpDeviceCommandKind.") + QLatin1StringView(names[static_cast<int>(kind)]);
}

std::optional<HttpDeviceCommand> HttpDeviceCommand::tryParse(const ThenHttp& action) {
    const QRegularExpressionMatch match = urlPattern().match(action.url);
    if (!match.hasMatch()) return std::nullopt;
    Json body;
    try {
        body = parseJson(action.bd.toUtf8());
    } catch (const FormatError&) {
        // A body that is not JSON is an ordinary case for an HTTP action, so the error ends here
        // as "not a device command".
        return std::nullopt;
    }
    if (!body.is_object()) return std::nullopt;
    const auto params = body.find("params");
    const auto method = body.find("method");
    // Each comparison with end() stands before the use of its iterator; the short-circuit keeps a
    // missing key from being dereferenced.
    if (params == body.end() || !params->is_object() || method == body.end() || !method->is_string()) return std::nullopt;

    HttpDeviceCommand command;
    // Keeps the letter case of the address, which is why deviceFor compares in lower case.
    command.deviceId = match.captured(1);
    const std::string& name = method->get_ref<const std::string&>();
    if (name == "sw.set") {
        const std::optional<qint64> id = integerOf(*params, "id");
        const std::optional<qint64> state = integerOf(*params, "state");
        const auto dur = params->find("dur");
        const bool noDuration = dur == params->end() || dur->is_null();
        // A missing or null "dur" counts as 0, but one that is present and not an integer, such as
        // "5" or 2.5, gives no value and so rejects the whole command below.
        const std::optional<qint64> duration = noDuration ? std::optional<qint64>(0) : integerOf(*params, "dur");
        // The range test protects the cast to the enum: 0, 1 and 2 are its off, on and toggle.
        if (!id || !state || !duration || *state < 0 || *state > 2) return std::nullopt;
        command.kind = HttpDeviceCommandKind::output;
        command.targetId = *id;
        command.state = static_cast<HttpOutputState>(*state);
        command.duration = *duration;
        return command;
    }
    if (name == "scenes.run" || name == "ift.run") {
        // These two methods carry their target under "i", while "sw.set" above uses "id".
        const std::optional<qint64> id = integerOf(*params, "i");
        if (!id) return std::nullopt;
        command.kind = name == "ift.run" ? HttpDeviceCommandKind::rule : HttpDeviceCommandKind::scene;
        command.targetId = *id;
        return command;
    }
    return std::nullopt;
}

const ModuleVM* HttpDeviceCommand::deviceFor(const QString& deviceId, const QList<ModuleVM>& modules) {
    const QString wanted = deviceId.toLower();
    // The result points into the caller's list, so it is valid only while that list lives
    // unchanged. The first match wins; null means the device is not among the modules.
    for (const ModuleVM& module : modules)
        if (module.mid.toLower() == wanted) return &module;
    return nullptr;
}

QString HttpDeviceCommand::deviceLabel(const ModuleVM* device, const QString& deviceId) {
    const QString name = device ? trimmedName(device->name) : QString();
    return name.isEmpty() ? deviceId : name;
}

QString HttpDeviceCommand::outputLabel(const ModuleVM* device, qint64 id) {
    if (device && device->douts) {
        for (const ModuleDOut& output : *device->douts) {
            if (output.id != id) continue;
            const QString name = trimmedName(output.name);
            if (!name.isEmpty()) return name;
            // The id has been found, so a blank name ends the search and leads to the numbered
            // text; later entries with the same id are not tried.
            break;
        }
    }
    return QStringLiteral("output ") + oneBasedText(id);
}

QString HttpDeviceCommand::sceneLabel(const ModuleVM* device, qint64 id) {
    if (device && device->scenes) {
        for (const SceneM& scene : *device->scenes) {
            if (scene.i != id) continue;
            const QString name = trimmedName(scene.n);
            if (!name.isEmpty()) return name;
            break;
        }
    }
    // Scenes and rules show their id as it is, whereas the output text passes its id through
    // oneBasedText.
    return QStringLiteral("scene ") + QString::number(id);
}

QString HttpDeviceCommand::ruleLabel(const ModuleVM* device, qint64 id) {
    if (device && device->iftts) {
        for (const IFTTM& rule : *device->iftts) {
            if (rule.i != id) continue;
            const QString name = trimmedName(rule.n);
            if (!name.isEmpty()) return name;
            break;
        }
    }
    return QStringLiteral("rule ") + QString::number(id);
}

QString HttpDeviceCommand::describe(const HttpDeviceCommand& command, const QList<ModuleVM>& modules) {
    const ModuleVM* device = deviceFor(command.deviceId, modules);
    const QString on = QStringLiteral(" on ") + deviceLabel(device, command.deviceId);
    switch (command.kind) {
    case HttpDeviceCommandKind::output: {
        const QString verb = command.state == HttpOutputState::toggle ? QStringLiteral("Toggle")
                             : command.state == HttpOutputState::on   ? QStringLiteral("Turn on")
                                                                       : QStringLiteral("Turn off");
        // A duration appears only with a plain on or off and only above 0. State 1 with duration
        // 30 for output Pump of device Garage reads "Turn on Pump on Garage for 30 s"; a toggle
        // drops the duration from the text.
        const QString suffix = command.duration > 0 && command.state != HttpOutputState::toggle
                                   ? QStringLiteral(" for ") + QString::number(command.duration) + QStringLiteral(" s")
                                   : QString();
        return verb + QLatin1Char(' ') + outputLabel(device, command.targetId) + on + suffix;
    }
    case HttpDeviceCommandKind::scene: return QStringLiteral("Run ") + sceneLabel(device, command.targetId) + on;
    case HttpDeviceCommandKind::rule: return QStringLiteral("Run ") + ruleLabel(device, command.targetId) + on;
    }
    // Reached only if the kind holds none of the three values; without it the function would end
    // without a result.
    return {};
}
