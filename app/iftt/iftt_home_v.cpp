/*
 * Lists the If-Then rules of one module as cards and passes changes to Handlers. module_ holds the
 * stored rules, and enabledOverride_ lays the value of a switch still on its way over them;
 * shownRules() joins the two for the cards. News ends in follow(), which refills the cards in
 * place while rowsKey() still matches the drawn key and otherwise rebuilds the column. Card
 * handlers keep a position and look the rule up when they run. A missing rule list means "not
 * read" and blocks adding, unlike an empty one.
 */
#include "iftt/iftt_home_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "platform/json.h"
#include "iftt/ift_page_frame.h"
#include "utils/bidi_isolate.h"
#include "wids/page_frame.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "iftt/ift_texts.h"
#include "services/commands_in_flight.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/menu_indicator.h"
#include "utils/utils.h"
#include "views/module_list_read.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/list_state.h"
#include "wids/plain_label.h"
#include "wids/rounded_box.h"
#include "wids/shown_texts.h"
#include "wids/value_text.h"
#include "wids/w_toggle.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_iftt_home_v {

// Counts conditions over all groups, because a card shows the first one and sums up the rest.
// Groups of two and one give 3, shown as "+2 more".
int conditionCount(const IFTTM& rule) {
    int count = 0;
    for (const QList<IfBase>& group : rule.ifs) count += int(group.size());
    return count;
}

// One row of a card's summary: the tag in capitals, the text, and "+N more" when the rule has more;
// the texts are filled in by the card.
QWidget* summaryLine(const QString& icon, bool withMore, const QString& name, QLabel** tag, ElidedLabel** text, QLabel** count, QLabel** word) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[ColorRole::primary], 16));
    line->addWidget(glyph);
    *tag = plainLabel(QString(), TextStyles::labelSmall, QFont::Bold, ColorRole::primary, false);
    (*tag)->setMinimumWidth(36);
    line->addWidget(*tag);
    *text = new ElidedLabel(QString(), TextStyles::bodyMedium);
    line->addWidget(*text, 1);
    // Without the badge `count` and `word` are not written at all, so the caller has to pass
    // pointers that already hold null. fillCard() reads null as "no badge in this row".
    if (withMore) {
        // "+N more": the count in Western digits and always left to right, the word beside it in the
        // reading direction.
        auto* badge = new QWidget;
        badge->setObjectName(QStringLiteral("ift-more"));
        auto* parts = new QHBoxLayout(badge);
        parts->setContentsMargins(0, 0, 0, 0);
        parts->setSpacing(3);
        auto* shown = new ValueText(QString());
        QFont font = shown->font();
        font.setPixelSize(TextStyles::labelSmall);
        font.setBold(true);
        shown->setFont(font);
        setPlainLabelColour(shown, ColorRole::onSurfaceVariant);
        *count = shown;
        parts->addWidget(shown);
        *word = plainLabel(QString(), TextStyles::labelSmall, QFont::Bold, ColorRole::onSurfaceVariant, false);
        parts->addWidget(*word);
        line->addWidget(badge);
    }
    return row;
}

// The list reports nothing of its own: the handler shows the outcome.
Task<> saveRule(ModuleVM module, IFTTM rule) { (void)co_await Handlers::ift_upsert(std::move(module), std::move(rule)); }

}  // namespace detail_iftt_home_v

using namespace detail_iftt_home_v;

