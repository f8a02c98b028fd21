/*
 * Writes the one-line texts for a rule's conditions and actions. condition() and action() try the
 * possible kinds in turn, and the first that matches builds the text, looking names up in the
 * module that is passed in. A name that can't be found is in most cases replaced by a number, a
 * code or "?", so a rule stays readable after the thing it refers to is gone. The small formatters
 * for numbers, times and weekdays keep no state.
 */
#include "iftt/ift_texts.h"

#include "l10n/local_number.h"
#include "models/http_device_command.h"
#include "models/schedule.h"
#include "models/security_states.h"
#include "platform/checked_number.h"
#include "services/home_modules.h"
#include "utils/log_a.h"

#include <QUrl>

#include <charconv>
#include <cmath>

namespace detail_ift_texts {

// Ignores the locale, so ids and codes look the same in every language, unlike the numbers that go
// through localNumber.
QString number(qint64 value) { return QString::number(value); }

// "-" when the number is absent or blank, else the number trimmed.
QString phoneText(const std::optional<QString>& phone) {
    const QString trimmed = phone ? phone->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

}  // namespace detail_ift_texts

using namespace detail_ift_texts;

QString IftTexts::realText(double value) {
    // Infinity and NaN leave early, since the ".0" step below would otherwise turn "inf" into
    // "inf.0".
    if (!std::isfinite(value)) return QString::number(value);
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double.
    // That takes at most 24 characters, so the buffer can't run out and the error code needs no
    // test.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // 21 comes out as "21" and becomes "21.0"; 21.5 stays as it is, and so does an exponent form
    // such as "1e+20".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

// 30600 gives 8 hours and a rest of 1800 seconds, so "08:30". Hours are not wrapped at 24, and
// leftover seconds are dropped.
QString IftTexts::hourMinute(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    qint64 rest = seconds % 3600;
    // The remainder takes the sign of its left operand, so a negative input would give negative
    // minutes; this brings the rest back into 0 to 3599.
    if (rest < 0) rest += 3600;
    return localTwoDigits(hours) + QLatin1Char(':') + localTwoDigits(rest / 60);
}

QString IftTexts::weekdays(qint64 mask) {
    if (mask == 127) return tr("Everyday");
    // The order is the bit order, with Saturday at bit 0, and must not change: a mask of 3 gives
    // "Sat, Sun". Bits above 6 are ignored, and a mask of 0 gives an empty text.
    const QStringList names = {tr("Sat"), tr("Sun"), tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"), tr("Fri")};
    QStringList days;
    for (int bit = 0; bit < 7; ++bit)
        if (mask & (qint64(1) << bit)) days.append(names[bit]);
    return days.join(QStringLiteral(", "));
}

QString IftTexts::condition(const IfBase& condition, const ModuleVM& module) {
    if (const IfDIO* dio = condition.dio()) {
        // Ends in a blank because the condition text is appended straight to it; an absent, zero
        // or negative duration adds nothing.
        const QString prefix = dio->to && *dio->to > 0 ? tr("For more than %1 seconds ").arg(localNumber(*dio->to)) : QString();
        // An absent value reads as off.
        const bool on = dio->v && *dio->v != 0;
        const int code = dio->t.code;
        QString text;
        if (code == 1 || code == 2) {
            if (!dio->i) {
                LogA::w(code == 1 ? QStringLiteral("IfDIO DI_Trigger missing id") : QStringLiteral("IfDIO DO_Trigger missing id"));
                return prefix + tr("Invalid type");
            }
            std::optional<QString> name;
            if (code == 1) {
                if (const auto input = module.getDinById(*dio->i)) name = input->name;
            } else if (const auto output = module.getSwichById(*dio->i)) {
                name = output->name;
            }
            // An input or output that the module lacks, or one with an empty name, is shown by its
            // number instead.
            const QString label = name && !name->isEmpty() ? *name : localOneBased(*dio->i);
            text = code == 1 ? (on ? tr("Input %1 was on ") : tr("Input %1 was off ")).arg(label)
                             : (on ? tr("Output %1 was on ") : tr("Output %1 was off ")).arg(label);
        } else if (code == 20 || code == 21 || code == 22) {
            // Tests for presence, not for zero, because 0 is a real threshold for these readings.
            if (!dio->v) {
                LogA::w(code == 20   ? QStringLiteral("IfDIO Temperature missing trigVal")
                        : code == 21 ? QStringLiteral("IfDIO Humidity missing trigVal")
                                     : QStringLiteral("IfDIO LevelMeter missing trigVal"));
                return prefix + tr("Invalid type");
            }
            // An absent comparison reads as "less than".
            const bool more = dio->c.value_or(0) > 0;
            const QString value = realText(*dio->v);
            if (code == 20) text = more ? tr("Temperature is more than %1").arg(value) : tr("Temperature is less than %1").arg(value);
            else if (code == 21) text = more ? tr("Humidity is more than %1").arg(value) : tr("Humidity is less than %1").arg(value);
            else text = more ? tr("Level meter is more than %1").arg(value) : tr("Level meter is less than %1").arg(value);
        } else if (code == 30) {
            if (!dio->v) {
                LogA::w(QStringLiteral("IfDIO Sensor missing trigVal"));
                return prefix + tr("Invalid type");
            }
            std::optional<SensorValueVM> found;
            for (const SensorValueVM& value : module.sensors_value_vms()) {
                // Both id and index must match, since one sensor id can carry several values. This
                // also guarantees that `dio->i` is set wherever `found` is used below.
                if (dio->i && dio->i2 && value.id == *dio->i && value.index == *dio->i2) {
                    found = value;
                    break;
                }
            }
            if (!found) {
                LogA::e(QStringLiteral("Sensor not found for id=") + (dio->i ? number(*dio->i) : QStringLiteral("null")) +
                        QStringLiteral(", id2=") + (dio->i2 ? number(*dio->i2) : QStringLiteral("null")));
                // Only the duration part is returned here, which is an empty text when there is
                // none; the ids go to the log.
                return prefix;
            }
            const QString name = found->name && !found->name->isEmpty() ? *found->name : tr("Sensor %1").arg(localNumber(*dio->i));
            const QString kind = found->type ? found->type->toStringFa() : QString();
            const QString value = found->formatInLanguage(*dio->v);
            // The three-argument arg() fills all places in one pass, so a "%1" inside a sensor's
            // name is not taken for a placeholder.
            text = dio->c.value_or(0) > 0 ? tr("%1 %2 is at least %3").arg(name, kind, value) : tr("%1 %2 is less than %3").arg(name, kind, value);
        } else if (code == 40) {
            text = on ? tr("Internet is connected") : tr("Internet is not connected");
        } else if (code == 70 || code == 71) {
            QString label = QStringLiteral("?");
            // A value beyond any whole number reads as none: "?".
            if (const std::optional<qint64> rounded = dio->v ? roundedInt(*dio->v) : std::nullopt) {  // halves away from zero
                // The number is the fallback: a state that fromValue knows replaces it with its
                // label, so an unknown mode still reads "Security mode is 9".
                label = number(*rounded);
                if (code == 70) {
                    if (const auto s = SSState::fromValue(*rounded)) label = s->localizedLabel();
                } else if (const auto s = SSRuntimeState::fromValue(*rounded)) {
                    label = s->localizedLabel();
                }
            }
            text = code == 70 ? tr("Security mode is %1").arg(label) : tr("Security runtime is %1").arg(label);
        } else {
            text = tr("Invalid type");
        }
        return prefix + text;
    }
    if (const IfTimeRange* range = condition.timeRange()) {
        const QString start = hourMinute(range->st), end = hourMinute(range->et), days = weekdays(range->dw);
        // Placeholders, so that a language can put the days first.
        return range->inv == 1 ? tr("Time is NOT between %1 and %2 on %3").arg(start, end, days)
                               : tr("Time is between %1 and %2 on %3").arg(start, end, days);
    }
    if (const IfRF* rf = condition.rf()) {
        for (const RFCodeM& code : module.rfcodes.value_or(QList<RFCodeM>())) {
            // A nonzero rid identifies a stored code and decides alone; the raw code is compared
            // only when rid is 0.
            const bool match = rf->rid != 0 ? code.rid == rf->rid : code.c == rf->code;
            if (match) return tr("RF %1 triggered").arg(code.displayName());
        }
        // A raw code that is not among the stored RF codes may belong to a security sensor. The
        // first entry with that code decides: if it has no name, the search stops and the code
        // itself is shown.
        if (rf->rid == 0) {
            for (const SSSensor& entry : module.sssensors.value_or(QList<SSSensor>())) {
                if (entry.c == rf->code) {
                    if (!entry.name.isEmpty()) return tr("RF %1 triggered").arg(entry.name);
                    break;
                }
            }
            return tr("RF remote code %1 received").arg(rf->code);
        }
        // Reached when a rid is set but the module has no such code, so only a general name is
        // left.
        return tr("RF %1 triggered").arg(tr("RF trigger"));
    }
    if (const IfIR* ir = condition.ir()) {
        // A nonzero irid takes precedence; the hash is shown only when there is none.
        if (ir->irid != 0) return tr("IR remote code #%1 received").arg(ir->irid);
        return tr("IR remote hash %1 received").arg(ir->irh);
    }
    return tr("Invalid type");
}

// The action's own name wins, so the text survives the removal of the stored code. Without a name,
// an id of 7 gives the stored code's display name or, if none matches, "#7"; with no id either it
// is "#?".
QString IftTexts::rfSendName(const ThenRFSend& action, const ModuleVM& module) {
    const QString own = action.name ? action.name->trimmed() : QString();
    if (!own.isEmpty()) return own;
    if (action.rid) {
        for (const RFCodeM& code : module.rfcodes.value_or(QList<RFCodeM>()))
            if (code.rid == action.rid) return code.displayName();
        return QStringLiteral("#") + number(*action.rid);
    }
    return QStringLiteral("#?");
}

QString IftTexts::action(const ThenBase& action, const ModuleVM& module) {
    if (const auto* sw = action.as<ThenSwitch>()) {
        QString label;
        if (const auto output = sw->i ? module.getSwichById(*sw->i) : std::nullopt) label = output->to_string_for_ui();
        else label = sw->i ? tr("Output %1").arg(localOneBased(*sw->i)) : tr("Output");
        // Absent counts as 1, and any value other than 0 and 2 reads as on.
        const qint64 state = sw->s.value_or(1);
        QString text = state == 2 ? tr("Toggle output %1").arg(label)
                       : state == 0 ? tr("Turn output %1 Off").arg(label)
                                    : tr("Turn output %1 On").arg(label);
        // Duration and delay are tested for presence only, so a duration of 0 is still spelled out
        // as " for 0 seconds".
        if (sw->dur) text += tr(" for %1 seconds").arg(localNumber(*sw->dur));
        if (sw->del) text += tr(" after %1 seconds delay").arg(localNumber(*sw->del));
        return text;
    }
    if (const auto* notify = action.as<ThenNotify>()) return notify->dyn ? tr("Auto message") : tr("Send notification");
    if (const auto* sms = action.as<ThenSms>()) {
        const QString text = tr("Send SMS to %1").arg(phoneText(sms->ph));
        return sms->dyn ? text + QStringLiteral(" (") + tr("Auto message") + QLatin1Char(')') : text;
    }
    if (const auto* cloud = action.as<ThenCloudSms>())
        return tr("Cloud SMS") + QStringLiteral(": ") + phoneText(cloud->ph) + QStringLiteral(" (") + tr("Auto message") + QLatin1Char(')');
    if (const auto* call = action.as<ThenCall>())
        return tr("Call %1").arg(phoneText(call->ph)) + QStringLiteral(" (") +
               (call->dur < 1 ? tr("Keep connected") : tr("Missed call alert")) + QLatin1Char(')');
    if (const auto* sched = action.as<ThenSched>()) {
        // The numbered name is set first and stays unless the lookup below finds a better one.
        QString name = sched->i ? tr("Schedule %1").arg(localOneBased(*sched->i)) : tr("Schedule %1").arg(QStringLiteral("?"));
        if (sched->i) {
            for (const ScheduleM& schedule : module.scheds.value_or(QList<ScheduleM>())) {
                if (schedule.id == sched->i) {
                    try {
                        // If name_for_ui throws, the assignment never happens, so the numbered
                        // name is kept and one bad schedule can't stop the list from being drawn.
                        name = schedule.name_for_ui();
                    } catch (const std::exception&) {
                    }
                    break;
                }
            }
        }
        return tr("Run schedule %1").arg(name);
    }
    if (const auto* scene = action.as<ThenScene>()) {
        QString name = scene->i ? tr("Scenario %1").arg(localOneBased(*scene->i)) : tr("Scenario %1").arg(QStringLiteral("?"));
        if (scene->i) {
            for (const SceneM& item : module.scenes.value_or(QList<SceneM>())) {
                if (item.i == scene->i) {
                    // A scene stored without a name keeps the numbered one.
                    if (item.n) name = *item.n;
                    break;
                }
            }
        }
        return tr("Run scenario %1").arg(name);
    }
    if (const auto* security = action.as<ThenSecurityState>()) {
        const auto state = SSState::fromValue(security->s);
        return tr("Security") + QStringLiteral(": ") + (state ? state->localizedLabel() : QStringLiteral("?"));
    }
    if (const auto* ir = action.as<ThenIRSend>()) {
        // Trimming serves only to detect a blank name; a name that is used is shown as stored.
        const QString name = ir->codeName && !ir->codeName->trimmed().isEmpty()
                                 ? *ir->codeName
                                 : QStringLiteral("#") + (ir->codeId ? number(*ir->codeId) : QStringLiteral("?"));
        // A single send gets no suffix, while 3 repeats add " ×3".
        const QString suffix = ir->repeats >= 2 ? QStringLiteral(" ×") + localNumber(ir->repeats) : QString();
        return tr("Send IR code %1").arg(name) + suffix;
    }
    if (const auto* rf = action.as<ThenRFSend>()) return tr("Send RF code %1").arg(rfSendName(*rf, module));
    if (const auto* http = action.as<ThenHttp>()) {
        // Tried before the plain form, so that a request which commands a module is described as
        // that command. It is given the list of all modules, because the target need not be
        // `module`.
        if (const auto command = HttpDeviceCommand::tryParse(*http)) return HttpDeviceCommand::describe(*command, HomeModules::modules());
        const QUrl url(http->url);
        // Only the host is shown, which keeps the line short. A text without one, such as "x", is
        // shown whole, and with an empty body it reads "HTTP GET x".
        const QString target = url.isValid() && !url.host().isEmpty() ? url.host() : http->url;
        return QStringLiteral("HTTP ") + (http->bd.isEmpty() ? QStringLiteral("GET") : QStringLiteral("POST")) + QLatin1Char(' ') + target;
    }
    if (const auto* delay = action.as<ThenDelay>()) return tr("Wait for %1 seconds").arg(localNumber(delay->del));
    // An action of none of the kinds above gives an empty text, where condition() would say
    // "Invalid type".
    return QString();
}
