/*
 * Runs the condition editor's page: a card for each kind of condition the module supports, edited
 * in place and handed back as a list on save. Everything edited lives in state_; a card's body is
 * built from it, and a control that changes what the card shows writes to state_ and calls redraw,
 * which builds that body anew. The RF and IR code lists arrive through coroutines that update
 * state_ and redraw their card as the load goes on. Saving checks state_, puts unedited conditions
 * back in their given form, hands the list over and then closes the page.
 */
#include "iftt/ift_if_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_hour_minute.h"
#include "iftt/ift_if_parts.h"
#include "iftt/ift_page_frame.h"
#include "iftt/ift_page_link.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/code_list_reply.h"
#include "services/jrpc.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/w_toggle.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

// Hashes a section by its number, so that Qt's hash containers can take it as a key.
size_t qHash(IFT_ifV::Section section, size_t seed) { return ::qHash(int(section), seed); }

namespace detail_ift_if_v {

using Section = IFT_ifV::Section;

// The parts of a card that do not depend on the language. Titles and subtitles are left to
// retitle, which can run again after a language change.
struct SectionLook {
    Section section;
    const char* objectName;
    const char* icon;
};

// The cards in the order they stand.
const SectionLook kSections[] = {
    {Section::input, "ifInputs", "input"},     {Section::output, "ifOutputs", "output"},  {Section::sensor, "ifSensors", "sensors"},
    {Section::internet, "ifInternet", "public"}, {Section::timeRange, "ifTimeRange", "calendar_month"}, {Section::security, "ifSecurity", "shield"},
    {Section::rf, "ifRf", "settings_remote"},  {Section::ir, "ifIr", "settings_remote"},
};

// Makes a body without margins, as the card has its own. The layout comes back through the pointer
// for the caller to add rows to; the body has no parent until setBody puts it into a card.
QWidget* column(QVBoxLayout** layout, int spacing = 8) {
    auto* body = new QWidget;
    *layout = new QVBoxLayout(body);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return body;
}

// The module's stored codes, or the failure's text.
template <typename T>
struct CodeLoad {
    // No value means that the load failed. An empty list is a success that brought no codes, and
    // the page shows the two differently.
    std::optional<QList<T>> codes;
    QString failure;
};

// The module and the request are taken by value, so they live in the coroutine's own frame while
// the fetch is suspended and do not depend on the page. A std::exception ends here as text, which
// leaves the callers one test to make: codes or failure.
template <typename T, typename Read>
Task<CodeLoad<T>> loadCodes(ModuleVM module, Json request, bool localOnly, Read read) {
    CodeLoad<T> load;
    try {
        load.codes = co_await CodeListReply::fetch<T>(std::move(module), std::move(request), localOnly, read);
    } catch (const std::exception& e) {
        load.failure = QString::fromUtf8(e.what());
        LogA::w(QStringLiteral("IFT_ifV code list: ") + load.failure);
    }
    co_return load;
}

QLabel* sectionIcon(const QString& icon, ColorRole role, int size = 20) {
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[role], size));
    return glyph;
}

}  // namespace detail_ift_if_v

using namespace detail_ift_if_v;