// Sets up the frame, then the sources of news, and draws last. read_ has to exist before anything
// is drawn, because currentBodyState() asks it whether a read is running when the rules are
// missing.
IFTTHomeV::IFTTHomeV(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)) {
    // Space below the last card, so that "New" does not hide it.
    const IftPageFrame frame = IftPageFrame::build(this, tr("If-Then Rules"), {}, {12, 12, 12, 88}, 12);
    scaffold_ = frame.scaffold;
    column_ = frame.column;
    content_ = column_->parentWidget();
    new_ = new AppButton(tr("New"), [this] { _onAdd(); }, AppButtonVariant::primary, QStringLiteral("add"));
    new_->setObjectName(QStringLiteral("iftNew"));
    scaffold_->setFloatingActionButton(new_);

    lookUpModule();
    // The kind of page named in the signal is ignored: any refresh looks the module up again, and
    // follow() decides how much has to be drawn.
    refresh_ = RefreshNotifier::listen(
        [this](PageToRefresh) {
            lookUpModule();
            follow();
        },
        this);
    // The first callback brings module_ up to date and reports whether its rule list is there now;
    // the second shows the new state.
    read_ = new ModuleListRead(
        this, ModuleListKind::rules,
        [this] {
            lookUpModule();
            return module_.iftts.has_value();
        },
        [this] { follow(); });
    // A switch on its way, or its end, shows on the card (its switch is held until the reply).
    connect(&CommandsInFlight::I(), &CommandsInFlight::changed, this, [this] {
        // A command affects only the switches on the cards. In the other states updateInPlace()
        // would rebuild the state box for nothing.
        if (bodyState_ == BodyState::list) updateInPlace();
    });
    // With the rules missing, this constructor draws nothing itself: it starts the read, and
    // drawing is left to the follow() callback.
    if (!module_.iftts) _loadRules();
    else redraw();
}

// Ends the subscription whose callback captures this page.
IFTTHomeV::~IFTTHomeV() { refresh_.cancel(); }

void IFTTHomeV::lookUpModule() {
    followHomeModule(module_);
}

// Returns a copy of the stored rules with pending switch values put in, so module_ keeps what is
// stored. If rule 3 is stored as on and its switch-off is on its way, it is shown as off. A rule
// without an id cannot have an override. Order and length match module_.iftts, which the card
// positions depend on.
QList<IFTTM> IFTTHomeV::shownRules() const {
    QList<IFTTM> rules = module_.iftts.value_or(QList<IFTTM>());
    for (IFTTM& rule : rules)
        if (rule.i && enabledOverride_.contains(*rule.i)) rule.e = enabledOverride_.value(*rule.i);
    return rules;
}

// Returns the lowest free id, so gaps are filled first: with 1, 2 and 4 in use the result is 3.
// When 1 to 100 are all taken it returns 100 although that id is in use, so the caller must check
// the result against its limit before using it, as _onAdd() does.
qint64 IFTTHomeV::_firstAvailableId() const {
    QSet<qint64> used;
    for (const IFTTM& rule : module_.iftts.value_or(QList<IFTTM>()))
        if (rule.i) used.insert(*rule.i);
    // Rules stored on the module that the app cannot read still hold their ids.
    for (qint64 id : module_.unreadable_iftt_ids) used.insert(id);
    for (qint64 id = 1; id <= 100; ++id)
        if (!used.contains(id)) return id;
    return 100;
}

// Skips groups without conditions, so the text is the first condition that exists. "No conditions"
// means that there is none in any group.
QString IFTTHomeV::_firstIfText(const IFTTM& rule, const ModuleVM& module) {
    for (const QList<IfBase>& group : rule.ifs)
        if (!group.isEmpty()) return IftTexts::condition(group.first(), module);
    return tr("No conditions");
}

QString IFTTHomeV::_firstThenText(const IFTTM& rule, const ModuleVM& module) {
    if (rule.thens.isEmpty()) return tr("No actions");
    return IftTexts::action(rule.thens.first(), module);
}

// Tells a missing list from an empty one. Missing is "loading" while a read runs and "unread" when
// none does, which offers Retry; an empty list was read and offers to create the first rule.
IFTTHomeV::BodyState IFTTHomeV::currentBodyState() const {
    if (!module_.iftts) return read_->reading() ? BodyState::loading : BodyState::unread;
    return module_.iftts->isEmpty() ? BodyState::empty : BodyState::list;
}

// Looks in a freshly built list, so a handler acts on the rule that is at the card's place now. If
// the list has become shorter since the card was drawn, the result is empty and the handler does
// nothing.
std::optional<IFTTM> IFTTHomeV::shownRuleAt(qsizetype index) const {
    const QList<IFTTM> rules = shownRules();
    if (index < 0 || index >= rules.size()) return std::nullopt;
    return rules.at(index);
}

// Describes which widgets are needed, not what they say: the state, the rule ids in order, and
// whether each summary row has a "more" badge. Rule 3 with two conditions and one action adds
// [3,true,false]. A third condition leaves the key as it is, since just the number in the badge
// changes; dropping to one condition changes it, because the badge has to go.
QString IFTTHomeV::rowsKey() const {
    Json key = Json::array();
    key.push_back(int(currentBodyState()));
    if (currentBodyState() == BodyState::list)
        for (const IFTTM& rule : shownRules())
            key.push_back(Json::array({rule.i ? Json(*rule.i) : Json(), conditionCount(rule) > 1, rule.thens.size() > 1}));
    return QString::fromUtf8(printJson(key));
}

