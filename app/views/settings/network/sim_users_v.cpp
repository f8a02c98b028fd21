/*
 * Lists the phone numbers a module keeps as SIM users and lets one be added, edited or deleted at
 * a time. _load fills two views of one configuration: config_, the parsed model that is drawn, and
 * held_, the raw JSON the module gave; they must describe the same list, because saving pairs
 * their users by position. Each handler checks the local connection, asks in a dialog, builds the
 * complete new list and passes it to _saveUsers, which merges the change into held_, posts it and
 * redraws once the module accepts. A PageGuard is tested after waits, since the page can be closed
 * meanwhile.
 */
#include "views/settings/network/sim_users_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "services/communication_service.h"
#include "services/config_edit.h"
#include "services/jrpc.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/module_page_parts.h"
#include "views/settings/network/network_form_parts.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace detail_sim_users_v {

// Refuses an edit that would make the name longer than the module stores (15 bytes of UTF-8): the
// field keeps its text.
class NameBytes : public QValidator {
public:
    using QValidator::QValidator;
    // The limit counts UTF-8 bytes, not characters: seven Persian letters of two bytes make 14 and
    // pass, an eighth makes 16 and is refused. The result is never Intermediate, so an empty name
    // is acceptable and does not hold back Enter.
    State validate(QString& input, int&) const override {
        return input.toUtf8().size() > SimUserDialog::kNameMaxBytes ? Invalid : Acceptable;
    }
};

QString trimmedName(const SimUserM& user) { return user.name.value_or(QString()).trimmed(); }

// A user as the module takes it: the phone's digits, and the name trimmed when it is not blank; none
// without digits.
std::optional<Json> sentUser(const SimUserM& user) {
    const QString digits = SimUserM::_normalizeDigits(user.ph);
    if (digits.isEmpty()) return std::nullopt;
    Json map = Json::object({{"ph", digits.toStdString()}});
    if (const QString name = trimmedName(user); !name.isEmpty()) map["n"] = name.toStdString();
    return map;
}

// A user as it was read and shown.
Json shownUser(const SimUserM& user) {
    // Nothing is trimmed or normalised here: this is the baseline an edit is compared with, so it
    // has to show the fields just as they were read.
    Json map = Json::object();
    if (user.ph) map["ph"] = user.ph->toStdString();
    if (user.name) map["n"] = user.name->toStdString();
    return map;
}

// The users list the module holds ("susers" as it gave it) with only the change from `before` (the
// users read from it, in order) to `after` put in: a user left as it was, and an element this app does
// not read as a user, go back exactly as held; an edited user keeps its own fields; a deleted one is
// left out and a new one appended.
Json heldUsersWithChange(const Json& held, const QList<SimUserM>& before, const QList<SimUserM>& after) {
    // Example: held [A, "x", B], before [A, B], after [A, C]. A is found in `after` and goes back
    // as held; "x" is no object and is copied without advancing k; B has no match, the sizes are
    // equal and slot 1 is free, so it counts as edited into C. The result is [A, "x", C], with C
    // built over B's element.
    Json out = Json::array();
    QList<bool> used(after.size(), false);
    // Finds the first equal user that has not been claimed yet, so two identical entries are
    // matched one to one instead of both to the same slot.
    const auto unused = [&](const SimUserM& user) -> std::optional<qsizetype> {
        for (qsizetype j = 0; j < after.size(); ++j)
            if (!used[j] && after[j] == user) return j;
        return std::nullopt;
    };
    // k counts the objects alone, so `before` has to hold one user for each object of the list, in
    // the same order.
    qsizetype k = 0;
    for (const Json& element : held.is_array() ? held : Json::array()) {
        if (!element.is_object() || k >= before.size()) {
            out.push_back(element);  // not shown: no operation names it
            continue;
        }
        const SimUserM& was = before[k++];
        if (const std::optional<qsizetype> same = unused(was)) {
            used[*same] = true;
            out.push_back(element);
        } else if (before.size() == after.size() && !used[k - 1]) {  // edited where it stands
            // Equal sizes are what tell an edit from a deletion: with before [A, B, C] and after
            // [A, C], B finds no match, 3 differs from 2, and its element is left out.
            used[k - 1] = true;
            if (const std::optional<Json> edited = sentUser(after[k - 1])) out.push_back(heldWhereUnchanged(element, shownUser(was), *edited));
        }  // else deleted
    }
    // Whatever was not claimed above is new. With before [A] and after [A, D], A is matched and D
    // is appended, provided its phone has digits.
    for (qsizetype j = 0; j < after.size(); ++j)
        if (!used[j])
            if (const std::optional<Json> added = sentUser(after[j])) out.push_back(*added);
    return out;
}

