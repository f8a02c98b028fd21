// The condition-group editor's input, output, sensor, internet, time range and security sections.

#include "dialogs/d_hour_minute.h"
#include "iftt/ift_if_parts.h"
#include "iftt/ift_if_v.h"
#include "iftt/ift_page_frame.h"
#include "iftt/ift_texts.h"
#include "l10n/local_number.h"
#include "models/security_states.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"
#include "wids/w_toggle.h"
#include "wids/text_bounds.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_ift_if_v_sections {

using Section = IFT_ifV::Section;

// A row or block that is tinted while its condition is on.
class TintedRow : public QWidget {
public:
    TintedRow(const QString& objectName, bool active) : active_(active) { setObjectName(objectName); }
    bool active() const { return active_; }

protected:
    // The colour is read at each paint, so a changed theme shows with the next repaint. A row
    // whose condition is off draws nothing here and lets the card's background through.
    void paintEvent(QPaintEvent*) override {
        if (!active_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(AppTheme::current()[ColorRole::primary], 0.08));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    // Fixed for the life of the row: switching a condition on or off goes through redraw(), which
    // builds a new row with the new value.
    bool active_;
};

// The layout is installed on `row` by its constructor, so the row owns it and must not have a
// layout already.
QVBoxLayout* rowColumn(QWidget* row) {
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    return layout;
}

// Hands back two things: the new body as the result and its empty layout through `layout`. The
// body has no parent yet, so whoever receives it has to put it into a card or a layout.
QWidget* bodyColumn(QVBoxLayout** layout, int spacing = 6) {
    auto* body = new QWidget;
    *layout = new QVBoxLayout(body);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return body;
}

// The icon is rendered once, in the colour of the theme in force now. Unlike the tint of a row it
// does not follow a later theme change until the section is built again.
QLabel* glyph(const QString& icon, ColorRole role, int size = 20) {
    auto* label = new QLabel;
    label->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[role], size));
    return label;
}

// The time of day as the current language writes it (12- or 24-hour).
QString localTime(int hour, int minute) {
    // QTime rejects an hour outside 0 to 23 or a minute outside 0 to 59. Such a value is still
    // shown as plain digits, so 24 and 0 give "24:00" instead of an empty text. A valid 19 and 5
    // give "19:05", or "7:05" with the locale's PM mark on the 12-hour clock.
    const QTime time(hour, minute);
    if (!time.isValid()) return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    // The clock the time dialog uses, without seconds.
    return QLocale().toString(time, HourMinuteDialog::twelveHourForm() ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm"));
}

}  // namespace detail_ift_if_v_sections

using namespace detail_ift_if_v_sections;

// The setter is filed under the section named by `drawing_`, so this may be called only while that
// section's body is being built. The accessible name is copied from the text after it is set,
// which keeps the two equal in every language. The pill is returned so that the call can sit
// inside addWidget().
QWidget* IFT_ifV::pill(IftPill* pill, std::function<QString()> label) {
    texts().with(pill, [label = std::move(label)](IftPill* p) {
        p->setText(label());
        p->setAccessibleName(p->text());
    });
    return pill;
}

