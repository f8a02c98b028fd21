/*
 * Draws and edits one If-Then rule held in rule_, the page's own copy. redraw() builds the cards
 * from rule_; a tap opens a dialog or a further page, whose answer comes back through a coroutine
 * or callback that changes rule_ and calls redraw() again. Handlers know groups and actions by
 * position, so a position is good from one redraw() to the next and is checked again after a wait.
 * The flows that wait hold a PageGuard, because the page can be closed meanwhile. _onDone() checks
 * the rule, hands it back under linkKey_ and closes the page.
 */
#include "iftt/iftt_details_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_duration.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_picker.h"
#include "iftt/ift_page_frame.h"
#include "wids/page_frame.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "iftt/ift_texts.h"
#include "models/event_name_budget.h"
#include "models/rule_store_guard.h"
#include "models/schedule.h"
#include "models/security_states.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "views/ir/ir_code_picker.h"
#include "views/locations/reorderable_column.h"
#include "views/rf/rf_code_picker.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_iftt_details_v {

// Maps the action's type code to an icon name. A code without a case gets "bolt", so an action of
// a kind not listed here still draws a card with an icon.
QString iconForThen(const ThenBase& action) {
    switch (action.getType().code) {
    case 1: return QStringLiteral("toggle_on");
    case 2: return QStringLiteral("notifications");
    case 3: return QStringLiteral("sms");
    case 5: return QStringLiteral("cloud");
    case 4: return QStringLiteral("call");
    case 10: return QStringLiteral("schedule");
    case 11: return QStringLiteral("auto_awesome_motion");
    case 12: return QStringLiteral("shield");
    case 13: return QStringLiteral("settings_remote");
    case 14: return QStringLiteral("sensors");
    case 20: return QStringLiteral("hourglass_empty");
    default: return QStringLiteral("bolt");
    }
}

// The button shows an icon and no text, so the tip doubles as its accessible name. The cards here
// pass an empty tip and call tipped() afterwards, which also keeps the words current on a change
// of language. The icon colour is read from the theme once, when the button is built.
QToolButton* iconButton(const QString& icon, const QString& tip, ColorRole role, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(icon, AppTheme::current()[role]));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

QLabel* chip(const QString& text, ColorRole role) {
    QLabel* label = plainLabel(text, TextStyles::labelSmall, QFont::Bold, role, false);
    // The background is the chip's own role colour at 12% opacity, so text and background stay in
    // one hue. HexArgb is needed because the plain colour name would drop the alpha part.
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                             .arg(withOpacity(AppTheme::current()[role], 0.12).name(QColor::HexArgb)));
    return label;
}

// The destructive "Delete" question of a group or an action; true only for "Delete".
Task<bool> confirmDelete(QString message) {
    ConfirmationOptions options;
    options.title = IFTTDetailsV::tr("Delete");
    options.destructive = true;
    options.confirmLabel = IFTTDetailsV::tr("Delete");
    // A dialog closed without an answer gives an empty optional, which compares unequal to true
    // just as an explicit false does. Callers therefore need one test for "do not delete".
    co_return co_await dConfirmation(std::move(message), std::move(options)) == std::optional<bool>(true);
}

// The schedule and scene lists: the picker over the items, or "Nothing available." when there are none.
Task<std::optional<qint64>> pickFromList(QList<PickerOption<qint64>> options, QString title) {
    // An empty list returns the same nullopt as a cancelled picker, so the caller leaves its
    // action as it was in both cases. The title serves the message here or the picker below; one
    // of the two runs, so it can be moved in both places.
    if (options.isEmpty()) {
        co_await Utils::info(IFTTDetailsV::tr("Nothing available."), std::move(title));
        co_return std::nullopt;
    }
    co_return co_await dPicker(std::move(options), std::move(title));
}

}  // namespace detail_iftt_details_v

using namespace detail_iftt_details_v;

// The frame's Save handler starts _onDone() detached, because a plain callback cannot await a
// task. redraw() comes last, as it needs column_ to be set.
IFTTDetailsV::IFTTDetailsV(IFTTM rule, ModuleVM module, QString linkKey, QWidget* parent)
    : QWidget(parent), rule_(std::move(rule)), module_(std::move(module)), linkKey_(std::move(linkKey)) {
    const IftPageFrame frame = IftPageFrame::build(this, tr("If-Then Details"), [this] { detach(_onDone(), "IFTTDetailsV::_onDone"); },
                                                   {12, 12, 12, 24}, 12);
    scaffold_ = frame.scaffold;
    save_ = frame.save;
    save_->setObjectName(QStringLiteral("iftSave"));
    column_ = frame.column;
    // The widget that carries the column is kept as the root for the findChild lookups in
    // groupTexts(), actionTexts() and the other readers, so the app bar and the Save button stay
    // out of their search.
    content_ = column_->parentWidget();
    redraw();
}