// Members are initialised in the order of their declaration, so state_ must be declared ahead of
// module_ and given_: it reads group and module before those two move them away. given_ keeps the
// conditions as they came, for keptAsGiven to compare with on save.
IFT_ifV::IFT_ifV(QList<IfBase> group, ModuleVM module, QString linkKey, QWidget* parent)
    : QWidget(parent), state_(group, module), module_(std::move(module)), given_(std::move(group)), linkKey_(std::move(linkKey)) {
    const IftPageFrame frame = IftPageFrame::build(this, tr("If Conditions"), [this] { _onSave(); }, {12, 12, 12, 24}, 12);
    scaffold_ = frame.scaffold;
    save_ = frame.save;
    save_->setObjectName(QStringLiteral("ifSave"));
    auto* introRow = new QWidget;
    auto* intro = new QHBoxLayout(introRow);
    intro->setContentsMargins(4, 0, 4, 4);
    intro->setSpacing(8);
    intro->addWidget(sectionIcon(QStringLiteral("info"), ColorRole::primary), 0, Qt::AlignTop);
    intro_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    intro_->setObjectName(QStringLiteral("ifIntro"));
    intro->addWidget(intro_, 1);
    frame.column->addWidget(introRow);

    // One answer for each row of kSections, matched by position alone, so a row added or moved
    // there needs the same change here. The fourth, the internet, is shown for any module; the
    // fifth, the time range, needs both a sched_enabled of 1 and the module's support.
    const bool shown[] = {
        !module_.dins.isEmpty(),
        module_.douts && !module_.douts->isEmpty(),
        !module_.sensors_value_vms().isEmpty(),
        true,
        module_.sched_enabled == 1 && module_.supportsIfttTimeRange(),
        module_.hasSecuritySystemCapability() && module_.firmwareAtLeast(QStringLiteral("4.35+119")),
        module_.hasRfReceiveTriggerCapability(),
        module_.hasIrReceiveCapability(),
    };
    for (int i = 0; i < int(std::size(kSections)); ++i) {
        // A section left out has no entry in cards_. redraw and retitle then find a null card and
        // do nothing, so they can be called for any section.
        if (!shown[i]) continue;
        auto* card = new IftSectionCard(QString::fromLatin1(kSections[i].objectName), QString::fromLatin1(kSections[i].icon));
        cards_.insert(kSections[i].section, card);
        frame.column->addWidget(card);
    }
    frame.column->addStretch(1);
    // Drawn before the loads begin, so the cards have a body by the time a load redraws them.
    redrawAll();
    // The codes are fetched even while the section is switched off, so the list can be ready when
    // the user switches it on.
    if (cards_.contains(Section::rf)) detach(loadRf(), "IFT_ifV::loadRf");
    if (cards_.contains(Section::ir)) detach(loadIr(), "IFT_ifV::loadIr");
}

// Null when the module got no card for this section.
IftSectionCard* IFT_ifV::section(Section section) const { return cards_.value(section); }

QStringList IFT_ifV::sectionTitles() const {
    QStringList titles;
    // Goes by kSections and not by cards_, to give the titles in the order the cards stand on the
    // page.
    for (const SectionLook& look : kSections)
        if (IftSectionCard* card = cards_.value(look.section)) titles.append(card->title());
    return titles;
}

void IFT_ifV::redrawAll() {
    retranslate();
    for (const SectionLook& look : kSections) redraw(look.section);
}

// Renews the words in place without rebuilding the bodies, so a language change leaves the focus
// and the cursor where they are.
void IFT_ifV::retranslate() {
    if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("If Conditions"));
    save_->setText(IftPageFrame::tr("Save"));
    intro_->setText(tr("Enable any conditions below. They will all be combined with AND."));
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it) {
        retitle(it.key());
        // The body's texts were recorded as functions when it was built; they are applied again
        // here. The count is set again as well, since the badge writes it in local digits.
        sectionTexts_[it.key()].apply();
        it.value()->setCount(activeCount(it.key()));
    }
}