// Inputs and outputs share this builder: both lists are first reduced to id and name, and from
// there on `inputs` decides only the kind of key and the fallback label. The rows are built fresh
// from `state_`; the callbacks write to `state_` and, where the look of the row depends on the
// change, ask for a redraw.
QWidget* IFT_ifV::buildIoBody(Section section) {
    QVBoxLayout* rows = nullptr;
    QWidget* body = bodyColumn(&rows);
    const bool inputs = section == Section::input;
    struct Item {
        qint64 id;
        std::optional<QString> name;
    };
    QList<Item> items;
    if (inputs) {
        for (const ModuleDIn& input : module_.dins) items.append({input.id, input.name});
    } else {
        // Every output, hidden ones too.
        for (const ModuleDOut& output : module_.douts.value_or(QList<ModuleDOut>())) items.append({output.id, output.name});
    }
    for (int position = 0; position < items.size(); ++position) {
        // The state hangs on the id, not on the position in the list. The position serves only the
        // fallback label, counted from one: an unnamed third input reads "Input 3" whatever its id
        // is.
        const QString key = IftCondGroup::keyOf(inputs ? IfType::DI_Trigger : IfType::DO_Trigger, items[position].id);
        const IftCondEntry& e = state_.entry(key);
        auto* row = new TintedRow(QStringLiteral("ifRow-") + key, e.enabled);
        QVBoxLayout* layout = rowColumn(row);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        const QString name = items[position].name.value_or(QString()).trimmed();
        QLabel* title = plainLabel({}, TextStyles::bodyMedium, e.enabled ? QFont::Bold : QFont::Normal);
        texts().text(title, [name, inputs, position] {
            return !name.isEmpty() ? name : inputs ? tr("Input %1").arg(localNumber(position + 1)) : tr("Output %1").arg(localNumber(position + 1));
        });
        title->setObjectName(QStringLiteral("ifLabel-") + key);
        line->addWidget(title, 1);
        // The lit pill: none while the condition is off.
        const bool offLit = e.enabled && e.state == 0;
        // At most one of the two pills is lit. An enabled entry with state 1 lights On; a disabled
        // entry lights neither, even if its state is still 0 or 1.
        const bool onLit = e.enabled && e.state == 1;
        // A pill gets its lit flag at construction, so a tap changes the state and then rebuilds
        // the card. The lambda is copied into both pills because it has to outlive this method. It
        // takes the key rather than the entry `e`, so the entry is looked up afresh at every tap.
        const auto tap = [this, key, section](int state) {
            state_.tapState(key, state);
            redraw(section);
        };
        line->addWidget(pill(new IftPill(QStringLiteral("ifPill-%1-0").arg(key), QStringLiteral("toggle_off"), {}, ColorRole::error, offLit, [tap] { tap(0); }),
                             [] { return tr("Off"); }));
        line->addWidget(pill(new IftPill(QStringLiteral("ifPill-%1-1").arg(key), QStringLiteral("toggle_on"), {}, ColorRole::primary, onLit, [tap] { tap(1); }),
                             [] { return tr("On"); }));
        layout->addLayout(line);
        // The timeout exists only for a condition that is on. Typing stores the text without a
        // redraw, since a rebuild would replace the field under the cursor.
        if (e.enabled)
            layout->addWidget(new IftTimeoutField(QStringLiteral("ifTimeout-") + key, e.timeout, [this, key](const QString& text) { state_.entry(key).timeout = text; }));
        rows->addWidget(row);
    }
    return body;
}

QWidget* IFT_ifV::buildSensorBody() {
    QVBoxLayout* rows = nullptr;
    QWidget* body = bodyColumn(&rows);
    QSet<QString> withArea;
    for (const SensorValueVM& value : module_.sensors_value_vms()) {
        const QString key = IftCondGroup::keyOf(IfType::Sensor, value.id, value.index);
        // This test mirrors the two early returns of buildSensorRow() that come before the margin
        // area, and must change together with them. A sensor that was switched off is therefore
        // missing from `withArea` and loses its entry below; when it is switched on again, its
        // margin text decides anew whether the area starts open.
        if (state_.entry(key).enabled && module_.supportsIfttMargin()) withArea.insert(key);
        rows->addWidget(buildSensorRow(value));
    }
    // A margin area that went away forgets whether it was open.
    marginOpen_.removeIf([&withArea](const auto& entry) { return !withArea.contains(entry.key()); });
    return body;
}