// Works on module_ as it stands, so a caller that expects new values runs lookUpModule() first.
void IFTTHomeV::follow() {
    // A push, a list change or another module's packet mostly brings values: the cards keep their
    // widgets (a focused switch, a held button) unless the set of cards or rows changed.
    if (rowsKey() == drawnKey_) return updateInPlace();
    redraw();
}

void IFTTHomeV::updateInPlace() {
    if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("If-Then Rules"));
    new_->setText(tr("New"));
    new_->setEnabled(module_.iftts && module_.iftts->size() < kMaxRules);
    // The state texts are few and hold no value: drawn again in the new language.
    if (bodyState_ != BodyState::list) {
        // redraw() does not call back into this method, so there is no loop.
        redraw();
        return;
    }
    // The card at place i shows the rule at place i. follow() makes sure of this by comparing the
    // keys before it comes here; the test covers a list that is shorter than the cards.
    for (qsizetype i = 0; i < cards_.size(); ++i)
        if (const std::optional<IFTTM> rule = shownRuleAt(i)) fillCard(cards_[i], *rule);
}

// Rebuilds the column and records the key it was drawn for. cards_, retry_ and createFirst_ point
// to widgets of the old column, so they are reset with it; the two buttons exist in one state
// each.
void IFTTHomeV::redraw() {
    clearLayout(column_);
    cards_.clear();
    drawnKey_ = rowsKey();
    retry_ = nullptr;
    createFirst_ = nullptr;
    const bool read = module_.iftts.has_value();
    bodyState_ = currentBodyState();

    if (bodyState_ == BodyState::list) {
        // Goes by the stored list, which has the same length as shownRules(), so each index given
        // to buildCard() finds a rule.
        for (qsizetype i = 0; i < module_.iftts->size(); ++i) column_->addWidget(buildCard(i));
        column_->addStretch(1);
    } else {
        column_->addWidget(buildState(), 1);
    }
    // "New" stays disabled until the rules have been read and once their number reaches kMaxRules.
    new_->setEnabled(read && module_.iftts->size() < kMaxRules);
}

// Builds the box for the three states without cards: a spinner while loading, an explanation with
// Retry when unread, and an invitation to create a rule when the list is empty. It goes by
// bodyState_, which redraw() sets before calling it.
QWidget* IFTTHomeV::buildState() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("iftState"));
    ListStateColumn state(box);
    if (bodyState_ == BodyState::loading) {
        QWidget* spinner = Utils::circularProgress(box);
        spinner->setObjectName(QStringLiteral("iftStateSpinner"));
        state.centred(spinner);
        state.line(tr("Loading…"), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, QStringLiteral("iftStateText"));
    } else if (bodyState_ == BodyState::unread) {
        state.badge(QStringLiteral("sync_problem"), ColorRole::error, 38);
        state.line(tr("Couldn't read the automations saved on this device. A new one could replace one of them, so adding waits "
                      "until they are read."),
                   TextStyles::bodyMedium, QFont::Normal, ColorRole::error, QStringLiteral("iftStateText"));
        auto* retry = new AppButton(tr("Retry"), [this] { _loadRules(); }, AppButtonVariant::secondary,
                                    QStringLiteral("refresh"), false, box);
        retry->setObjectName(QStringLiteral("iftRetry"));
        retry_ = retry;
        state.centred(retry);
    } else {
        state.badge(QStringLiteral("bolt"), ColorRole::primary, 38);
        state.line(tr("No automations yet"), TextStyles::titleLarge, QFont::Bold, std::nullopt, QStringLiteral("iftStateText"));
        state.line(tr("Create rules that run when something happens, for example turn on a light when motion is detected."),
                   TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        auto* create = new AppButton(tr("Create your first automation"), [this] { _onAdd(); }, AppButtonVariant::primary,
                                     QStringLiteral("add"), false, box);
        create->setObjectName(QStringLiteral("iftCreateFirst"));
        createFirst_ = create;
        state.centred(create);
    }
    state.finish();
    return box;
}