// A phone number keeps its left-to-right order inside any text.
QString phoneText(const std::optional<QString>& phone) { return ltrIsolate(phone.value_or(QString())); }

QLabel* simFieldLabel(const QString& text) {
    QLabel* label = plainLabel(text, TextStyles::bodySmall, QFont::DemiBold, std::nullopt, false);
    alignToStart(label);
    return label;
}

}  // namespace detail_sim_users_v

using namespace detail_sim_users_v;

// With a user given this is the edit form, filled from that user; without one it starts blank. The
// dialog changes nothing itself: its result goes to whoever opened it.
SimUserDialog::SimUserDialog(const std::optional<SimUserM>& user, QWidget* parent) : DialogCard(20, false, parent) {
    setObjectName(QStringLiteral("simUserDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    QLabel* title = dialogTitleLabel(user ? tr("Edit") : tr("Add SIM user"), TextStyles::titleMedium + 1);
    title->setObjectName(QStringLiteral("simUserDialogTitle"));
    alignToStart(title);
    column->addWidget(title);
    column->addSpacing(4);
    column->addWidget(simFieldLabel(tr("Name")));
    name_ = new QLineEdit(user ? trimmedName(*user) : QString(), this);
    boundTextField(name_, TextBounds::name);
    name_->setObjectName(QStringLiteral("simUserName"));
    name_->setPlaceholderText(tr("Optional"));
    // Installed after the initial text was set, so the validator judges later edits and not the
    // name the field opens with.
    name_->setValidator(new NameBytes(name_));
    column->addWidget(name_);
    QLabel* limit = plainLabel(tr("Up to 15 letters (7 Persian letters)"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
    alignToStart(limit);
    column->addWidget(limit);
    column->addSpacing(4);
    column->addWidget(simFieldLabel(tr("Phone number")));
    phone_ = new QLineEdit(user ? user->ph.value_or(QString()) : QString(), this);
    boundTextField(phone_, TextBounds::phone);
    phone_->setObjectName(QStringLiteral("simUserPhone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(phone_);
    phoneError_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error, true);
    phoneError_->setObjectName(QStringLiteral("simUserPhoneError"));
    alignToStart(phoneError_);
    phoneError_->hide();
    column->addWidget(phoneError_);
    // The name's Enter moves on to the phone; the phone's confirms.
    connect(name_, &QLineEdit::returnPressed, this, [this] { phone_->setFocus(Qt::TabFocusReason); });
    connect(phone_, &QLineEdit::returnPressed, this, &SimUserDialog::confirm);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Cancel finishes with an empty value, which dSimUser tells apart from a confirmed user by its
    // type.
    cancel_ = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel_->setObjectName(QStringLiteral("dialogCancel"));
    confirm_ = new AppButton(tr("Confirm"), [this] { confirm(); }, AppButtonVariant::primary);
    confirm_->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
    setFocusProxy(name_);
}

void SimUserDialog::confirm() {
    const QString phone = phone_->text().trimmed();
    // The check is on digits, not on text: a phone field with only letters or spaces in it keeps
    // the dialog open and shows the error.
    if (SimUserM::_normalizeDigits(phone).isEmpty()) {
        phoneError_->setText(tr("Please enter your phone number"));
        phoneError_->show();
        return;
    }
    const QString name = name_->text().trimmed();
    // The phone is passed on as typed apart from outer spaces; _saveUsers works out the digits. A
    // blank name is left out of the map rather than sent as an empty text.
    Json user = Json::object({{"ph", phone.toStdString()}});
    if (!name.isEmpty()) user["n"] = name.toStdString();
    ModalFrame::finishFrom(this, QVariant(QString::fromUtf8(printJson(user))));
}

void SimUserDialog::showEvent(QShowEvent* event) {
    DialogCard::showEvent(event);
    // Queued so that the focus is set after the show event has been handled. With the field as
    // context, the call is dropped if the field is destroyed first.
    QMetaObject::invokeMethod(name_, [field = name_] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

Task<std::optional<SimUserM>> dSimUser(std::optional<SimUserM> user) {
    ModalFrame::Options frame;
    frame.maxWidth = 420;
    const std::optional<QVariant> result = co_await ModalFrame::open(new SimUserDialog(user), frame);
    // A confirmed dialog delivers its user as JSON in a QString; a closed or cancelled one has no
    // value or one of another type and ends as nullopt.
    if (!result || result->typeId() != QMetaType::QString) co_return std::nullopt;
    co_return SimUserM::fromMap(parseJson(result->toString().toUtf8()));
}

SimUsersV::SimUsersV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), scaffold_(new CScaffold(this)) {
    setObjectName(QStringLiteral("SimUsersV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("SIM users")));
    auto* content = new QWidget;
    // Phone numbers and names read as the other network forms do: left to right in every language.
    content->setLayoutDirection(Qt::LeftToRight);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 12, 0, 80);
    column_->setSpacing(10);
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scaffold_->setBody(scroll);
    draw();
    detach(_load(), "SIM users load");
}

QList<SimUserM> SimUsersV::users() const {
    // An empty list has two meanings here: the module keeps no users, or no configuration has been
    // read. _saveUsers tells them apart by config_.
    if (!config_ || !config_->susers) return {};
    return *config_->susers;
}

QList<QWidget*> SimUsersV::cards() const {
    QList<QWidget*> current;
    for (const QPointer<QWidget>& card : cards_)
        if (card) current.append(card);
    return current;
}

QString SimUsersV::_normalizeDigits(const std::optional<QString>& text) { return SimUserM::_normalizeDigits(text); }

Task<> SimUsersV::_load() {
    // The guard and the module copy are taken before the first wait. After a wait, members may be
    // reached only once the guard has been tested, as the page may be gone.
    const PageGuard self(this);
    const ModuleVM module = module_;
    loading_ = true;
    try {
        RestService rest(ModulePageParts::requireVerifiedIp(module.mid), module.mid, module.name);
        const Json held = co_await NetworkForms::readLconfigMap(std::move(rest), 5s);
        if (self) {
            // Parsed before held_ is assigned: if fromMap throws, both members keep their earlier
            // values and still match each other.
            self->config_ = LConfigM::fromMap(held);
            self->held_ = held;
        }
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("SIM users not read: ") + QString::fromUtf8(e.what()));
        if (self) AppNotice::error(tr("Error fetching data"));
    }
    if (!self) co_return;
    // Reached after success and failure alike, so the progress ring goes away in both cases.
    self->loading_ = false;
    self->draw();
}

// Rebuilds the column from loading_ and users(), so changing those members and calling this is all
// a caller has to do. The old cards are taken out first and forgotten in cards_.
void SimUsersV::draw() {
    clearLayout(column_);
    cards_.clear();
    if (loading_) {
        scaffold_->setFloatingActionButton(nullptr);
        // Cleared along with the scaffold's button, so that the next draw with loading finished
        // finds none and creates it again.
        add_ = nullptr;
        column_->addStretch(1);
        column_->addWidget(Utils::circularProgress(), 0, Qt::AlignHCenter);
        column_->addStretch(1);
        return;
    }
    const QString explanation = tr("Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card.");
    const QList<SimUserM> list = users();
    if (list.isEmpty()) {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("simUsersEmpty"));
        auto* rows = new QVBoxLayout(panel);
        rows->setSpacing(10);
        auto* icon = new QLabel;
        icon->setPixmap(AppIcons::pixmap(QStringLiteral("sim_card"), AppTheme::current()[ColorRole::primary], 56, 2.0));
        icon->setFixedSize(56, 56);
        icon->setScaledContents(true);
        rows->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* title = plainLabel(tr("No SIM users yet"), TextStyles::titleMedium, QFont::DemiBold);
        title->setAlignment(Qt::AlignCenter);
        rows->addWidget(title);
        QLabel* text = plainLabel(explanation, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        text->setAlignment(Qt::AlignCenter);
        rows->addWidget(text);
        // The stretches of 1 above and 2 below place the panel above the middle: of 300 spare
        // pixels, 100 go over it and 200 under it.
        column_->addStretch(1);
        column_->addWidget(panel);
        column_->addStretch(2);
    } else {
        QLabel* text = plainLabel(explanation, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        alignToStart(text);
        column_->addWidget(text);
        for (const SimUserM& user : list) {
            QWidget* card = userCard(user);
            cards_.append(card);
            column_->addWidget(card);
        }
        column_->addStretch(1);
    }
    // Later redraws, such as the one after a save, keep the button that is already there.
    if (!add_) {
        add_ = new AppButton(tr("Add SIM user"), [this] { detach(_onAddUser(), "SIM users add"); }, AppButtonVariant::primary,
                             QStringLiteral("person_add"));
        add_->setObjectName(QStringLiteral("simUsersAdd"));
        scaffold_->setFloatingActionButton(add_);
    }
}

QWidget* SimUsersV::userCard(const SimUserM& user) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* avatar = new QLabel;
    avatar->setPixmap(AppIcons::pixmap(QStringLiteral("person"), AppTheme::current()[ColorRole::primary], 28, 2.0));
    avatar->setFixedSize(28, 28);
    avatar->setScaledContents(true);
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = trimmedName(user);
    // Without a name the phone number moves up to be the title and the subtitle is left out. The
    // label's last argument is true exactly where the text is a phone number.
    auto* title = new ElidedLabel(name.isEmpty() ? user.ph.value_or(QString()) : name, TextStyles::bodyMedium + 1, QFont::DemiBold,
                                  std::nullopt, name.isEmpty());
    title->setObjectName(QStringLiteral("simUserTitle"));
    texts->addWidget(title);
    if (!name.isEmpty()) {
        auto* subtitle = new ElidedLabel(user.ph.value_or(QString()), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
        subtitle->setObjectName(QStringLiteral("simUserSubtitle"));
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("simUserDelete"));
    remove->setIcon(AppIcons::icon(QStringLiteral("delete"), AppTheme::current()[ColorRole::error], 22));
    remove->setIconSize(QSize(22, 22));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setToolTip(tr("Delete"));
    remove->setAccessibleName(tr("Delete"));
    // The user is captured by value, not by position: the handlers look it up again by equality in
    // the list as it stands after their dialog, and the card may have been replaced by then.
    connect(remove, &QToolButton::clicked, this, [this, user] { detach(_onDeleteUser(user), "SIM users delete"); });
    row->addWidget(remove);
    AppCard::Handlers handlers;
    handlers.onTap = [this, user] { detach(_onEditUser(user), "SIM users edit"); };
    auto* card = new AppCard(body, handlers, QMargins(14, 10, 8, 10));
    card->setObjectName(QStringLiteral("simUserCard"));
    card->setAccessibleName(name.isEmpty() ? user.ph.value_or(QString()) : name);
    return card;
}

Task<bool> SimUsersV::_hasLocalConnection() {
    // The module's state is the copy this page was opened with. When it is not connected, the
    // answer comes after the notice has been dismissed, so callers test their guard again.
    if (module_.localStatus == WSReconnectStatus::connected) co_return true;
    co_await dInfo(tr("To change this setting, connect to the device local Wi‑Fi"));
    co_return false;
}

Task<> SimUsersV::_onAddUser() {
    const PageGuard self(this);
    if (busy_) co_return;  // one change at a time
    if (!co_await self->_hasLocalConnection() || !self) co_return;
    // Checked before the dialog opens, so nobody fills in a user that cannot be kept.
    if (self->users().size() >= kMaxUsers) {
        co_await dInfo(tr("A device keeps up to 8 SIM users. Delete one to add another."));
        co_return;
    }
    const std::optional<SimUserM> added = co_await self->_showUserDialog();
    if (!added || !self) co_return;
    // The list is read after the dialog has closed, so the new user is added to the current list
    // and not to the one from before the wait.
    QList<SimUserM> next = self->users();
    next.append(*added);
    co_await self->_saveUsers(std::move(next));
}

Task<> SimUsersV::_onEditUser(SimUserM user) {
    const PageGuard self(this);
    if (busy_) co_return;  // one change at a time
    if (!co_await self->_hasLocalConnection() || !self) co_return;
    const std::optional<SimUserM> edited = co_await self->_showUserDialog(user);
    if (!edited || !self) co_return;
    QList<SimUserM> next = self->users();
    // Entries are replaced where they stand: heldUsersWithChange recognises an edit by the
    // unchanged size and position. If the user is no longer listed, nothing is replaced.
    for (SimUserM& entry : next)
        if (entry == user) entry = *edited;
    co_await self->_saveUsers(std::move(next));
}

Task<> SimUsersV::_onDeleteUser(SimUserM user) {
    const PageGuard self(this);
    if (busy_) co_return;  // one change at a time
    if (!co_await self->_hasLocalConnection() || !self) co_return;
    ConfirmationOptions options;
    options.destructive = true;
    const std::optional<bool> answer = co_await dConfirmation(tr("Remove SIM user %1?").arg(phoneText(user.ph)), options);
    // Comparing the optional with true covers both a dialog closed without an answer and a plain
    // no.
    if (answer != true || !self) co_return;
    QList<SimUserM> next = self->users();
    // Entries equal in all that is compared go together. The shorter list is what later marks the
    // change as a deletion.
    next.removeAll(user);
    co_await self->_saveUsers(std::move(next));
}

Task<std::optional<SimUserM>> SimUsersV::_showUserDialog(std::optional<SimUserM> user) { co_return co_await dSimUser(std::move(user)); }

void SimUsersV::setBusy(bool busy) {
    // busy_ is what the three handlers test before they start; the scaffold call just shows it.
    busy_ = busy;
    scaffold_->setLoading(busy);
}

Task<bool> SimUsersV::_saveUsers(QList<SimUserM> users) {
    // Without a configuration that was read there is nothing to build the request on, so nothing
    // is sent.
    if (!config_) co_return false;
    // A cleaned copy with phones reduced to digits, names trimmed and entries without digits
    // dropped. It serves the duplicate check and the model, while the merge below works with the
    // list as passed in.
    QList<SimUserM> normalised;
    for (const SimUserM& user : users) {
        SimUserM clean;
        clean.ph = _normalizeDigits(user.ph);
        const QString name = trimmedName(user);
        if (!name.isEmpty()) clean.name = name;
        if (!clean.ph->isEmpty()) normalised.append(clean);
    }
    QStringList seen;
    for (const SimUserM& user : normalised) {
        // Compared after normalising, so two spellings with the same digits count as one number.
        // This also refuses an edit that turns one user's number into another's.
        if (seen.contains(*user.ph)) {
            AppNotice::error(tr("This phone number is already added"));
            co_return false;
        }
        seen.append(*user.ph);
    }
    // Set after the checks above, so their early returns have nothing to undo. From here on, each
    // path on which the page still exists reaches setBusy(false).
    setBusy(true);
    const PageGuard self(this);
    const ModuleVM module = module_;
    const LConfigM next = config_->copyWith(normalised);
    const std::optional<Json> held = held_;
    Json sent;
    bool taken = false;
    try {
        RestService rest(ModulePageParts::requireVerifiedIp(module.mid), module.mid, module.name);
        // Over the configuration as the module gave it: a user the edit left alone goes back with every
        // field as held (those this app does not read too), and so does every other setting.
        Json request = JRPC::lconfig_set(next, false);
        if (held) {
            // The users over the list the module holds, the other settings over the settings it holds.
            Json others = *held;
            // The users are taken out of both sides, so the general merge handles the other
            // settings and the list gets its own element-by-element merge.
            others.erase("susers");
            Json params = request["params"];
            params.erase("susers");
            // The middle argument is the held configuration as this app reads and writes it.
            // Comparing the new params with that, and not with the raw JSON, keeps a mere
            // difference in notation from counting as a change.
            params = heldWhereUnchanged(others, LConfigM::fromMap(others).toMap(), params);
            const QList<SimUserM> before = config_->susers ? *config_->susers : QList<SimUserM>();
            // The uncleaned `users` is passed on purpose: an untouched entry must still equal the
            // one read. A held name " Ann" would be "Ann" in the cleaned list, find no match and
            // be taken for an edit. A missing "susers" becomes null, which the merge treats as an
            // empty list.
            params["susers"] = heldUsersWithChange(held->value("susers", Json()), before, users);
            request["params"] = std::move(params);
        }
        // Copied before the request is moved into the post, because this is what becomes held_ on
        // success. "reset" is removed so that it does not end up in the stored configuration.
        sent = request["params"];
        sent.erase("reset");
        const Json reply = co_await NetworkForms::postRedacted(std::move(rest), std::move(request));
        // Tested before the reply is looked at, so a page closed during the post shows neither a
        // notice nor a result.
        if (!self) co_return false;
        if (CommunicationService::rpcResultOk(reply)) {
            taken = true;
        } else {
            // The module said no: its reason; the list stays as it was.
            LogA::w(QStringLiteral("SIM users refused by the module"));
            AppNotice::error(CommunicationService::rpcFailureMessage(reply).value_or(tr("Error sending data")));
        }
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("SIM users not saved: ") + QString::fromUtf8(e.what()));
        if (self) AppNotice::error(tr("Error sending data"));
    }
    if (!self) co_return false;
    self->setBusy(false);
    // config_ and held_ change only after the module's yes. On a refusal or an exception both
    // stay, and the cards still show what was there before the attempt.
    if (taken) {
        // What the module now holds, read as the screen reads it: a user kept as held stays on the list.
        self->config_ = self->held_ ? LConfigM::fromMap(sent) : next;
        // Updated together with config_, because the next save pairs the two by position. Without
        // raw JSON to begin with, none is made up and later saves again go by the model alone.
        if (self->held_) self->held_ = sent;
        self->draw();
        Utils::toast(tr("Saved"));
    }
    co_return taken;
}