// The row grows in stages, each ending in an early return: a sensor that is off shows only its
// heading, one that is on adds comparison, threshold and timeout, a module with margin support
// adds the "Advanced Settings" button, and the margin field follows only while that area is open.
// What is not shown stays in the entry.
QWidget* IFT_ifV::buildSensorRow(const SensorValueVM& value) {
    const QString key = IftCondGroup::keyOf(IfType::Sensor, value.id, value.index);
    const IftCondEntry& e = state_.entry(key);
    auto* row = new TintedRow(QStringLiteral("ifRow-") + key, e.enabled);
    QVBoxLayout* layout = rowColumn(row);
    auto* top = new QHBoxLayout;
    // This local hides the member function texts(), which is why the rest of the method writes
    // `this->texts()`.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = value.name.value_or(QString());
    QLabel* title = plainLabel({}, TextStyles::bodyMedium, e.enabled ? QFont::Bold : QFont::Normal);
    title->setObjectName(QStringLiteral("ifLabel-") + key);
    texts->addWidget(title);
    // Holds its own copy of `value`, because it runs again on a change of language, long after the
    // caller's loop has ended. Empty parts are dropped before joining, so a sensor without a type
    // shows its value alone, with no stray separator.
    const auto subtitleText = [value] {
        QStringList parts;
        if (value.type) parts.append(value.type->toStringFa());
        parts.append(value.formatInLanguage(value.value));
        parts.removeAll(QString());
        return parts.join(QStringLiteral(" · "));
    };
    // Decided once, at build time: a subtitle that is empty now gets no label, and a later change
    // of language does not add one.
    if (!subtitleText().isEmpty()) {
        QLabel* subtitle = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        this->texts().text(subtitle, subtitleText);
        subtitle->setObjectName(QStringLiteral("ifSubtitle-") + key);
        texts->addWidget(subtitle);
    }
    top->addLayout(texts, 1);
    auto* toggle = new WSwitch;
    toggle->setObjectName(QStringLiteral("ifSwitch-") + key);
    // This setter fills two widgets, so it watches both itself: a QPointer turns null when its
    // widget is deleted, and the setter then does nothing. An unnamed sensor is numbered by its
    // id, not by its place in the list as inputs and outputs are.
    this->texts().add([title = QPointer<QLabel>(title), toggle = QPointer<WSwitch>(toggle), name, id = value.id] {
        if (!title || !toggle) return;
        title->setText(!name.isEmpty() ? name : tr("Sensor %1").arg(localNumber(id)));
        toggle->setAccessibleName(title->text());
    });
    toggle->setChecked(e.enabled);
    // The entry is changed first and the card built from it afterwards; in the other order the new
    // row would still show the old setting.
    connect(toggle, &WSwitch::clicked, this, [this, key](bool on) {
        state_.setSensorOn(key, on);
        redraw(Section::sensor);
    });
    top->addWidget(toggle, 0, Qt::AlignTop);
    layout->addLayout(top);
    if (!e.enabled) return row;

    auto* compare = new QHBoxLayout;
    compare->setSpacing(8);
    // State 1 means "at least"; any other value is shown as "less than". With a threshold of 25,
    // state 1 reads "at least 25" and state 0 "less than 25". The pill is always lit, because it
    // tells the direction and not whether the condition is on.
    const bool atLeast = e.state == 1;
    compare->addWidget(pill(new IftPill(QStringLiteral("ifCompare-") + key, atLeast ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), {},
                                        ColorRole::primary, true,
                                        [this, key] {
                                            state_.flipComparison(key);
                                            redraw(Section::sensor);
                                        }),
                            [atLeast] { return atLeast ? tr("at least") : tr("less than"); }));
    // Not filtered: Save tells what is not a number.
    auto* threshold = new QLineEdit(e.value);
    boundTextField(threshold, TextBounds::number);
    threshold->setObjectName(QStringLiteral("ifValue-") + key);
    this->texts().with(threshold, [](QLineEdit* field) { field->setPlaceholderText(tr("Value")); });
    threshold->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The number field runs left to right even on a right-to-left page.
    threshold->setLayoutDirection(Qt::LeftToRight);
    // Connected after the field got its text, so filling it does not write back to the entry. The
    // text is stored as typed and without a redraw, which keeps the cursor in place.
    connect(threshold, &QLineEdit::textChanged, this, [this, key](const QString& text) { state_.entry(key).value = text; });
    compare->addWidget(threshold, 1);
    if (!value.unit().isEmpty()) compare->addWidget(plainLabel(value.unit(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false));
    layout->addLayout(compare);
    layout->addWidget(new IftTimeoutField(QStringLiteral("ifTimeout-") + key, e.timeout, [this, key](const QString& text) { state_.entry(key).timeout = text; }));
    if (!module_.supportsIfttMargin()) return row;

    // The first showing opens the area if a margin is already set and closes it if not. From then
    // on the stored choice wins: an area opened by a margin of "0.5" stays open when that text is
    // deleted, because the key is already present.
    if (!marginOpen_.contains(key)) marginOpen_.insert(key, !e.margin.isEmpty());
    const bool open = marginOpen_.value(key);
    auto* advanced = new QPushButton(AppIcons::icon(open ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"),
                                                    AppTheme::current()[ColorRole::primary]),
                                     QString());
    this->texts().text(advanced, [] { return tr("Advanced Settings"); });
    advanced->setObjectName(QStringLiteral("ifMarginToggle-") + key);
    advanced->setFlat(true);
    advanced->setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);  // the arrow at the end
    connect(advanced, &QPushButton::clicked, this, [this, key] {
        // The choice lives in `marginOpen_` and not in the button, since the redraw replaces the
        // button together with its row.
        marginOpen_[key] = !marginOpen_.value(key);
        redraw(Section::sensor);
    });
    layout->addWidget(advanced, 0, Qt::AlignLeading);
    // Closing the area only hides the field. The margin text remains in the entry and is there
    // again when the area opens.
    if (!open) return row;
    auto* marginLine = new QHBoxLayout;
    marginLine->setSpacing(8);
    marginLine->addWidget(glyph(QStringLiteral("swap_vert"), ColorRole::onSurfaceVariant, 18));
    QLabel* marginLabel = plainLabel({}, TextStyles::bodySmall, QFont::Normal, std::nullopt, false);
    this->texts().text(marginLabel, [] { return tr("Re-arm margin"); });
    marginLine->addWidget(marginLabel);
    QLineEdit* margin = IftPageFrame::filteredField(QStringLiteral("ifMargin-") + key, QStringLiteral("."));
    margin->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    margin->setMaximumWidth(110);
    // Set before the connect below, so that showing the stored margin does not count as an edit.
    margin->setText(e.margin);
    connect(margin, &QLineEdit::textChanged, this, [this, key, margin] { state_.entry(key).margin = margin->text(); });
    marginLine->addWidget(margin);
    if (!value.unit().trimmed().isEmpty())
        marginLine->addWidget(plainLabel(value.unit().trimmed(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false));
    marginLine->addStretch(1);
    layout->addLayout(marginLine);
    QLabel* help = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    // In the terms of this text, "at least 30" with a margin of 2 means that the value has to fall
    // back to 28 before the rule may run again. The type is captured by value, as the default
    // margin is worded again on each change of language.
    this->texts().text(help, [type = value.type] {
        return tr("Runs again only after the value moves back past the threshold by this much. Empty: %1.").arg(IftCondGroup::defaultMarginText(type));
    });
    help->setObjectName(QStringLiteral("ifMarginHelp-") + key);
    layout->addWidget(help);
    return row;
}