QWidget* IFTTHomeV::buildCard(qsizetype index) {
    // Reads the optional without a test, so `index` must be a place in the current list.
    const IFTTM rule = *shownRuleAt(index);
    const ColorScheme& scheme = AppTheme::current();
    Card card;
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);

    card.header = new QHBoxLayout;
    card.header->setSpacing(10);
    card.name = new ElidedLabel(QString(), TextStyles::titleMedium, QFont::Bold);
    card.name->setObjectName(QStringLiteral("ift-name"));
    card.header->addWidget(card.name, 1);
    // The switch is connected to clicked(), which Qt sends for a user's action but not for
    // setChecked(). fillCard() can therefore set the shown value without sending a command to the
    // module.
    auto* toggle = new WSwitch;
    toggle->setObjectName(QStringLiteral("ift-switch"));
    card.toggle = toggle;
    // Every action reads the rule shown at the card's place when it runs.
    connect(toggle, &QAbstractButton::clicked, this, [this, index](bool on) {
        if (const std::optional<IFTTM> now = shownRuleAt(index)) detach(_onToggle(*now, on), "IFTTHomeV::_onToggle");
    });
    card.header->addWidget(toggle);
    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("ift-menu-button"));
    more->setAutoRaise(true);
    more->setIcon(AppIcons::icon(QStringLiteral("more_vert"), scheme[ColorRole::onSurfaceVariant]));
    more->setPopupMode(QToolButton::InstantPopup);
    hideMenuIndicator(more);
    card.more = more;
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("ift-menu"));
    card.run = menu->addAction(AppIcons::icon(QStringLiteral("play_arrow"), scheme[ColorRole::onSurface]), QString());
    card.run->setObjectName(QStringLiteral("ift-run"));
    connect(card.run, &QAction::triggered, this, [this, index] {
        if (const std::optional<IFTTM> now = shownRuleAt(index)) detach(_onRunOnce(*now), "IFTTHomeV::_onRunOnce");
    });
    card.edit = menu->addAction(AppIcons::icon(QStringLiteral("edit"), scheme[ColorRole::onSurface]), QString());
    card.edit->setObjectName(QStringLiteral("ift-edit"));
    connect(card.edit, &QAction::triggered, this, [this, index] {
        if (const std::optional<IFTTM> now = shownRuleAt(index)) _onEdit(*now);
    });
    menu->addSeparator();
    card.remove = menu->addAction(AppIcons::icon(QStringLiteral("delete"), scheme[ColorRole::error]), QString());
    card.remove->setObjectName(QStringLiteral("ift-delete"));
    connect(card.remove, &QAction::triggered, this, [this, index] {
        if (const std::optional<IFTTM> now = shownRuleAt(index)) detach(_onDelete(*now), "IFTTHomeV::_onDelete");
    });
    more->setMenu(menu);
    card.header->addWidget(more);
    rows->addLayout(card.header);

    auto* summary = new RoundedBox(10, RoundedBox::role(ColorRole::surfaceContainerHigh));
    summary->setObjectName(QStringLiteral("ift-summary"));
    auto* lines = new QVBoxLayout(summary);
    lines->setContentsMargins(10, 8, 10, 8);
    lines->setSpacing(6);
    QLabel *tag = nullptr, *count = nullptr, *word = nullptr;
    ElidedLabel* text = nullptr;
    lines->addWidget(summaryLine(QStringLiteral("bolt"), conditionCount(rule) > 1, QStringLiteral("ift-if"), &tag, &text, &count, &word));
    card.ifRow = {tag, text, count, word};
    // Cleared between the two rows, because summaryLine() leaves them alone when there is no
    // badge. Otherwise a Then row without one would keep the If row's labels and overwrite their
    // text.
    count = word = nullptr;
    lines->addWidget(summaryLine(QStringLiteral("play_arrow"), rule.thens.size() > 1, QStringLiteral("ift-then"), &tag, &text, &count, &word));
    card.thenRow = {tag, text, count, word};
    rows->addWidget(summary);

    card.card = new AppCard(inner, AppCard::Handlers{[this, index] {
        if (const std::optional<IFTTM> now = shownRuleAt(index)) _onEdit(*now);
    }, {}, {}});
    // The id in the name is what card() searches for. A rule without an id gets "null" and cannot
    // be found that way.
    card.card->setObjectName(QStringLiteral("ift-card-") + (rule.i ? QString::number(*rule.i) : QStringLiteral("null")));
    // Filling needs card.header and card.card to be set, or the badge and the border would be
    // skipped. The copy goes into cards_ after that, so it already holds the badge and the drawn
    // switch state for the next update.
    fillCard(card, rule);
    cards_.append(card);
    return card.card;
}