void IFT_ifV::retitle(Section section) {
    IftSectionCard* card = cards_.value(section);
    if (!card) return;
    switch (section) {
    case Section::input: card->setTitle(tr("Input Status")); break;
    case Section::output: card->setTitle(tr("Output Status")); break;
    case Section::sensor: card->setTitle(tr("Sensor")); break;
    case Section::internet: card->setTitle(tr("Internet Status")); break;
    case Section::timeRange:
        card->setTitle(tr("Time Range"));
        // The subtitle also serves as the readout of the range, so a change to the range shows on
        // the card only after retitle has run, which redraw sees to.
        if (!state_.timeRange.enabled) {
            card->setSubtitle(tr("Restrict by clock and days"));
        } else {
            // The two times read left to right also in Persian and Arabic.
            QString summary = state_.timeRangeSummary();
            // In "08:00 – 18:00 · daily" the separator is found at 13, so left(13) is the two
            // times and mid(13) is the separator with the days.
            const qsizetype dot = summary.indexOf(QStringLiteral(" · "));
            // U+2066 opens a left-to-right isolate and U+2069 closes it. Without them a
            // right-to-left line could put the end time ahead of the start; the days stay outside
            // and follow the page's direction.
            if (isRightToLeft() && dot > 0) summary = QChar(0x2066) + summary.left(dot) + QChar(0x2069) + summary.mid(dot);
            card->setSubtitle(summary);
        }
        break;
    case Section::security:
        card->setTitle(tr("Security"));
        card->setSubtitle(tr("Trigger when arm or alarm state matches"));
        break;
    case Section::rf:
        card->setTitle(tr("RF Remote"));
        card->setSubtitle(tr("Trigger when an RF code is received"));
        break;
    case Section::ir:
        card->setTitle(tr("IR Remote"));
        card->setSubtitle(tr("Trigger when an IR code is received"));
        break;
    }
}

// Rebuilds one card from state_. Focus is carried over by object name, so a control must get the
// same name in each build and share it with no other control in the card.
void IFT_ifV::redraw(Section section) {
    IftSectionCard* card = cards_.value(section);
    if (!card) return;
    // The card's widgets are made anew: the focus goes back to the control that had it.
    QWidget* focused = QApplication::focusWidget();
    // Stays empty when the focus is outside this card or on a control without a name; the redraw
    // then leaves the focus alone.
    const QString focusName = focused && card->isAncestorOf(focused) ? focused->objectName() : QString();
    auto* focusedField = qobject_cast<QLineEdit*>(focused);
    const int cursor = focusedField ? focusedField->cursorPosition() : -1;
    retitle(section);
    // Set before the builders run, as they call texts() without saying which section they build.
    // The old entries are cleared first because they belong to widgets that setBody is about to
    // discard.
    drawing_ = section;
    texts().clear();
    QWidget* body = nullptr;
    switch (section) {
    case Section::input:
    case Section::output: body = buildIoBody(section); break;
    case Section::sensor: body = buildSensorBody(); break;
    case Section::internet: body = buildInternetBody(); break;
    case Section::timeRange: body = buildTimeRangeBody(); break;
    case Section::security: body = buildSecurityBody(); break;
    case Section::rf: body = buildRfBody(); break;
    case Section::ir: body = buildIrBody(); break;
    }
    card->setBody(body);
    card->setCount(activeCount(section));
    if (focusName.isEmpty()) return;
    // A control that the change took away, such as the code list after its section is switched
    // off, is not found, and the focus is not moved.
    if (auto* again = card->findChild<QWidget*>(focusName)) {
        again->setFocus(Qt::OtherFocusReason);
        // A line edit filled by setText has its cursor at the end, so someone typing in the middle
        // would be thrown there by a redraw. Position 0 is a real one, which is why -1 stands for
        // no field.
        if (auto* field = qobject_cast<QLineEdit*>(again); field && cursor >= 0) field->setCursorPosition(cursor);
    }
}