QWidget* IFT_ifV::buildInternetBody() {
    QVBoxLayout* rows = nullptr;
    QWidget* body = bodyColumn(&rows);
    // There is a single internet condition, so its key uses the fixed id 0.
    const QString key = IftCondGroup::keyOf(IfType::IntertnetConnection_Trigger, 0);
    const IftCondEntry& e = state_.entry(key);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    QLabel* text = plainLabel({}, TextStyles::bodyMedium);
    // The word follows the state alone, while the pills below also need the entry to be enabled. A
    // state that is neither 0 nor 1 shows "..." until one of the pills is tapped.
    texts().text(text, [state = e.state] {
        const QString word = state == 1 ? tr("connected") : state == 0 ? tr("disconnected") : QStringLiteral("...");
        return tr("When internet is %1").arg(word);
    });
    text->setObjectName(QStringLiteral("ifLabel-") + key);
    line->addWidget(text, 1);
    const bool offLit = e.enabled && e.state == 0;
    const bool onLit = e.enabled && e.state == 1;
    const auto tap = [this, key](int state) {
        state_.tapState(key, state);
        redraw(Section::internet);
    };
    line->addWidget(pill(new IftPill(QStringLiteral("ifPill-%1-0").arg(key), QStringLiteral("wifi_off"), {}, ColorRole::error, offLit, [tap] { tap(0); }),
                         [] { return tr("disconnected"); }));
    line->addWidget(pill(new IftPill(QStringLiteral("ifPill-%1-1").arg(key), QStringLiteral("wifi"), {}, ColorRole::primary, onLit, [tap] { tap(1); }),
                         [] { return tr("connected"); }));
    rows->addLayout(line);
    if (e.enabled)
        rows->addWidget(new IftTimeoutField(QStringLiteral("ifTimeout-") + key, e.timeout, [this, key](const QString& value) { state_.entry(key).timeout = value; }));
    return body;
}

