/*
 * Builds an editing page for one module's configuration and sends the edited result back to the
 * module. The constructor lays out the cards from config_ and module_, records each output's
 * control mode in modes_, and takes a snapshot of what the untouched form would produce.
 * Validators and help texts read the live text of other fields through form_, so some checks span
 * two fields. Save validates the form, turns its values into a new configuration on top of
 * config_, and then takes one of two routes depending on the module's schema. busy_ keeps a second
 * save from starting while one is running, and the page closes itself after a successful one.
 */
#include "views/device_details/device_settings_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "models/event_name_budget.h"
#include "models/legacy_controller_forms.h"
#include "platform/errors.h"
#include "platform/task.h"
#include "platform/navigator.h"
#include "platform/checked_number.h"
#include "services/accepted_config.h"
#include "services/communication_service.h"
#include "services/config_edit.h"
#include "services/handlers.h"
#include "services/jrpc.h"
#include "services/ws/websocket_service.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "views/device_details/form_drop_down.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/app_form.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/w_custom_text_form_field.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace detail_device_settings_v {

// A band limit: without decimals when whole, else with one.
QString bandNumber(double x) {
    // The 1e15 bound keeps the cast inside the range of qint64; a larger or infinite value goes to
    // the decimal form below. 25.0 gives "25", 25.5 gives "25.5", and a sum such as 0.1 + 0.2
    // gives "0.3" rather than its long binary tail.
    if (std::floor(x) == x && std::abs(x) < 1e15) return QString::number(static_cast<qint64>(x));
    return QString::number(x, 'f', 1);
}