// Goes through what the module has now and looks each item up in state_, so an enabled entry for
// an input or output the module does not list adds nothing to the badge.
int IFT_ifV::activeCount(Section section) const {
    const auto on = [this](const QString& key) {
        // find returns null for a key without an entry, where entry() would create one; counting
        // must not change the state, and this method is const.
        const IftCondEntry* e = state_.find(key);
        return e && e->enabled ? 1 : 0;
    };
    int count = 0;
    switch (section) {
    case Section::input:
        for (const ModuleDIn& input : module_.dins) count += on(IftCondGroup::keyOf(IfType::DI_Trigger, input.id));
        return count;
    case Section::output:
        for (const ModuleDOut& output : module_.douts.value_or(QList<ModuleDOut>())) count += on(IftCondGroup::keyOf(IfType::DO_Trigger, output.id));
        return count;
    case Section::sensor:
        // Counted by value and not by sensor: with "Sensor:4:0" and "Sensor:4:1" both on, sensor 4
        // adds 2.
        for (const SensorValueVM& value : module_.sensors_value_vms()) count += on(IftCondGroup::keyOf(IfType::Sensor, value.id, value.index));
        return count;
    case Section::internet: return on(IftCondGroup::keyOf(IfType::IntertnetConnection_Trigger, 0));
    case Section::timeRange: return state_.timeRange.enabled ? 1 : 0;
    // The mode and the alarm status are separate conditions, so this card can show 2.
    case Section::security: return (state_.securityMode.enabled ? 1 : 0) + (state_.alarmStatus.enabled ? 1 : 0);
    case Section::rf: return state_.rf.enabled ? 1 : 0;
    case Section::ir: return state_.ir.enabled ? 1 : 0;
    }
    return 0;
}

// The word beside the switch follows the `on` given here, not the switch itself, so onChanged has
// to redraw the section for the word to change.
QWidget* IFT_ifV::enabledLine(const QString& objectName, bool on, std::function<void(bool)> onChanged) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel* label = plainLabel({}, TextStyles::bodyMedium, QFont::Bold);
    // Recorded as a function and not as a finished string, so that retranslate can run it again in
    // the new language.
    texts().text(label, [on] { return on ? tr("Enabled") : tr("Disabled"); });
    line->addWidget(label, 1);
    auto* toggle = new WSwitch;
    toggle->setObjectName(objectName);
    toggle->setChecked(on);
    texts().with(toggle, [](WSwitch* t) { t->setAccessibleName(tr("Enabled")); });
    connect(toggle, &WSwitch::clicked, this, [onChanged = std::move(onChanged)](bool checked) { onChanged(checked); });
    line->addWidget(toggle);
    return row;
}

QWidget* IFT_ifV::loadingLine(const QString& objectName) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    QWidget* spinner = Utils::circularProgress();
    spinner->setFixedSize(20, 20);
    line->addWidget(spinner);
    QLabel* text = plainLabel({}, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    texts().text(text, [] { return tr("Loading…"); });
    text->setObjectName(objectName);
    line->addWidget(text, 1);
    return row;
}

QWidget* IFT_ifV::noticeLine(const QString& objectName, const QString& icon, ColorRole role, std::function<QString()> text, std::function<void()> onRefresh) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(sectionIcon(icon, role), 0, Qt::AlignTop);
    QLabel* label = plainLabel({}, TextStyles::bodyMedium, QFont::Normal, role);
    texts().text(label, std::move(text));
    label->setObjectName(objectName);
    line->addWidget(label, 1);
    auto* refresh = new QToolButton;
    // The name is cut at the first dash: "ifRf-error" and "ifRf-empty" both give "ifRfRefresh". A
    // redraw that swaps one notice for the other can therefore find the button again and give it
    // back the focus.
    refresh->setObjectName(objectName.section(QLatin1Char('-'), 0, 0) + QStringLiteral("Refresh"));
    refresh->setAutoRaise(true);
    refresh->setIcon(AppIcons::icon(QStringLiteral("refresh"), AppTheme::current()[ColorRole::primary]));
    texts().with(refresh, [](QToolButton* button) {
        button->setToolTip(tr("Refresh"));
        button->setAccessibleName(tr("Refresh"));
    });
    connect(refresh, &QToolButton::clicked, this, [onRefresh = std::move(onRefresh)] { onRefresh(); });
    line->addWidget(refresh, 0, Qt::AlignTop);
    return row;
}