// The time range is one struct in the state rather than an entry found by key. Switching it off
// hides the times, days and inversion but leaves them in `state_.timeRange`, so they reappear when
// it is switched on again.
QWidget* IFT_ifV::buildTimeRangeBody() {
    QVBoxLayout* rows = nullptr;
    QWidget* body = bodyColumn(&rows, 10);
    const IftCondGroup::TimeRange& range = state_.timeRange;
    rows->addWidget(enabledLine(QStringLiteral("ifTimeSwitch"), range.enabled, [this](bool on) {
        state_.timeRange.enabled = on;
        redraw(Section::timeRange);
    }));
    if (!range.enabled) return body;
    auto* times = new QHBoxLayout;
    times->setSpacing(10);
    for (const bool start : {true, false}) {
        const int hour = start ? range.startHour : range.endHour;
        const int minute = start ? range.startMinute : range.endMinute;
        auto* button = new QPushButton(AppIcons::icon(start ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), AppTheme::current()[ColorRole::primary]),
                                       QString());
        // Hour and minute are captured as they are now: a change of language words the same time
        // anew, but a newly picked time needs the section to be rebuilt.
        texts().text(button, [start, hour, minute] { return (start ? tr("Start Time") : tr("End Time")) + QLatin1Char('\n') + localTime(hour, minute); });
        button->setObjectName(start ? QStringLiteral("ifStart") : QStringLiteral("ifEnd"));
        button->setMinimumHeight(52);
        // _pickTime() is a coroutine that waits for its dialog. Detaching it lets the click
        // handler return at once; the name labels the detached task.
        connect(button, &QPushButton::clicked, this, [this, start] { detach(_pickTime(start), "IFT_ifV::_pickTime"); });
        times->addWidget(button, 1);
    }
    rows->addLayout(times);
    QLabel* daysTitle = plainLabel({}, TextStyles::bodySmall, QFont::Bold);
    texts().text(daysTitle, [] { return tr("Days of Week"); });
    rows->addWidget(daysTitle);
    auto* days = new QHBoxLayout;
    days->setSpacing(6);
    const ColorScheme& scheme = AppTheme::current();
    const auto dayName = [](int day) {
        // The order has to match the bits of `days`: bit 0 is Saturday and bit 6 is Friday. The
        // list is made inside the function so that the names come out in the language of the
        // moment.
        const QStringList names = {IftTexts::tr("Sat"), IftTexts::tr("Sun"), IftTexts::tr("Mon"), IftTexts::tr("Tue"),
                                   IftTexts::tr("Wed"), IftTexts::tr("Thu"), IftTexts::tr("Fri")};
        return names[day];
    };
    for (int day = 0; day < 7; ++day) {
        // Tests one bit per day. With `days` equal to 5, bits 0 and 2 are set and the chips Sat
        // and Mon are filled.
        const bool set = range.days & (qint64(1) << day);
        auto* chip = new QPushButton;
        chip->setObjectName(QStringLiteral("ifDay-%1").arg(day));
        chip->setCheckable(true);
        chip->setChecked(set);
        texts().with(chip, [dayName, day](QPushButton* c) {
            const QString name = dayName(day);
            c->setText(name);
            c->setAccessibleName(name);
            // Round at 40; a name longer than that (the Persian day names) widens the chip into a pill.
            QFont chipFont = c->font();
            // The measuring font repeats the 11 px bold of the style sheet below, which is not
            // applied yet when the chip is first measured; change both together. A name 20 px wide
            // gives 34 and is raised to 40, a circle; one 50 px wide gives 64, a pill.
            chipFont.setPixelSize(11);
            chipFont.setBold(true);
            c->setFixedSize(std::max(40, QFontMetrics(chipFont).horizontalAdvance(name) + 14), 40);
        });
        // The colours are fixed from `set` instead of a `:checked` rule, so the chip's own flip on
        // a click does not recolour it; the redraw after toggleDay() does. The radius of 20 is
        // half the fixed height of 40.
        chip->setStyleSheet(QStringLiteral("QPushButton { border-radius: 20px; border: 1px solid %1; background: %2; color: %3; font-size: 11px; font-weight: bold; "
                                           "padding: 0px; min-width: 0px; min-height: 0px; }")
                                .arg(scheme[set ? ColorRole::primary : ColorRole::outlineVariant].name(), set ? scheme[ColorRole::primary].name() : QStringLiteral("transparent"),
                                     scheme[set ? ColorRole::onPrimary : ColorRole::onSurfaceVariant].name()));
        connect(chip, &QPushButton::clicked, this, [this, day] {
            state_.toggleDay(day);
            redraw(Section::timeRange);
        });
        days->addWidget(chip);
    }
    days->addStretch(1);
    rows->addLayout(days);
    auto* invert = new QHBoxLayout;
    QLabel* invertLabel = plainLabel({}, TextStyles::bodyMedium);
    texts().text(invertLabel, [] { return tr("Invert (outside range)"); });
    invert->addWidget(invertLabel, 1);
    auto* toggle = new WSwitch;
    toggle->setObjectName(QStringLiteral("ifInvert"));
    texts().with(toggle, [](WSwitch* t) { t->setAccessibleName(tr("Invert (outside range)")); });
    toggle->setChecked(range.inverted);
    connect(toggle, &WSwitch::clicked, this, [this](bool on) {
        state_.timeRange.inverted = on;
        redraw(Section::timeRange);
    });
    invert->addWidget(toggle);
    rows->addLayout(invert);
    return body;
}