// Writes one rule's values into existing widgets; used for a new card and for updates in place.
// Texts are set on each call, so this also serves a change of language.
void IFTTHomeV::fillCard(Card& card, const IFTTM& rule) {
    const ColorScheme& scheme = AppTheme::current();
    // A missing value and 0 both mean off; any other number means on.
    const bool enabled = rule.e && *rule.e != 0;
    // A rule without an id cannot be matched with a command and counts as idle.
    const bool inFlight = rule.i && CommandsInFlight::busy({module_.mid, CommandsInFlight::Kind::ruleSwitch, *rule.i});
    // Badge, border and veil are replaced only when the switch state differs from the drawn one,
    // so an ordinary update does not create new widgets.
    if (card.drawnEnabled != enabled && card.header && card.card) {
        // The badge and the card's border and veil follow the switch.
        QLabel* badge = tintedBadge(QStringLiteral("bolt"), enabled ? ColorRole::primary : ColorRole::outline, 40, 20, card.card);
        if (card.badge) {
            // replaceWidget() returns the old layout item, which then belongs to the caller and is
            // deleted here. The old badge itself is not deleted by that and needs its own
            // deleteLater().
            delete card.header->replaceWidget(card.badge, badge);
            card.badge->deleteLater();
        } else {
            card.header->insertWidget(0, badge);
        }
        card.badge = badge;
        if (enabled) {
            card.card->setBorder(QPen(withOpacity(scheme[ColorRole::primary], 0.6), 1.5));
            // Passing null removes the veil; Qt deletes the effect that was installed, so nothing
            // else has to free it.
            card.card->setGraphicsEffect(nullptr);
        } else {
            card.card->setBorder(QPen(scheme[ColorRole::outlineVariant], 1));
            auto* fade = new QGraphicsOpacityEffect(card.card);
            fade->setOpacity(0.55);
            card.card->setGraphicsEffect(fade);
        }
        card.drawnEnabled = enabled;
    }
    // A name made up of spaces alone is shown as unnamed, like a missing one.
    const QString trimmed = rule.n ? rule.n->trimmed() : QString();
    if (card.name) card.name->setText(trimmed.isEmpty() ? tr("Unnamed Automation") : trimmed);
    if (card.toggle) {
        card.toggle->setChecked(enabled);
        // Held while the command is on its way, so that a second click cannot send another.
        card.toggle->setEnabled(!inFlight);
        card.toggle->setAccessibleName(tr("Enabled"));
    }
    if (card.more) card.more->setAccessibleName(tr("More"));
    if (card.run) card.run->setText(tr("Run once"));
    if (card.edit) card.edit->setText(tr("Edit"));
    if (card.remove) card.remove->setText(tr("Delete"));
    // Fills one summary row and passes over the labels it does not have. For a rule without
    // conditions `more` is -1, but such a row has no badge, so the number is not shown.
    const auto fillRow = [](SummaryRow& row, const QString& tag, const QString& text, int more) {
        if (row.tag) row.tag->setText(tag.toUpper());
        if (row.text) row.text->setText(text);
        // Right to left, "+N" is isolated so its sign stays before the number.
        if (row.count) row.count->setText(ltrIsolateInRtl(QStringLiteral("+") + localNumber(more)));
        // The translated text starts with a space, which is trimmed because the badge's layout
        // already sets the gap.
        if (row.word) row.word->setText(IFTTHomeV::tr(" more").trimmed());
    };
    fillRow(card.ifRow, tr("If"), _firstIfText(rule, module_), conditionCount(rule) - 1);
    fillRow(card.thenRow, tr("Then"), _firstThenText(rule, module_), int(rule.thens.size()) - 1);
}

QWidget* IFTTHomeV::card(qint64 id) const { return content_->findChild<QWidget*>(QStringLiteral("ift-card-") + QString::number(id)); }