// Below the switch, the first case that holds is shown: loading, a failure with nothing to choose
// from, the list, or the notice that there are no codes. A failure is passed over while there are
// choices, as the current choice or the codes standing in can still be used.
QWidget* IFT_ifV::buildRfBody() {
    QVBoxLayout* rows = nullptr;
    QWidget* body = column(&rows);
    const IftCondGroup::Rf& rf = state_.rf;
    rows->addWidget(enabledLine(QStringLiteral("ifRfSwitch"), rf.enabled, [this](bool on) {
        state_.rf.enabled = on;
        redraw(Section::rf);
    }));
    if (!rf.enabled) return body;
    const QList<IftCondGroup::RfChoice> choices = state_.rfChoices();
    const auto refresh = [this] { detach(loadRf(), "IFT_ifV::loadRf"); };
    if (rf.loading) {
        rows->addWidget(loadingLine(QStringLiteral("ifRf-loading")));
    } else if (rf.error && choices.isEmpty()) {
        // The text is copied into the function, because the function is kept for later language
        // changes while the next load may replace rf.error.
        rows->addWidget(noticeLine(QStringLiteral("ifRf-error"), QStringLiteral("error"), ColorRole::error, [error = *rf.error] { return error; }, refresh));
    } else if (!choices.isEmpty()) {
        auto* label = new QHBoxLayout;
        label->addWidget(sectionIcon(QStringLiteral("sensors"), ColorRole::primary, 18));
        QLabel* caption = plainLabel({}, TextStyles::bodySmall, QFont::Bold);
        label->addWidget(caption, 1);
        rows->addLayout(label);
        auto* codes = new QComboBox;
        codes->setObjectName(QStringLiteral("ifRfCodes"));
        texts().text(caption, [] { return tr("RF Code"); });
        texts().with(codes, [](QComboBox* box) { box->setAccessibleName(tr("RF Code")); });
        // The width follows the minimum length of 16 characters and not the longest name, so a
        // long code name cannot widen the card.
        codes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        codes->setMinimumContentsLength(16);
        const std::optional<qint64> chosen = state_.chosenRfKey();
        int current = -1;
        for (const IftCondGroup::RfChoice& choice : choices) {
            // Read before addItem, count() is the index the new item is about to get. With nothing
            // chosen the comparison fails for any key, 0 included, and of several choices with the
            // same key the first is taken.
            if (current < 0 && chosen == choice.key) current = codes->count();
            codes->addItem(choice.name, QVariant::fromValue(choice.key));
            // Qt reads a tool tip that looks like HTML as rich text; escaping keeps markup in a
            // code's name from being interpreted.
            codes->setItemData(codes->count() - 1, choice.name.toHtmlEscaped(), Qt::ToolTipRole);
        }
        // Needed for -1 too: a combo box selects its first item by itself when filled, which would
        // show a code the user never chose.
        codes->setCurrentIndex(current);
        // activated is sent for the user's picks, not for index changes made by the program. The
        // key is read from the box before redraw discards it.
        connect(codes, &QComboBox::activated, this, [this, codes](int index) {
            state_.chooseRf(codes->itemData(index).toLongLong());
            redraw(Section::rf);
        });
        rows->addWidget(codes);
    } else {
        // This text exists in English only.
        rows->addWidget(noticeLine(QStringLiteral("ifRf-empty"), QStringLiteral("info"), ColorRole::onSurfaceVariant,
                                   [] { return QStringLiteral("No RF codes saved. Add RF codes from the RF Signals page."); }, refresh));
    }
    return body;
}