QWidget* IFT_ifV::buildSecurityBody() {
    QVBoxLayout* rows = nullptr;
    QWidget* body = bodyColumn(&rows, 8);
    rows->addWidget(buildSecurityBlock(true));
    rows->addWidget(buildSecurityBlock(false));
    return body;
}

// Mode and alarm status have the same structure, so `mode` picks the block, the object names and
// the list of choices. The callbacks capture `mode` and pick the block again from `state_` when
// they run.
QWidget* IFT_ifV::buildSecurityBlock(bool mode) {
    const IftCondGroup::SecurityBlock& block = mode ? state_.securityMode : state_.alarmStatus;
    const QString name = mode ? QStringLiteral("ifMode") : QStringLiteral("ifAlarm");
    auto* row = new TintedRow(name + QStringLiteral("Block"), block.enabled);
    QVBoxLayout* layout = rowColumn(row);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(glyph(mode ? QStringLiteral("lock") : QStringLiteral("alarm"), block.enabled ? ColorRole::primary : ColorRole::onSurfaceVariant));
    QLabel* title = plainLabel({}, TextStyles::bodyMedium, QFont::Bold);
    top->addWidget(title, 1);
    auto* toggle = new WSwitch;
    toggle->setObjectName(name + QStringLiteral("Switch"));
    texts().add([title = QPointer<QLabel>(title), toggle = QPointer<WSwitch>(toggle), mode] {
        if (!title || !toggle) return;
        title->setText(mode ? tr("Security mode") : tr("Alarm Status"));
        toggle->setAccessibleName(title->text());
    });
    toggle->setChecked(block.enabled);
    connect(toggle, &WSwitch::clicked, this, [this, mode](bool on) {
        (mode ? state_.securityMode : state_.alarmStatus).enabled = on;
        redraw(Section::security);
    });
    top->addWidget(toggle);
    layout->addLayout(top);
    // An off block ends with its heading. Its chosen value and timeout stay in the state and
    // return when it is switched on.
    if (!block.enabled) return row;
    QLabel* caption = plainLabel({}, TextStyles::bodySmall, QFont::Bold);
    layout->addWidget(caption);
    auto* choice = new QComboBox;
    choice->setObjectName(name);
    // Every item carries its code as data, so selecting and storing go by code and do not depend
    // on the row. The mode list leaves out the undefined state; the alarm list takes every value.
    if (mode) {
        for (const SSState& state : SSState::values())
            if (state.code() != SSState::undefined) choice->addItem(state.localizedLabel(), state.code());
    } else {
        for (const SSRuntimeState& state : SSRuntimeState::values()) choice->addItem(state.localizedLabel(), state.code());
    }
    // Has to come after the filling, because QComboBox selects the first item put into an empty
    // box. Index -1 leaves the choice open and shows the placeholder instead; it results from a
    // block without a value and also from a code that findData() does not find.
    choice->setCurrentIndex(block.value ? choice->findData(*block.value) : -1);
    texts().add([caption = QPointer<QLabel>(caption), choice = QPointer<QComboBox>(choice), mode] {
        if (!caption || !choice) return;
        caption->setText(mode ? tr("Mode") : tr("Alarm Status"));
        choice->setAccessibleName(caption->text());
        choice->setPlaceholderText(caption->text());
        // The same states in the same order: each row takes its label again.
        for (int row = 0; row < choice->count(); ++row) {
            const int code = choice->itemData(row).toInt();
            if (mode) {
                // Changing the item text in place leaves the selection and the stored codes alone,
                // which clearing and refilling the box would not. A code that yields no state
                // keeps its previous label.
                if (const std::optional<SSState> state = SSState::fromValue(code)) choice->setItemText(row, state->localizedLabel());
            } else {
                choice->setItemText(row, SSRuntimeState::labelOfCode(code));
            }
        }
    });
    // QComboBox emits activated() when the user picks an item, not for setCurrentIndex(), so
    // preselecting a value above never writes to the state.
    connect(choice, &QComboBox::activated, this, [this, mode, choice](int index) {
        (mode ? state_.securityMode : state_.alarmStatus).value = choice->itemData(index).toInt();
        redraw(Section::security);
    });
    layout->addWidget(choice);
    layout->addWidget(new IftTimeoutField(name + QStringLiteral("Timeout"), block.timeout, [this, mode](const QString& text) {
        (mode ? state_.securityMode : state_.alarmStatus).timeout = text;
    }));
    return row;
}