QStringList IFTTHomeV::cardTexts(qint64 id) const { return shownTexts(card(id)); }

// Returns null when no card carries this id, as cardMenu() does.
WSwitch* IFTTHomeV::cardSwitch(qint64 id) const {
    QWidget* found = card(id);
    return found ? found->findChild<WSwitch*>(QStringLiteral("ift-switch")) : nullptr;
}

QMenu* IFTTHomeV::cardMenu(qint64 id) const {
    QWidget* found = card(id);
    return found ? found->findChild<QMenu*>(QStringLiteral("ift-menu")) : nullptr;
}

void IFTTHomeV::_loadRules() { read_->start(module_); }

// Prepares a new rule, switched on and with a free id, and opens the editor. It is not put into
// the list here; it is saved only if the editor hands it back.
void IFTTHomeV::_onAdd() {
    if (!module_.iftts) return;  // unread: a new id could overwrite a rule the app has not seen
    const qint64 id = _firstAvailableId();
    // Checks the id, not the number of readable rules. Ids held by unreadable rules count too, so
    // this can refuse even while "New" is enabled.
    if (id > kMaxRules) {
        Utils::toast(tr("Maximum 12 automations can be created"), true);
        return;
    }
    IFTTM rule;
    rule.i = id;
    rule.e = 1;
    openEditor(rule);
}

void IFTTHomeV::_onEdit(const IFTTM& rule) { openEditor(rule); }

// Serves both adding and editing. The callback saves with module_ as it is when the rule comes
// back; if this page has gone by then, the edit is dropped.
void IFTTHomeV::openEditor(const IFTTM& rule) {
    const PageGuard self(this);
    IftPageLink::openFor<IFTTM>(IftRoutes::kIFTTDetailsV, module_, rule, this, [self](IFTTM edited) {
        if (!self) return;
        detach(saveRule(self->module_, std::move(edited)), "IFTTHomeV::save");
    });
}

Task<> IFTTHomeV::_onToggle(IFTTM rule, bool enabled) {
    if (!rule.i) co_return;
    const PageGuard self(this);
    const qint64 id = *rule.i;
    // A switch of this rule already on its way (sent from this card before it was built again, or from
    // another page) takes no second one: the card shows the value it is sending.
    if (CommandsInFlight::busy({module_.mid, CommandsInFlight::Kind::ruleSwitch, id})) {
        // The click has already flipped the switch on screen; this sets it back to the value being
        // sent.
        follow();
        co_return;
    }
    // Set before the command starts, so that updates during the wait show the new value and not
    // the stored one.
    enabledOverride_.insert(id, enabled ? 1 : 0);
    // The module view stays as stored: a refused save leaves nothing to put back.
    (void)co_await Handlers::ift_setEnabled(self->module_, std::move(rule), enabled);
    if (!self) co_return;
    // Removed whatever the outcome. The lookup that follows then shows what is stored: the new
    // value after an accepted switch, the old one after a refusal.
    self->enabledOverride_.remove(id);
    // The handler has rebuilt the module list before its refresh signal arrives: show the stored value
    // now, so an accepted switch does not flick back until then.
    self->lookUpModule();
    self->follow();
}

Task<> IFTTHomeV::_onRunOnce(IFTTM rule) {
    if (!rule.i) co_return;
    const PageGuard self(this);
    const std::optional<bool> yes = co_await dConfirmation(tr("Run this automation now?"));
    // Both "no" and a dialog closed without an answer stop here, and the guard covers a page
    // closed during the question.
    if (!self || yes != true) co_return;
    co_await Handlers::ift_run(self->module_, *rule.i);
}

// The list is not changed here. The card goes when a later refresh brings a list without the rule,
// so a delete that fails leaves it in place.
Task<> IFTTHomeV::_onDelete(IFTTM rule) {
    if (!rule.i) co_return;
    const PageGuard self(this);
    const std::optional<bool> yes = co_await dConfirmation(tr("Are you sure you want to delete this If-Then?"));
    if (!self || yes != true) co_return;
    co_await Handlers::ift_del(self->module_, *rule.i);
}

void IFTTHomeV::changeEvent(QEvent* event) {
    // The texts are set in code: a new language shows them again in place.
    if (event->type() == QEvent::LanguageChange) updateInPlace();
    QWidget::changeEvent(event);
}