// Differs from the RF body in that a failed load takes the place of the list even when a current
// choice is known; the body then ends before the choices are asked for.
QWidget* IFT_ifV::buildIrBody() {
    QVBoxLayout* rows = nullptr;
    QWidget* body = column(&rows);
    const IftCondGroup::Ir& ir = state_.ir;
    rows->addWidget(enabledLine(QStringLiteral("ifIrSwitch"), ir.enabled, [this](bool on) {
        state_.ir.enabled = on;
        redraw(Section::ir);
    }));
    const auto refresh = [this] { detach(loadIr(), "IFT_ifV::loadIr"); };
    // Loading and a failure show whether the section is on or not.
    if (ir.loading) {
        rows->addWidget(loadingLine(QStringLiteral("ifIr-loading")));
        return body;
    }
    if (ir.error) {
        rows->addWidget(noticeLine(QStringLiteral("ifIr-error"), QStringLiteral("error"), ColorRole::error, [error = *ir.error] { return error; }, refresh));
        return body;
    }
    if (!ir.enabled) return body;
    const QList<IRCodeM> choices = state_.irChoices();
    if (!choices.isEmpty()) {
        auto* label = new QHBoxLayout;
        label->addWidget(sectionIcon(QStringLiteral("settings_remote"), ColorRole::primary, 18));
        QLabel* caption = plainLabel({}, TextStyles::bodySmall, QFont::Bold);
        label->addWidget(caption, 1);
        rows->addLayout(label);
        auto* codes = new QComboBox;
        codes->setObjectName(QStringLiteral("ifIrCodes"));
        texts().text(caption, [] { return tr("Select IR code"); });
        texts().with(codes, [](QComboBox* box) { box->setAccessibleName(tr("Select IR code")); });
        codes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        codes->setMinimumContentsLength(16);
        int current = -1;
        for (const IRCodeM& code : choices) {
            // chooseIr works by id, so a code without one cannot be offered. The box may thus hold
            // fewer items than there are choices, and current counts the box's items: with no id,
            // 12 and 15 in turn and 15 chosen, the index is 1.
            if (!code.id) continue;
            if (current < 0 && code.id == ir.codeId) current = codes->count();
            codes->addItem(code.displayName(), QVariant::fromValue(*code.id));
            codes->setItemData(codes->count() - 1, code.displayName().toHtmlEscaped(), Qt::ToolTipRole);
        }
        codes->setCurrentIndex(current);
        connect(codes, &QComboBox::activated, this, [this, codes](int index) {
            state_.chooseIr(codes->itemData(index).toLongLong());
            redraw(Section::ir);
        });
        rows->addWidget(codes);
    } else {
        rows->addWidget(noticeLine(QStringLiteral("ifIr-empty"), QStringLiteral("info"), ColorRole::onSurfaceVariant,
                                   [] { return tr("No IR codes stored. Learn codes from IR remotes first."); }, refresh));
    }
    // A condition may name its code by hash alone. No item of the list matches then, so the hash
    // is shown in place of a selected code, until there is an id.
    if (ir.hash && !ir.codeId) {
        // A temporary code, made just to have hashHex format the number.
        IRCodeM hashed;
        hashed.hash = *ir.hash;
        QLabel* line = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        texts().text(line, [hex = hashed.hashHex()] { return tr("Hash %1").arg(hex); });
        line->setObjectName(QStringLiteral("ifIrHash"));
        rows->addWidget(line);
    }
    return body;
}

// Returns whether the page was closed. On a problem the message is shown and the page stays open
// with the edits as they are.
bool IFT_ifV::_onSave() {
    const IftCondGroup::Saved saved = state_.save();
    if (saved.problem) {
        Utils::snackbarError(*saved.problem);
        return false;
    }
    // Handed over before the page closes, while linkKey_ and given_ are still there to read;
    // nothing of the page is used after closePage.
    IftPageLink::handBack(linkKey_, keptAsGiven(saved.group));
    Navigator::closePage(this);
    return true;
}