// Number fields are written left to right in every language; their labels follow the page.
void numbersLeftToRight(WCustomTextFormField* field) {
    // The direction has to be set along with the alignment: Qt mirrors a plain AlignLeft in a
    // right-to-left widget, so without this line the digits would move to the right edge.
    field->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    field->lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QLabel* cardTitle(const QString& text) {
    QLabel* title = plainLabel(text, TextStyles::titleMedium, QFont::DemiBold, ColorRole::onSurface, true);
    title->setObjectName(QStringLiteral("settingsCardTitle"));
    alignToStart(title);
    return title;
}

QLabel* note(const QString& text) {
    QLabel* label = plainLabel(text, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
    alignToStart(label);
    return label;
}

// A card holding `children` in a column.
QWidget* card(const QList<QWidget*>& children) {
    // Adding a child to the column's layout also makes it a child of body, so callers hand over
    // widgets created without a parent.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (QWidget* child : children) column->addWidget(child);
    return new AppCard(body);
}

}  // namespace detail_device_settings_v

using namespace detail_device_settings_v;

// The whole page is built here, without waiting for anything: config_ and module_ are copies taken
// at opening, and later changes to the module do not reach them.
DeviceSettingsV::DeviceSettingsV(ConfigM config, ModuleVM module, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), module_(std::move(module)), scaffold_(new CScaffold(this)) {
    setObjectName(QStringLiteral("DeviceSettingsV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("Module settings")));
    _getSettings();
}

// The order matters. modes_ is filled before the cards, which read it through modeOf, and form_ is
// set before them because the field lookups go through it. An exception on the way leaves the
// scaffold with its app bar and an error notice, since the body is set near the end.
void DeviceSettingsV::_getSettings() {
    try {
        configNow_ = config_;
        // The relay list can be shorter than the output count or missing, hence the bound test;
        // such an output starts as OFF.
        for (qsizetype k = 0; k < outputCount(); ++k)
            modes_.insert(k, config_.relays && k < config_.relays->size() ? (*config_.relays)[k].ac : AutoCont_t::OFF);

        form_ = new AppForm;
        auto* column = new QVBoxLayout(form_);
        column->setContentsMargins(0, 16, 0, 16);
        column->setSpacing(16);
        column->addWidget(nameCard());
        if (_legacy() && _levelMeter()) column->addWidget(tankCard());
        if (hasAutoCards())
            for (qsizetype k = 0; k < outputCount(); ++k) column->addWidget(autoCard(k));
        save_ = new AppButton(tr("Save"), [this] { _onDone(); }, AppButtonVariant::primary, QStringLiteral("save"), true);
        save_->setObjectName(QStringLiteral("deviceSettingsSave"));
        column->addWidget(save_);
        column->addStretch(1);
        // Taken once the cards are in place. It differs from config_ where the form filled in a
        // value the module did not have, such as a hysteresis of 0, and save uses it to tell those
        // defaults from what the user entered.
        opened_ = configFromForm(form_->values());

        auto* scroll = adaptivePageScroll(form_, 840, 1040, 1120);
        scaffold_->setBody(scroll);
        LogA::i(QStringLiteral("Device settings loaded"));
    } catch (const std::exception& e) {
        AppNotice::error(tr("Error fetching data"));
        LogA::i(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
}

bool DeviceSettingsV::_levelMeter() const {
    const ModuleType type = config_.type.value_or(module_.type);
    return type == ModuleType::QELVO || type == ModuleType::QELVOPRO;
}

QList<AutoCont_t> DeviceSettingsV::_autoModes() const {
    return legacyAutoModes(module_.hmdt.has_value(), _levelMeter(), module_.tmpr.has_value());
}

// A stored mode whose reading is no longer present is added at the end. An output stored as TEMP
// on a module that now has no temperature still finds its mode in the list, so the drop-down can
// show it and an untouched save does not change it.
QList<AutoCont_t> DeviceSettingsV::_modesFor(qsizetype k) const {
    QList<AutoCont_t> modes = _autoModes();
    if (config_.relays && k < config_.relays->size() && !modes.contains((*config_.relays)[k].ac)) modes.append((*config_.relays)[k].ac);
    return modes;
}

// Off is one of the modes, so at least two means that there is a reading to control by. An
// output's own stored mode does not count here, because _modesFor is not asked.
bool DeviceSettingsV::hasAutoCards() const { return _legacy() && outputCount() > 0 && _autoModes().size() >= 2; }

qsizetype DeviceSettingsV::outputCount() const { return config_.relayCountOrZero(); }

// Names are matched by the output's id, not by position in the list. A name made of blanks counts
// as missing, and the fallback counts from one: output 0 becomes "Output 1".
QString DeviceSettingsV::outputName(qsizetype k) const {
    if (module_.douts) {
        for (const ModuleDOut& output : *module_.douts)
            if (output.id == k && output.name && !output.name->trimmed().isEmpty()) return *output.name;
    }
    return tr("Output %1").arg(localNumber(k + 1));
}

// Gives an empty string when there is no form yet, no field of that name, or a field of another
// kind such as a drop-down. Callers parse the result and must cope with it holding no number.
QString DeviceSettingsV::fieldText(const QString& name) const {
    auto* field = form_ ? qobject_cast<WCustomTextFormField*>(form_->field(name)) : nullptr;
    return field ? field->lineEdit()->text() : QString();
}

QLabel* DeviceSettingsV::bandHelpLabel(qsizetype k) const { return bandHelp_.value(k); }

// Compares two budgets for each entry, one with the module's present name and one with the
// candidate. An entry that does not fit even now is passed over, because the new name is not what
// silences it; otherwise such an entry would block every rename.
std::optional<QString> DeviceSettingsV::_nameLosingReports(const QString& name) const {
    struct Item {
        LegacyEventKind kind;
        std::optional<QString> name;
        std::optional<qint64> id;
        std::optional<qint64> code;
    };
    // The list order decides which entry is reported when several would be lost: schedules first,
    // then rules, then security sensors. Just the security sensors carry a code, which the budget
    // lookup takes as well.
    QList<Item> items;
    for (const ScheduleM& s : module_.scheds.value_or(QList<ScheduleM>{})) items.append({LegacyEventKind::schedule, s.name, s.id, std::nullopt});
    for (const IFTTM& r : module_.iftts.value_or(QList<IFTTM>{})) items.append({LegacyEventKind::rule, r.n, r.i, std::nullopt});
    for (const SSSensor& e : module_.sssensors.value_or(QList<SSSensor>{}))
        items.append({LegacyEventKind::securitySensor, e.name, e.type.code(), e.c});
    for (const Item& item : items) {
        const std::optional<qint64> now = legacyEventNameBudget(module_, item.kind, item.id, item.code);
        const std::optional<qint64> next = legacyEventNameBudget(module_, item.kind, item.id, item.code, name);
        // An entry without a name still has to count as lost, so it is returned as an empty
        // string; an empty optional would mean that nothing is lost.
        if (legacyEventNameFits(item.name, now) && !legacyEventNameFits(item.name, next)) return item.name.value_or(QString());
    }
    return std::nullopt;
}

std::optional<QString> DeviceSettingsV::nameError(const QString& name) const {
    // The limit counts bytes, not characters. Sixteen Arabic letters at two bytes each make 32 and
    // pass; seventeen make 34 and are refused.
    if (name.toUtf8().size() > 32) return tr("Use a shorter name (32 UTF-8 bytes maximum).");
    if (const std::optional<QString> item = _nameLosingReports(name))
        return tr("With this device name, this firmware would stop reporting «%1». Use a shorter device name, or shorten «%1» first.").arg(*item);
    return std::nullopt;
}

// Checks the hysteresis by itself and, in the water level mode, against the threshold typed in the
// field beside it.
std::optional<QString> DeviceSettingsV::_hysteresisError(qsizetype k, const QString& text) const {
    const std::optional<double> hysteresis = parseLegacyNumber(text);
    if (!hysteresis || *hysteresis < 0) return tr("Enter 0 or more");
    // In this mode the output turns off when the distance falls below threshold minus hysteresis,
    // and a distance cannot go below zero. Threshold 20 with hysteresis 5 leaves 15 and passes; 20
    // with 20 leaves 0 and is refused. The other modes may have a lower limit below zero, so they
    // skip this.
    if (modeOf(k) == AutoCont_t::WLM) {
        const std::optional<double> threshold = parseLegacyNumber(fieldText(legacyAutoThresholdField(k)));
        // A threshold that does not parse is passed over here, since its own validator reports it.
        if (threshold && *threshold - *hysteresis <= 0)
            return tr("Threshold minus hysteresis must be above 0 cm, or the output never turns off.");
    }
    return std::nullopt;
}

// Each number comes from the field's text if it parses, else from the stored relay, else it is 0,
// so the sentence stays readable while the user is halfway through typing.
QString DeviceSettingsV::_bandHelp(qsizetype k) const {
    const std::optional<RelayM> relay =
        config_.relays && k < config_.relays->size() ? std::optional<RelayM>((*config_.relays)[k]) : std::nullopt;
    const double threshold =
        parseLegacyNumber(fieldText(legacyAutoThresholdField(k))).value_or(relay ? relay->thr.value_or(0) : 0);
    const double hysteresis =
        parseLegacyNumber(fieldText(legacyAutoHysteresisField(k))).value_or(relay ? relay->hys.value_or(0) : 0);
    // The band lies on both sides of the threshold: 25 with a hysteresis of 2 gives an upper limit
    // of 27 and a lower limit of 23.
    const QString upper = bandNumber(threshold + hysteresis);
    const QString lower = bandNumber(threshold - hysteresis);
    const AutoCont_t mode = modeOf(k);
    // The reading here is the distance down to the water, so a larger number means an emptier
    // tank. With threshold 30 and hysteresis 5 the output goes on beyond 35 cm and off once the
    // water is closer than 25 cm.
    if (mode == AutoCont_t::WLM)
        return tr("Fills the tank: on while the water is more than %1 cm from the sensor, off once it is closer than %2 cm.")
            .arg(ltrIsolateInRtl(upper), ltrIsolateInRtl(lower));
    // The unit is joined to the number before isolating, so both stay together and in order inside
    // a right-to-left sentence.
    return tr("On above %1, off below %2.").arg(ltrIsolateInRtl(upper + mode.unit()), ltrIsolateInRtl(lower + mode.unit()));
}

QWidget* DeviceSettingsV::nameCard() {
    WCustomTextFormField::Params name;
    name.name = QStringLiteral("nodeName");
    name.initialValue = config_.nodeName.value_or(QString());
    name.decoration = InputDecoration{tr("Module name"), tr("Optional")};
    name.validator = [this](const QString& text) { return nameError(text); };
    auto* field = new WCustomTextFormField(name);
    // Enter in the field goes the same way as the Save button, including its busy check.
    connect(field->lineEdit(), &QLineEdit::returnPressed, this, &DeviceSettingsV::_onDone);
    return card({field, note(tr("Used to identify this module in the app."))});
}

QWidget* DeviceSettingsV::tankCard() {
    const std::optional<QELvoType> stored = config_.qelvo_type;
    QList<FormDropDown::Entry> shapes;
    // A shape number this app does not know is offered first, by its number, and stays chosen until
    // the user picks another: a save that leaves it sends the module's own number back.
    // The shape first chosen: the stored one, else that number, else a cube. Worked out branch by
    // branch, where each read follows the test of its value.
    QVariant initial(int(QELvoType::CUBIC));
    // With no stored shape and an unknown number 7, the list starts with "Other (7)" and 7 is the
    // chosen value. With neither, the cube set above remains.
    if (stored) {
        initial = stored->number();
    } else if (const std::optional<qint64> other = config_.qelvo_type_other) {
        initial = QVariant(qlonglong(*other));
        shapes.append({tr("Other (%1)").arg(ltrIsolateInRtl(localNumber(*other))), initial});
    }
    // This entry appears when the module itself holds that value, so the drop-down can show it; a
    // module with another shape is not offered it.
    if (stored && *stored == QELvoType::NA) shapes.append({tr("Not specified"), int(QELvoType::NA)});
    shapes.append({tr("Cubic"), int(QELvoType::CUBIC)});
    shapes.append({tr("Vertical cylinder"), int(QELvoType::CYL_VER)});
    shapes.append({tr("Horizontal cylinder"), int(QELvoType::CYL_HOR)});
    auto* shape = new FormDropDown(QStringLiteral("qelvo_type"), tr("Reservoir type"), shapes, initial, tr("Please select reservoir type"));

    // Makes one number field of the tank card. A value the module does not have gives an empty
    // field, not 0, so the validator asks the user for it.
    const auto number = [this](const char* key, const QString& label, std::optional<qint64> value, TextValidator check) {
        WCustomTextFormField::Params p;
        p.name = QString::fromLatin1(key);
        p.initialValue = value ? QString::number(*value) : QString();
        p.label = label;
        p.keyboardType = KeyboardType::number;
        p.validator = std::move(check);
        auto* field = new WCustomTextFormField(p);
        numbersLeftToRight(field);
        connect(field->lineEdit(), &QLineEdit::returnPressed, this, &DeviceSettingsV::_onDone);
        return field;
    };
    // Builds a validator with a lower bound. The bound is captured by value because the field
    // keeps the validator after this function has returned.
    const auto whole = [](qint64 least) {
        return [least](const QString& text) -> std::optional<QString> {
            const std::optional<qint64> n = parseLegacyInt(text);
            if (!n || *n < least) return tr("Enter a whole number");
            return std::nullopt;
        };
    };
    // The comparison of the two distances hangs on this field alone and reads the other one's
    // current text. Full 20 and empty 150 pass; 150 and 150 are refused. The second parse can be
    // dereferenced because whole(0) has already accepted the same text.
    auto* full = number("qelvo_min", tr("Distance when full (cm)"), config_.qelvo_min, [this, whole](const QString& text) -> std::optional<QString> {
        if (std::optional<QString> error = whole(0)(text)) return error;
        const std::optional<qint64> empty = parseLegacyInt(fieldText(QStringLiteral("qelvo_max")));
        // If the other distance does not parse, nothing is compared; that field's own check
        // reports it.
        if (empty && *parseLegacyInt(text) >= *empty) return tr("The distance when full must be smaller than the distance when empty.");
        return std::nullopt;
    });
    // The least value is 1 because the full distance may be 0 and must be the smaller of the two.
    auto* empty = number("qelvo_max", tr("Distance when empty (cm)"), config_.qelvo_max, whole(1));
    QLabel* measure = note(tr("Measure both from the sensor to the water surface."));
    measure->setMaximumHeight(measure->fontMetrics().lineSpacing() * 2 + 2);
    auto* volume = number("qelvo_vol", tr("Reservoir volume (liters)"), config_.qelvo_vol, whole(0));
    return card({cardTitle(tr("Tank")), shape, full, empty, measure, volume});
}

// The number fields sit in a box of their own below the mode drop-down, so a change of mode can
// replace them without touching the rest of the card.
QWidget* DeviceSettingsV::autoCard(qsizetype k) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(cardTitle(outputName(k) + QStringLiteral(" · ") + tr("Automatic control")));
    QList<FormDropDown::Entry> entries;
    for (const AutoCont_t mode : _modesFor(k)) entries.append({mode.label(), mode.value()});
    // The initial value is among the entries, because _modesFor adds a stored mode that the
    // module's readings would leave out.
    auto* mode = new FormDropDown(legacyAutoModeField(k), tr("Control by"), entries, QVariant(modeOf(k).value()), QString(),
                                  [this, k](const QVariant& chosen) {
                                      // The mode has to be recorded before the redraw, which reads
                                      // it back through modeOf.
                                      modes_.insert(k, AutoCont_t::fromInt(chosen.toInt()));
                                      drawAutoNumbers(k);
                                  });
    column->addWidget(mode);
    // The column must be registered before the call below, which looks it up and returns without
    // drawing when it is missing.
    autoBoxes_.insert(k, column);
    drawAutoNumbers(k);
    auto* outer = new AppCard(body);
    outer->setObjectName(QStringLiteral("autoControlCard%1").arg(k));
    return outer;
}

// Runs once while the card is built and again on each change of mode. It saves the typed text,
// takes the old box off the page and, unless the mode is Off, builds a new box with labels in the
// new unit.
void DeviceSettingsV::drawAutoNumbers(qsizetype k) {
    QVBoxLayout* column = autoBoxes_.value(k);
    if (!column) return;
    // What was typed stays when only the mode changes.
    QHash<QString, QString> typed;
    // The text has to be read before the old box is detached, as the fields are then no longer
    // part of the form.
    if (QWidget* old = autoNumbers_.value(k)) {
        for (const QString& name : {legacyAutoThresholdField(k), legacyAutoHysteresisField(k), legacyAutoOnDelayField(k)})
            if (form_ && form_->field(name)) typed.insert(name, fieldText(name));
        old->hide();
        // deleteLater acts when control is back in the event loop. Detaching the box now keeps the
        // old fields from sharing the page with new ones of the same names in the meantime.
        old->setParent(nullptr);
        old->deleteLater();
    }
    autoNumbers_.remove(k);
    bandHelp_.remove(k);
    const AutoCont_t mode = modeOf(k);
    // Off has no numbers. Both entries were removed above, so there is no help label to update,
    // and the next mode chosen starts from the stored numbers.
    if (mode == AutoCont_t::OFF) return;

    const std::optional<RelayM> relay =
        config_.relays && k < config_.relays->size() ? std::optional<RelayM>((*config_.relays)[k]) : std::nullopt;
    auto* box = new QWidget;
    auto* numbers = new QVBoxLayout(box);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(12);
    auto* help = note(QString());
    help->setObjectName(QStringLiteral("bandHelp%1").arg(k));
    // The lambda captures by reference because it is called just within this function. The
    // handlers it installs live as long as the fields, so those capture the page and k by value.
    const auto field = [&](const QString& name, const QString& label, const QString& initial, KeyboardType keyboard, TextValidator check,
                           bool redrawsHelp) {
        WCustomTextFormField::Params p;
        p.name = name;
        // Text kept from the old box wins over the stored number, even when it is empty: a field
        // the user cleared stays cleared.
        p.initialValue = typed.value(name, initial);
        p.label = label;
        p.keyboardType = keyboard;
        p.validator = std::move(check);
        if (redrawsHelp) p.onChanged = [this, k](const QString&) {
            // The label is looked up at each keystroke instead of being captured, so a label that
            // is gone is skipped rather than written to.
            if (QLabel* label = bandHelp_.value(k)) label->setText(_bandHelp(k));
        };
        auto* f = new WCustomTextFormField(p);
        numbersLeftToRight(f);
        connect(f->lineEdit(), &QLineEdit::returnPressed, this, &DeviceSettingsV::_onDone);
        numbers->addWidget(f);
    };
    const QString unit = mode.unit();
    // A missing threshold leaves the field empty and the user has to enter one, while hysteresis
    // and delay start at 0. Temperature gets the keyboard with a sign because its threshold may be
    // below zero.
    field(legacyAutoThresholdField(k), tr("Threshold (%1)").arg(ltrIsolateInRtl(unit)), relay && relay->thr ? formatLegacyNumber(*relay->thr) : QString(),
          mode == AutoCont_t::TEMP ? KeyboardType::signedDecimal : KeyboardType::decimal,
          [](const QString& text) -> std::optional<QString> {
              if (!parseLegacyNumber(text)) return tr("Enter a number");
              return std::nullopt;
          },
          true);
    field(legacyAutoHysteresisField(k), tr("Hysteresis (%1)").arg(ltrIsolateInRtl(unit)), formatLegacyNumber(relay ? relay->hys.value_or(0) : 0),
          KeyboardType::decimal, [this, k](const QString& text) { return _hysteresisError(k, text); }, true);
    field(legacyAutoOnDelayField(k), tr("On delay (seconds)"), QString::number(relay ? relay->d.value_or(0) : 0), KeyboardType::number,
          [](const QString& text) -> std::optional<QString> {
              const std::optional<qint64> n = parseLegacyInt(text);
              if (!n || *n < 0) return tr("Enter 0 or more");
              return std::nullopt;
          },
          false);
    numbers->addWidget(help);
    column->addWidget(box);
    autoNumbers_.insert(k, box);
    bandHelp_.insert(k, help);
    // Written last, after the box has joined the card, so that the lookup can find the new fields
    // and use text carried over from the old ones.
    help->setText(_bandHelp(k));
}

// Changes nothing on the page. It serves both for the snapshot at opening and for Save, so the two
// results can be compared field by field.
ConfigM DeviceSettingsV::configFromForm(const QVariantMap& values) const {
    // Over the configuration the screen was given: fields the form does not hold keep their values.
    ConfigM next = config_;
    // A module without a name keeps none while the field stays empty.
    const QString name = values.value(QStringLiteral("nodeName")).toString();
    // A module that had a name and whose field was cleared gets an empty name, not a missing one.
    if (config_.nodeName || !name.isEmpty()) next.nodeName = name;
    if (_legacy() && _levelMeter()) {
        if (values.contains(QStringLiteral("qelvo_type"))) {
            // With an unknown shape 7 and 7 still chosen, both fields are left alone. With neither
            // a known nor an unknown shape the comparison against the empty optional is unequal,
            // so the chosen value is written, be it the preselected cube.
            const qint64 chosen = values.value(QStringLiteral("qelvo_type")).toLongLong();
            // The unknown shape left as it was stays the module's number; any shape chosen replaces it.
            if (config_.qelvo_type || chosen != config_.qelvo_type_other) {
                next.qelvo_type = QELvoType::fromInt(chosen);
                next.qelvo_type_other.reset();
            }
        }
        next.qelvo_min = parseLegacyInt(values.value(QStringLiteral("qelvo_min")).toString());
        next.qelvo_max = parseLegacyInt(values.value(QStringLiteral("qelvo_max")).toString());
        next.qelvo_vol = parseLegacyInt(values.value(QStringLiteral("qelvo_vol")).toString());
    }
    if (hasAutoCards()) {
        LegacyFormValues form;
        for (qsizetype k = 0; k < outputCount(); ++k) {
            // The mode comes from modes_, not from the form values. An output set to Off has no
            // number fields, so its names are absent from the values and are left out below.
            form.insert(legacyAutoModeField(k), modeOf(k));
            for (const QString& name : {legacyAutoThresholdField(k), legacyAutoHysteresisField(k), legacyAutoOnDelayField(k)})
                if (values.contains(name)) form.insert(name, values.value(name).toString());
        }
        next.relays = legacyRelaysFromForm(config_.relays, outputCount(), form);
    }
    return next;
}

// The disabled button stops clicks, but Enter in a field still arrives; busy_ is what turns that
// away.
void DeviceSettingsV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
    if (save_) save_->setEnabled(!busy);
}

void DeviceSettingsV::_onDone() {
    if (busy_ || !form_) return;
    detach(save(), "DeviceSettingsV::save");
}

Task<> DeviceSettingsV::save() {
    // Repeats the test in _onDone because this method is public and can be started directly.
    if (busy_ || !form_) co_return;
    const std::optional<QVariantMap> values = form_->saveAndValidate();
    // Ends before the page is marked busy, so a form with errors stays open for editing.
    if (!values) co_return;
    // The page can be closed while a request is under way. After a co_await the code works on
    // local copies and asks this guard before touching the page.
    const PageGuard self(this);
    const ModuleVM vm = module_;
    setBusy(true);
    bool done = false;
    try {
        // Must run before the first co_await, since it reads members of the page.
        const ConfigM next = configFromForm(*values);
        LogA::i(QStringLiteral("Updating device settings"));
        if (vm.schema != 0) {
            // The configuration as the module gave it, with only what the form changed put in: a
            // field the page does not edit goes back as the module holds it.
            const Json shown = config_.toMap();
            const Json edited = next.toMap();
            // Without a stored document the configuration the page was opened with becomes the
            // base for the changes.
            const std::optional<Json> stored = co_await storedModuleConfig(vm.mid);
            const Json request = JRPC::config_set(fieldsChangedOver(stored.value_or(shown), shown, edited));
            const std::optional<Json> reply = co_await Handlers::_send(vm, request);
            // On a refusal the page stays open with the typed values, and a notice appears if the
            // reply carries a message. done stays false, so nothing is stored.
            if (!CommunicationService::rpcResultOk(reply)) {
                const std::optional<QString> text = CommunicationService::rpcFailureMessage(reply);
                if (text && !text->isEmpty()) AppNotice::error(*text);
            } else {
                // The module's configuration from the reply, or what was sent when an "ok" carries
                // none: the store shows the new values at once, not after the module's next push.
                co_await storeAcceptedConfig(vm.mid, *reply, request["params"], vm.localStatus == WSReconnectStatus::connected);
                co_await Handlers::_rebuildAndRefresh();
                done = true;
            }
        } else {
            // This route depends on the local link. The exception goes to the handler below, so
            // the user gets the failure notice and nothing is sent or stored.
            if (vm.localStatus != WSReconnectStatus::connected) throw AppError("the local link of " + vm.mid.toStdString() + " is down");
            // The configuration as the module gave it, with only what the form changed put in: an
            // output the form left as it was goes back as held, and an edited one keeps the fields
            // this app does not read, and those the form filled in and the user left.
            const Json shown = config_.toMap();
            const Json opened = opened_.value_or(config_).toMap();
            const Json edited = next.toMap();
            // The three maps above were made before this wait, since they read the page's members.
            const std::optional<Json> held = co_await ConfigDao::I().heldByMid(vm.mid);
            // The calls work from the inside out on what the store holds: first the unchanged
            // parts, then the fields not read, then the filled-in defaults go back as held. With
            // nothing held, the complete edited configuration is sent.
            const Json params =
                held ? heldWhereFilledIn(heldWhereUnread(heldWhereUnchanged(*held, shown, edited), *held, shown, opened, edited), *held, shown, opened, edited)
                     : edited;
            // No reply is awaited on this route; storing follows as soon as the message has been
            // handed over.
            WebsocketService::local_send_raw(vm.mid, JRPC::config_set(params, false));
            co_await ConfigDao::I().set(next, params);
            co_await Handlers::_rebuildAndRefresh();
            done = true;
        }
    } catch (const std::exception& e) {
        AppNotice::error(tr("Failed to save settings"));
        LogA::i(QStringLiteral("error ") + QString::fromUtf8(e.what()));
    }
    if (!self) co_return;
    // Busy is lifted on success and failure alike, so after a failure the user can correct the
    // form and save again.
    self->setBusy(false);
    if (done) Navigator::closePage(self);
}