// Worked out at each call from the module and the rule's id. The name card, the edit dialog's
// validator and the check in _onDone() all take it from here, so they judge a name by the same
// limit.
std::optional<qint64> IFTTDetailsV::nameBudget() const { return legacyEventNameBudget(module_, LegacyEventKind::rule, rule_.i); }

// A missing name and an empty one are treated alike: both show the message that _onDone() gives
// when it refuses to save.
QString IFTTDetailsV::nameText() const {
    return rule_.n && !rule_.n->isEmpty() ? *rule_.n : tr("If-Then name cannot be empty");
}

// No error becomes an empty string, which buildNameCard() reads as "draw no error line".
QString IFTTDetailsV::nameErrorText() const {
    return LegacyEventNameTexts::legacyEventNameError(rule_.n, nameBudget()).value_or(QString());
}

// Keeps the order of SSState::values() and drops `undefined`, so the dialog does not offer it as a
// command. _editThenByDialog() relies on these codes coming from values() when it turns them back
// into states.
QList<int> IFTTDetailsV::securityStateCodes() {
    QList<int> codes;
    for (const SSState& state : SSState::values())
        if (state.code() != SSState::undefined) codes.append(state.code());
    return codes;
}

// Builds the whole column again from rule_. Every change of the rule in this class ends here,
// which is what keeps the positions captured by the card handlers, the counts in the headers and
// the numbered object names in step with the lists.
void IFTTDetailsV::redraw() {
    // The drag column is emptied before clearLayout() takes it out of the page. The pointer is
    // then set to null, since a rule without actions builds no new column and the next redraw()
    // would otherwise use the old one. texts_ is emptied as well, so a change of language does not
    // run setters for cards that are gone.
    if (thens_) thens_->clear();
    clearLayout(column_);
    texts_.clear();
    thens_ = nullptr;
    column_->addWidget(buildNameCard());

    // If: the groups with an OR between two, or the hint.
    column_->addWidget(buildSectionHeader(true));
    if (rule_.ifs.isEmpty()) {
        QLabel* hint = plainLabel({}, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        texts_.text(hint, [] { return tr("No conditions yet - add one to start."); });
        hint->setObjectName(QStringLiteral("iftHint"));
        column_->addWidget(hint);
    }
    // A separator goes before each group but the first: three groups get two, at i = 1 and i = 2.
    // With no groups the loop does nothing and the hint above stands alone.
    for (int i = 0; i < rule_.ifs.size(); ++i) {
        if (i > 0) {
            auto* separator = new QWidget;
            separator->setObjectName(QStringLiteral("iftOr"));
            auto* line = new QHBoxLayout(separator);
            line->setContentsMargins(24, 0, 24, 0);
            auto* left = new QFrame;
            left->setFrameShape(QFrame::HLine);
            auto* right = new QFrame;
            right->setFrameShape(QFrame::HLine);
            line->addWidget(left, 1);
            QLabel* orChip = chip({}, ColorRole::tertiary);
            texts_.text(orChip, [] { return tr("OR"); });
            line->addWidget(orChip);
            line->addWidget(right, 1);
            column_->addWidget(separator);
        }
        column_->addWidget(buildGroupCard(i));
    }
    // Position -1 matches no group, so _onIfTap() starts from an empty group and _applyGroup()
    // appends what comes back.
    auto* addIf = new AppButton({}, [this] { _onIfTap(-1); }, AppButtonVariant::secondary, QStringLiteral("add"), true);
    texts_.text(addIf, [] { return tr("Add another condition"); });
    addIf->setObjectName(QStringLiteral("iftAddIf"));
    column_->addWidget(addIf);

    // Then: the actions in order, or the hint.
    column_->addWidget(buildSectionHeader(false));
    if (rule_.thens.isEmpty()) {
        QLabel* hint = plainLabel({}, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        texts_.text(hint, [] { return tr("No actions yet - add one to define what happens."); });
        // Both sections name their hint "iftHint", which lets sectionNotes() gather them with one
        // test.
        hint->setObjectName(QStringLiteral("iftHint"));
        column_->addWidget(hint);
    } else {
        thens_ = new ReorderableColumn(8);
        // The queued call has the page as its context object, so Qt drops it if the page is
        // destroyed first. rule_.thens may also change before it runs, which is why
        // _onThenReorder() checks the old position again.
        thens_->onReorder = [this](int from, int to) {
            // Later: the column may be handling the event of a card that the redraw removes.
            QMetaObject::invokeMethod(this, [this, from, to] { _onThenReorder(from, to); }, Qt::QueuedConnection);
        };
        for (int i = 0; i < rule_.thens.size(); ++i) {
            QWidget* card = buildThenCard(i);
            // buildThenCard() adds a drag handle from two actions on. With a single action nothing
            // is found and the card itself is passed in the handle's place.
            QLabel* handle = card->findChild<QLabel*>(QStringLiteral("dragHandle"));
            thens_->addItem(card, handle ? static_cast<QWidget*>(handle) : card);
        }
        column_->addWidget(thens_);
    }
    auto* addThen = new AppButton({}, [this] { _onAddThen(); }, AppButtonVariant::secondary, QStringLiteral("add"), true);
    texts_.text(addThen, [] { return tr("Add another action"); });
    addThen->setObjectName(QStringLiteral("iftAddThen"));
    column_->addWidget(addThen);

    // On a module without repeat support the card is left out, and repeatChipText() then returns
    // nullopt. The stretch after it takes the spare height, so the cards stay at the top.
    if (module_.supportsIfttRepeatPeriod()) column_->addWidget(buildAdvancedCard());
    column_->addStretch(1);
}

// Shows the name, or the "cannot be empty" text in the error colour, and below it the budget error
// if there is one. Either problem also gives the card an error border, so the user sees before
// pressing Save that _onDone() would refuse the rule.
QWidget* IFTTDetailsV::buildNameCard() {
    const ColorScheme& scheme = AppTheme::current();
    const bool empty = !rule_.n || rule_.n->isEmpty();
    const QString error = nameErrorText();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* caption = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    texts_.text(caption, [] { return tr("Name"); });
    texts->addWidget(caption);
    auto* value = new ElidedLabel(nameText(), TextStyles::titleMedium, QFont::Bold, empty ? std::optional(ColorRole::error) : std::nullopt);
    // The setter calls nameText() again instead of keeping the string, because the placeholder for
    // an empty name is itself translated.
    texts_.text(value, [this] { return nameText(); });
    value->setObjectName(QStringLiteral("iftName"));
    texts->addWidget(value);
    // The error label exists only if there was an error when the card was built. That is enough
    // because _onEditName() redraws after a rename, so the label comes and goes with the error.
    if (!error.isEmpty()) {
        QLabel* budget = plainLabel(error, TextStyles::bodySmall, QFont::Normal, ColorRole::error);
        texts_.text(budget, [this] { return nameErrorText(); });
        budget->setObjectName(QStringLiteral("iftNameError"));
        texts->addWidget(budget);
    }
    row->addLayout(texts, 1);
    QToolButton* pencil = iconButton(QStringLiteral("edit"), {}, ColorRole::primary, QStringLiteral("iftNameEdit"));
    tipped(pencil, [] { return tr("Change If-Then name"); });
    connect(pencil, &QToolButton::clicked, this, [this] { detach(_onEditName(), "IFTTDetailsV::_onEditName"); });
    row->addWidget(pencil);
    auto* card = new AppCard(inner, AppCard::Handlers{[this] { detach(_onEditName(), "IFTTDetailsV::_onEditName"); }, {}, {}});
    card->setObjectName(QStringLiteral("iftNameCard"));
    if (empty || !error.isEmpty()) card->setBorder(QPen(scheme[ColorRole::error], 1.5));
    return card;
}

// Builds the header of either section from the size of its list. With 0 entries there is just the
// icon and title; with 1 the count chip is added; from 2 on the note follows, since "any of these"
// or "all these" says nothing about a single entry.
QWidget* IFTTDetailsV::buildSectionHeader(bool ifSection) {
    auto* header = new QWidget;
    header->setObjectName(ifSection ? QStringLiteral("iftIfHeader") : QStringLiteral("iftThenHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 8, 4, 0);
    row->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(ifSection ? QStringLiteral("bolt") : QStringLiteral("play_arrow"), AppTheme::current()[ColorRole::primary], 20,
                                     devicePixelRatioF()));
    row->addWidget(icon);
    QLabel* title = plainLabel({}, TextStyles::titleMedium, QFont::Bold, ColorRole::primary, false);
    // The capitals are made after translation, so translators supply the word in its normal form.
    texts_.text(title, [ifSection] { return (ifSection ? tr("If") : tr("Then")).toUpper(); });
    row->addWidget(title);
    // The count is captured by value in the setter below. It cannot go stale while the header is
    // shown, because a change of the list rebuilds the header through redraw().
    const int count = int(ifSection ? rule_.ifs.size() : rule_.thens.size());
    if (count > 0) {
        QLabel* number = chip({}, ColorRole::primary);
        texts_.text(number, [count] { return localNumber(count); });
        row->addWidget(number);
    }
    row->addStretch(1);
    if (count >= 2) {
        QLabel* note = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        texts_.text(note, [ifSection] { return ifSection ? tr("(any of these happen)") : tr("(all these actions done)"); });
        note->setObjectName(QStringLiteral("iftNote"));
        row->addWidget(note);
    }
    return header;
}

// Draws one group: its number, its conditions with an "AND" chip between two, and a delete button.
// `index` must be a valid position in rule_.ifs. A tap on the card edits the whole group, not a
// single condition.
QWidget* IFTTDetailsV::buildGroupCard(int index) {
    const QList<IfBase>& group = rule_.ifs[index];
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QLabel* number = chip({}, ColorRole::primary);
    texts_.text(number, [index] { return localOneBased(index); });
    row->addWidget(number, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    for (int i = 0; i < group.size(); ++i) {
        if (i > 0) {
            QLabel* andChip = chip({}, ColorRole::secondary);
            texts_.text(andChip, [] { return tr("and").toUpper(); });
            lines->addWidget(andChip, 0, Qt::AlignLeading);
        }
        QLabel* text = plainLabel({}, TextStyles::bodyMedium);
        // The setter keeps its own copy of the condition. `group` is a reference into rule_.ifs
        // and must not be held past this method, because an edit can move or remove what it refers
        // to.
        texts_.text(text, [this, condition = group[i]] { return IftTexts::condition(condition, module_); });
        text->setObjectName(QStringLiteral("iftCondition"));
        lines->addWidget(text);
    }
    row->addLayout(lines, 1);
    QToolButton* remove = iconButton(QStringLiteral("delete"), {}, ColorRole::error, QStringLiteral("iftGroupDelete"));
    tipped(remove, [] { return tr("Delete"); });
    connect(remove, &QToolButton::clicked, this, [this, index] { detach(_onIfRemoveTap(index), "IFTTDetailsV::_onIfRemoveTap"); });
    row->addWidget(remove, 0, Qt::AlignTop);
    auto* card = new AppCard(inner, AppCard::Handlers{[this, index] { _onIfTap(index); }, {}, {}});
    // The names run from 0 without gaps, in list order. groupTexts() counts upwards and stops at
    // the first number it cannot find, so a gap would hide the groups after it.
    card->setObjectName(QStringLiteral("iftGroup-%1").arg(index));
    return card;
}

// Draws one action as a row of handle, icon, text and delete button. `index` must be a valid
// position in rule_.thens, and the card's handlers keep it until the next redraw().
QWidget* IFTTDetailsV::buildThenCard(int index) {
    const ThenBase& action = rule_.thens[index];
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // One action has nowhere to move, so it gets no handle.
    if (rule_.thens.size() >= 2) row->addWidget(ReorderableColumn::dragHandle());
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(iconForThen(action), AppTheme::current()[ColorRole::primary], 22, devicePixelRatioF()));
    row->addWidget(icon);
    // At most two lines; a longer text ends with an ellipsis.
    auto* text = new ElidedLabel(IftTexts::action(action, module_), TextStyles::bodyMedium);
    // The action is captured by value for the same reason as a condition in buildGroupCard(): the
    // reference into rule_.thens does not outlast an edit of the list.
    texts_.text(text, [this, action] { return IftTexts::action(action, module_); });
    text->setMaxLines(2);
    text->setObjectName(QStringLiteral("iftAction"));
    row->addWidget(text, 1);
    QToolButton* remove = iconButton(QStringLiteral("delete"), {}, ColorRole::error, QStringLiteral("iftThenDelete"));
    tipped(remove, [] { return tr("Delete"); });
    connect(remove, &QToolButton::clicked, this, [this, index] { detach(_onThenRemoveTap(index), "IFTTDetailsV::_onThenRemoveTap"); });
    row->addWidget(remove);
    // The action is read from rule_ at the tap. value() returns a default action for a position
    // outside the list, where operator[] would be an invalid access.
    auto* card = new AppCard(inner, AppCard::Handlers{[this, index] { _onThenTap(index, rule_.thens.value(index)); }, {}, {}});
    card->setObjectName(QStringLiteral("iftThen-%1").arg(index));
    return card;
}

QWidget* IFTTDetailsV::buildAdvancedCard() {
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    QLabel* heading = plainLabel({}, TextStyles::titleMedium, QFont::Bold);
    texts_.text(heading, [] { return tr("Advanced Settings"); });
    rows->addWidget(heading);
    auto* line = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    QLabel* title = plainLabel({}, TextStyles::bodyMedium, QFont::Bold);
    texts_.text(title, [] { return tr("Repeat actions while If stays true"); });
    texts->addWidget(title);
    QLabel* about = plainLabel({}, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    texts_.text(about, [] { return tr("Runs Then actions again at this interval only while the If conditions remain true."); });
    texts->addWidget(about);
    line->addLayout(texts, 1);
    // A missing period and one below 1 both count as off, so a rule that arrives with rp = 0 shows
    // "Disabled", while rp = 60 shows the readable form of 60 seconds. The setter captures the
    // result together with the number, and a new pick redraws the card.
    const bool set = rule_.rp && *rule_.rp >= 1;
    QLabel* value = chip({}, set ? ColorRole::primary : ColorRole::onSurfaceVariant);
    texts_.text(value, [set, rp = rule_.rp.value_or(0)] { return set ? ScheduleM::duration_to_readable(double(rp)) : tr("Disabled"); });
    value->setObjectName(QStringLiteral("iftRepeatChip"));
    line->addWidget(value, 0, Qt::AlignVCenter);
    rows->addLayout(line);
    auto* card = new AppCard(inner, AppCard::Handlers{[this] { detach(_onRepeatPeriodTap(), "IFTTDetailsV::_onRepeatPeriodTap"); }, {}, {}});
    card->setObjectName(QStringLiteral("iftAdvanced"));
    return card;
}

// The tip is set first and then read back for the accessible name, so `make` runs once per pass
// and both carry the same words.
void IFTTDetailsV::tipped(QToolButton* button, std::function<QString()> make) {
    texts_.with(button, [make = std::move(make)](QToolButton* b) {
        b->setToolTip(make());
        b->setAccessibleName(b->toolTip());
    });
}

// Finds the cards by their numbered names, starting at 0, and stops at the first one missing. A
// group of two conditions A and B gives the single entry "A\nB"; the "AND" chips carry no
// "iftCondition" name and are left out.
QStringList IFTTDetailsV::groupTexts() const {
    QStringList texts;
    for (int i = 0;; ++i) {
        auto* card = content_->findChild<QWidget*>(QStringLiteral("iftGroup-%1").arg(i));
        if (!card) break;
        QStringList lines;
        for (QLabel* label : card->findChildren<QLabel*>(QStringLiteral("iftCondition"))) lines.append(label->text());
        texts.append(lines.join(QLatin1Char('\n')));
    }
    return texts;
}

// Walks the "iftThen-" names in the same way as groupTexts() walks the groups, and so needs them
// to be numbered without gaps.
QStringList IFTTDetailsV::actionTexts() const {
    QStringList texts;
    for (int i = 0;; ++i) {
        auto* card = content_->findChild<QWidget*>(QStringLiteral("iftThen-%1").arg(i));
        if (!card) break;
        if (auto* label = card->findChild<ElidedLabel*>(QStringLiteral("iftAction"))) texts.append(label->text());
    }
    return texts;
}

// A section yields its hint when empty, nothing with one entry and its note from two on. No groups
// and three actions, for example, give two texts: the If hint and the Then note.
QStringList IFTTDetailsV::sectionNotes() const {
    QStringList texts;
    for (QLabel* label : content_->findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String("iftNote") || label->objectName() == QLatin1String("iftHint")) texts.append(label->text());
    }
    return texts;
}

// One less than the number of groups, or 0 when there are none.
int IFTTDetailsV::orSeparatorCount() const { return int(content_->findChildren<QWidget*>(QStringLiteral("iftOr")).size()); }

std::optional<QString> IFTTDetailsV::repeatChipText() const {
    auto* label = content_->findChild<QLabel*>(QStringLiteral("iftRepeatChip"));
    if (!label) return std::nullopt;
    return label->text();
}

// Opens the name dialog and stores the answer in the page's copy of the rule. Nothing leaves the
// page until Save.
Task<> IFTTDetailsV::_onEditName() {
    const PageGuard self(this);
    EditName2Options options;
    options.initialName = rule_.n.value_or(QString());
    options.prefixIcon = QStringLiteral("label");
    const std::optional<qint64> budget = nameBudget();
    // The validator captures the budget by value instead of the page, so it does not depend on the
    // page while the dialog is open. The budget follows from the module and the rule's id, which
    // this dialog does not change.
    options.validator = [budget](const QString& text) { return LegacyEventNameTexts::legacyEventNameError(text, budget); };
    const std::optional<QString> name = co_await dEditName2(tr("Change If-Then name"), std::move(options));
    // The guard is tested before rule_ is touched, because the page may have been destroyed during
    // the wait. A cancelled dialog gives no name and leaves the old one.
    if (!self || !name) co_return;
    self->rule_.n = *name;
    self->redraw();
}

void IFTTDetailsV::_onIfTap(int index) {
    // The editor gets a copy of the group, so leaving it without handing anything back changes
    // nothing here. A position outside the list, such as -1, starts with an empty group.
    const QList<IfBase> group = index >= 0 && index < rule_.ifs.size() ? rule_.ifs[index] : QList<IfBase>();
    const PageGuard self(this);
    IftPageLink::openFor<QList<IfBase>>(IftRoutes::kIFT_ifV, module_, group, this, [self, index](QList<IfBase> edited) {
        if (self) self->_applyGroup(index, std::move(edited));
    });
}

// Files an edited group back by position. An empty group removes the existing one, or is ignored
// if it was new, so an edit does not leave a group without conditions. With two groups, index 1
// and an empty result leave one; index -1 and a filled result make three.
void IFTTDetailsV::_applyGroup(int index, QList<IfBase> group) {
    const bool existing = index >= 0 && index < rule_.ifs.size();
    if (group.isEmpty()) {
        if (existing) rule_.ifs.removeAt(index);
    } else if (existing) {
        rule_.ifs[index] = std::move(group);
    } else {
        rule_.ifs.append(std::move(group));
    }
    redraw();
}

Task<> IFTTDetailsV::_onIfRemoveTap(int index) {
    const PageGuard self(this);
    const bool yes = co_await confirmDelete(tr("Are you sure you want to delete this condition?"));
    // The position is tested after the answer, against the list as it is then, since the list
    // could have become shorter while the question was open.
    if (!self || !yes || index < 0 || index >= self->rule_.ifs.size()) co_return;
    self->rule_.ifs.removeAt(index);
    self->redraw();
}

// Adding takes two steps: the type page hands back a blank action of the chosen kind, and
// _onThenTap() opens the editor for it. rule_ is untouched until that second step returns an
// action, so leaving either step adds nothing.
void IFTTDetailsV::_onAddThen() {
    const PageGuard self(this);
    IftPageLink::openFor<ThenBase>(IftRoutes::kIFTT_thenSelectTypeV, module_, std::monostate(), this, [self](ThenBase blank) {
        if (self) self->_onThenTap(-1, std::move(blank));
    });
}

// Chooses the editor by the action's type. Switch, call, notification and both SMS kinds have
// pages of their own; the others go to _editThenByDialog(). Both ways end in _applyThen() with the
// same index.
void IFTTDetailsV::_onThenTap(int index, ThenBase action) {
    const PageGuard self(this);
    // Holds the guard and the position, not the action, so one callback serves each of the page
    // branches below.
    auto apply = [self, index](ThenBase edited) {
        if (self) self->_applyThen(index, std::move(edited));
    };
    // Taken before the branches, because each of them moves `action` away.
    const int type = action.getType().code;
    if (type == ThenType::SWITCH.code || type == ThenType::CALL.code) {
        IftPageLink::openFor<ThenBase>(type == ThenType::CALL.code ? IftRoutes::kIFTT_thenCallV : IftRoutes::kIFTT_thenSwitchV, module_,
                                       std::move(action), this, apply);
    } else if (type == ThenType::NOTIFY.code) {
        // The flag beside the action tells the page whether the module's firmware is at least
        // 4.13+110.
        IftPageLink::openFor<ThenBase>(IftRoutes::kIFTT_thenNotifyV, module_, IftActionEdit{std::move(action), module_.firmwareAtLeast(QStringLiteral("4.13+110"))},
                                       this, apply);
    } else if (type == ThenType::SMS.code || type == ThenType::CLOUD_SMS.code) {
        // For a cloud SMS the flag is true whatever the module supports; for a plain SMS it
        // depends on supportsIfttAutoMessage().
        const bool offered = type == ThenType::CLOUD_SMS.code || module_.supportsIfttAutoMessage();
        IftPageLink::openFor<ThenBase>(IftRoutes::kIFTT_thenSmsV, module_, IftActionEdit{std::move(action), offered}, this, apply);
    } else {
        detach(_editThenByDialog(index, std::move(action)), "IFTTDetailsV::_editThenByDialog");
    }
}

// Edits the kinds that need just a dialog or picker. `action` is a parameter by value and lives in
// the coroutine's frame, so the pointers that as<>() returns stay valid across the waits. The
// branches fill `result` and use local data after their wait, which is why one guard test at the
// end is enough. A cancelled dialog leaves `result` empty and the rule unchanged.
Task<> IFTTDetailsV::_editThenByDialog(int index, ThenBase action) {
    const PageGuard self(this);
    // A copy, so that the waits below do not depend on the page's module_ still existing.
    const ModuleVM module = module_;
    std::optional<ThenBase> result;
    const int type = action.getType().code;
    if (const auto* security = action.as<ThenSecurityState>()) {
        QList<PickerOption<int>> options;
        for (int code : securityStateCodes()) {
            const SSState state = *SSState::fromValue(code);
            PickerOption<int> option{code, state.localizedLabel(), std::nullopt,
                                     code == SSState::off ? QStringLiteral("lock_open") : QStringLiteral("shield"), {}, std::nullopt};
            // Marks the state the action holds now with a subtitle and a colour, so the user sees
            // what a new pick would replace.
            if (security->s == code) {
                option.subtitle = tr("Selected");
                option.colour = AppTheme::current()[ColorRole::tertiary];
            }
            options.append(option);
        }
        const std::optional<int> code = co_await dPicker(std::move(options), tr("Command to security system"));
        if (code) result = ThenBase(ThenSecurityState{*code});
    } else if (type == ThenType::SCHED.code) {
        QList<PickerOption<qint64>> options;
        for (const ScheduleM& schedule : module.scheds.value_or(QList<ScheduleM>())) {
            // The action refers to a schedule by its id, so one without an id cannot be chosen. A
            // module whose schedule list is missing is handled like one with an empty list and
            // leads to the "Nothing available." message.
            if (!schedule.id) continue;
            const QString label = schedule.name && !schedule.name->isEmpty() ? *schedule.name : tr("Schedule %1").arg(localOneBased(*schedule.id));
            options.append({*schedule.id, label, std::nullopt, QStringLiteral("schedule"), {}, AppTheme::current()[ColorRole::tertiary]});
        }
        const std::optional<qint64> id = co_await pickFromList(std::move(options), tr("Select Schedule"));
        if (id) result = ThenBase(ThenSched{*id});
    } else if (type == ThenType::SCENE.code) {
        QList<PickerOption<qint64>> options;
        for (const SceneM& scene : module.scenes.value_or(QList<SceneM>())) {
            // Scenes follow the same rule as schedules: no id, no row, and a numbered label when
            // the name is missing or empty.
            if (!scene.i) continue;
            const QString label = scene.n && !scene.n->isEmpty() ? *scene.n : tr("Scenario %1").arg(localOneBased(*scene.i));
            options.append({*scene.i, label, std::nullopt, QStringLiteral("auto_awesome_motion"), {}, AppTheme::current()[ColorRole::tertiary]});
        }
        const std::optional<qint64> id = co_await pickFromList(std::move(options), tr("Select Scenario"));
        if (id) result = ThenBase(ThenScene{*id});
    } else if (const auto* ir = action.as<ThenIRSend>()) {
        // The repeat count is passed to the picker only if the module supports it; otherwise the
        // picker receives nullopt instead of a number.
        const std::optional<int> repeats = module.supportsIrSendRepeats() ? std::optional<int>(int(ir->repeats)) : std::nullopt;
        const std::optional<PickedIrCode> picked = co_await pickIrCode(module, repeats, ir->codeId);
        if (picked) result = ThenBase(ThenIRSend(picked->code.id, picked->code.displayName(), picked->repeats));
    } else if (const auto* rf = action.as<ThenRFSend>()) {
        const std::optional<RFCodeM> picked = co_await pickRfCode(module, rf->rid);
        if (picked) result = ThenBase(ThenRFSend{picked->rid, rfCodeLabel(*picked)});
    } else if (const auto* delay = action.as<ThenDelay>()) {
        const std::optional<std::chrono::seconds> picked = co_await dEditDuration(std::chrono::seconds(delay->del), tr("Delay"));
        // A delay of zero is dropped and the action keeps its old value. This differs from the
        // repeat period, where zero is a valid answer that switches it off.
        if (picked && picked->count() > 0) result = ThenBase(ThenDelay{picked->count()});
    }
    // An HTTP action and any other kind open nothing.
    if (!self || !result) co_return;
    self->_applyThen(index, std::move(*result));
}

// Replaces the action at a valid position and appends it otherwise, so -1 from _onAddThen() puts a
// new action at the end.
void IFTTDetailsV::_applyThen(int index, ThenBase action) {
    if (index >= 0 && index < rule_.thens.size()) rule_.thens[index] = std::move(action);
    else rule_.thens.append(std::move(action));
    redraw();
}

Task<> IFTTDetailsV::_onThenRemoveTap(int index) {
    const PageGuard self(this);
    const bool yes = co_await confirmDelete(tr("Are you sure you want to delete this action?"));
    // As with groups, the page, the answer and the position are all tested again after the wait,
    // before the list is changed.
    if (!self || !yes || index < 0 || index >= self->rule_.thens.size()) co_return;
    self->rule_.thens.removeAt(index);
    self->redraw();
}

void IFTTDetailsV::_onThenReorder(int oldIndex, int newIndex) {
    if (oldIndex < 0 || oldIndex >= rule_.thens.size()) return;
    // `to` is a position in the list after the moved action has been taken out, and the last one
    // allowed is therefore the old size minus 1, which means "at the end". With actions A, B, C,
    // moving position 0 to `to` = 2 leaves B, C and then gives B, C, A.
    const int to = std::clamp(ReorderableColumn::placeAfterMove(oldIndex, newIndex), 0, int(rule_.thens.size()) - 1);
    ThenBase moved = rule_.thens.takeAt(oldIndex);
    rule_.thens.insert(to, std::move(moved));
    redraw();
}

// Starts the dialog at the current period, or at 0 when there is none. A pick below one second
// clears the field instead of storing 0, so "off" is kept as a missing value; a pick of five
// minutes stores 300.
Task<> IFTTDetailsV::_onRepeatPeriodTap() {
    const PageGuard self(this);
    const std::optional<std::chrono::seconds> picked =
        co_await dEditDuration(std::chrono::seconds(self->rule_.rp.value_or(0)), tr("Repeat actions while If stays true"));
    if (!self || !picked) co_return;
    if (picked->count() < 1) self->rule_.rp.reset();
    else self->rule_.rp = picked->count();
    self->redraw();
}

// Runs the save checks in order and reports the first problem found. With a problem the page stays
// open for correction; without one the rule goes back to the opener, which does the saving.
Task<> IFTTDetailsV::_onDone() {
    if (saving_) co_return;
    const PageGuard self(this);
    std::optional<QString> problem;
    if (!rule_.n || rule_.n->isEmpty()) problem = tr("If-Then name cannot be empty");
    if (!problem) problem = LegacyEventNameTexts::legacyEventNameError(rule_.n, nameBudget());
    // The period is removed for firmware older than 4.34+118 before the storage check below, so
    // that check measures the rule as it will be handed back.
    if (!problem && !module_.firmwareAtLeast(QStringLiteral("4.34+118"))) rule_.rp.reset();
    if (!problem && module_.limitsIfttStorage() && legacyRuleSaveOverflows(module_, rule_))
        problem = tr("This device's firmware has no room for this automation. Shorten names or messages, or delete an automation. A firmware "
                     "update removes this limit.");
    if (problem) {
        // The flag and the disabled button hold off a second Save while the message is open. Both
        // are put back only after the guard test, because the page may have been closed behind the
        // message.
        saving_ = true;
        save_->setEnabled(false);
        co_await Utils::info(*problem);
        if (!self) co_return;
        self->saving_ = false;
        self->save_->setEnabled(true);
        co_return;
    }
    // The hand-over comes before the close, while the page and its rule_ are still there to read
    // from.
    IftPageLink::handBack(self->linkKey_, self->rule_);
    Navigator::closePage(self.get());
}

// The bar title and the Save text belong to the frame and are set by hand; texts_ rewrites the
// labels on the cards. Nothing is rebuilt, so the cards keep their widgets. The event still goes
// to QWidget for its own handling.
void IFTTDetailsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("If-Then Details"));
        save_->setText(IftPageFrame::tr("Save"));
        texts_.apply();
    }
    QWidget::changeEvent(event);
}