QList<IfBase> IFT_ifV::keptAsGiven(QList<IfBase> group) const {
    // A condition the form gives back as it read it was not edited: it goes back exactly as given, so
    // what the form does not show or writes in its own way (an unused sub-id, a zero time-out, a
    // number past what it shows) stays as the module holds it.
    QList<bool> used(given_.size(), false);
    // Looks for a given condition that reads back as this one. One that the user changed matches
    // none and stays as the form wrote it. Each given condition is used once: if A and B both read
    // back as X and the form returns X twice, the first takes A and the second, finding A used,
    // takes B.
    for (IfBase& condition : group) {
        for (qsizetype n = 0; n < given_.size(); ++n) {
            if (used[n]) continue;
            // Each given condition goes through a form of its own, so that others in the group
            // cannot affect how it is read, and comes out in the same form as the conditions in
            // group. It counts only if exactly one condition comes back, without a problem.
            const IftCondGroup::Saved read = IftCondGroup({given_[n]}, module_).save();
            if (read.problem || read.group.size() != 1 || !(read.group.first() == condition)) continue;
            condition = given_[n];
            used[n] = true;
            break;
        }
    }
    return group;
}

Task<> IFT_ifV::loadRf() {
    // One load at a time: a refresh during a load ends here, and the running load redraws the card
    // when it is done.
    if (state_.rf.loading) co_return;
    // The page can be closed while the coroutine waits, so self is tested after each co_await
    // before the page's members are touched.
    const PageGuard self(this);
    // Raw RF codes travel over the module's verified local link only.
    const WsHub* hub = Registry::tryFind<WsHub>();
    // A missing hub and a module without a verified address are treated alike: state_ is told, the
    // card is redrawn and no request is sent.
    if (!hub || !hub->verifiedLocalIpFor(module_.mid)) {
        state_.rfNoLocalLink();
        redraw(Section::rf);
        co_return;
    }
    state_.rfLoadStarted();
    redraw(Section::rf);
    // The third argument is localOnly, which holds the fetch itself to the local link as well, not
    // just the check above.
    const CodeLoad<RFCodeM> load = co_await loadCodes<RFCodeM>(self->module_, JRPC::rf_codes_get_all(), true, &RFCodeM::fromMap);
    if (!self) co_return;
    // An empty list goes to rfLoaded too and not to rfFailed, so a module without codes is not
    // reported as an error.
    if (load.codes) self->state_.rfLoaded(*load.codes);
    else self->state_.rfFailed(load.failure);
    self->redraw(Section::rf);
}

// Takes the same course as loadRf, but without the check for a local link and with localOnly
// false.
Task<> IFT_ifV::loadIr() {
    if (state_.ir.loading) co_return;
    const PageGuard self(this);
    state_.irLoadStarted();
    redraw(Section::ir);
    const CodeLoad<IRCodeM> load = co_await loadCodes<IRCodeM>(self->module_, JRPC::ir_codes_get_all(), false, &IRCodeM::fromMap);
    if (!self) co_return;
    if (load.codes) self->state_.irLoaded(*load.codes);
    else self->state_.irFailed(load.failure);
    self->redraw(Section::ir);
}

Task<> IFT_ifV::_pickTime(bool start) {
    const PageGuard self(this);
    const int minute = state_.rangeMinute(start);
    HourMinuteOptions options;
    options.helpText = start ? tr("Start Time") : tr("End Time");
    const std::optional<int> picked = co_await dHourMinute(minute, std::move(options));
    // A cancelled dialog changes nothing, so a given start or end that is no time of day is still
    // handed back as it came.
    if (!self || !picked) co_return;
    self->state_.setRangeMinute(start, *picked);
    // Renews the subtitle along with the body, since redraw calls retitle.
    self->redraw(Section::timeRange);
}

void IFT_ifV::changeEvent(QEvent* event) {
    // intro_ is tested for an event that arrives before the constructor has made that label, which
    // retranslate writes to.
    if (event->type() == QEvent::LanguageChange && intro_) retranslate();
    QWidget::changeEvent(event);
}
