/*
 * Builds the support request form, keeps it in step with data that arrives later, and sends it.
 * The constructor draws a usable form at once, then two coroutines fetch the configuration and the
 * device list; the first redraws everything through rebuild(), the second refills one list through
 * fillDevices(). What the user chose or typed lives in members, so a rebuild can replace every
 * field without losing it. refreshState() derives what is enabled from busy_, payload_ and
 * consentGiven_, so it has to run after one of them changes. _submit() validates, builds the
 * payload once, sends it and moves on to the ticket page.
 */
#include "views/support/new_support_ticket_v.h"
#include "platform/page_guard.h"

#include "platform/json_read.h"
#include "platform/navigator.h"
#include "views/route_args.h"
#include "services/rpc_remote_service.h"
#include "services/user_model.h"
#include "services/support/support_device_options.h"
#include "services/support/support_payload.h"
#include "services/support/support_snapshot.h"
#include "services/support/support_texts.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/support/support_conversation_components.h"
#include "views/support/support_page_components.h"
#include "views/support/support_routes.h"
#include "views/support/support_ticket_v.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/text_bounds.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace detail_new_support_ticket_v {

// Given to the line edit as its maximum length, so a prefilled subject is cut to it as well as a
// typed one. QLineEdit counts UTF-16 units, so an emoji outside the basic plane uses two of the
// 300.
constexpr int kMaxSubject = 300;
constexpr int kMaxDescription = 10000;

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    return plainLabel(text, TextStyles::bodySmall, QFont::Medium, std::nullopt, false, parent);
}

// Starts empty and hidden; validate() supplies the text and decides the visibility. rebuild()
// later reads that hidden flag back to learn whether an error was on display.
QLabel* errorLabel(QWidget* parent) {
    auto* label = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error, true, parent);
    label->hide();
    return label;
}

}  // namespace detail_new_support_ticket_v

namespace detail_new_support_ticket_v {

// The keys of the form's arguments, written and read only here.
constexpr const char* kConfiguration = "configuration";
constexpr const char* kInitialMid = "initialMid";
constexpr const char* kInitialCategoryKey = "initialCategoryKey";
constexpr const char* kInitialSubject = "initialSubject";
constexpr const char* kLevelInstallReport = "levelInstallReport";

// Reads a value only when it is a JSON string. A number, an object or null gives nullopt, so a
// malformed argument counts as not given instead of making get<std::string>() throw.
std::optional<QString> textArg(const Json& extra, const char* key) {
    const Json& value = jsonField(extra, key);
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

}  // namespace detail_new_support_ticket_v

// An unset optional leaves its key out altogether, so fromRoute() can tell "not given" from an
// empty string: an initialSubject of "" is written and comes back as "", while nullopt comes back
// as nullopt.
RouteArgs NewSupportTicketArgs::toRoute() const {
    using namespace detail_new_support_ticket_v;
    Json extra = Json::object();
    if (configuration) extra[kConfiguration] = configuration->toJson();
    if (initialMid) extra[kInitialMid] = initialMid->toStdString();
    if (initialCategoryKey) extra[kInitialCategoryKey] = initialCategoryKey->toStdString();
    if (initialSubject) extra[kInitialSubject] = initialSubject->toStdString();
    if (levelInstallReport) extra[kLevelInstallReport] = *levelInstallReport;
    return RouteArgs{std::nullopt, QString(), std::move(extra)};
}

NewSupportTicketArgs NewSupportTicketArgs::fromRoute(const RouteArgs& args) {
    using namespace detail_new_support_ticket_v;
    // The static object gives the reference below something to bind to when extra is not an
    // object. Both branches are const lvalues, so the usual case reads the route's own JSON
    // without copying it.
    static const Json none = Json::object();
    const Json& extra = args.extra.is_object() ? args.extra : none;
    NewSupportTicketArgs read;
    if (jsonField(extra, kConfiguration).is_object()) read.configuration = SupportConfiguration::fromJson(jsonField(extra, kConfiguration));
    read.initialMid = textArg(extra, kInitialMid);
    // An explicit initialMid wins over the route's module. With initialMid "A" and a module whose
    // mid is "B" the result is "A"; the module counts only when the key gave no string.
    if (!read.initialMid && args.module) read.initialMid = args.module->mid;
    read.initialCategoryKey = textArg(extra, kInitialCategoryKey);
    read.initialSubject = textArg(extra, kInitialSubject);
    // Only an object is accepted as a report; another JSON type leaves the optional empty, and the
    // form then opens without one.
    if (jsonField(extra, kLevelInstallReport).is_object()) read.levelInstallReport = jsonField(extra, kLevelInstallReport);
    return read;
}

// Delegates to the constructor below. args is taken by value, so its members can be moved out, and
// each move empties a different member, which makes the order of evaluation irrelevant.
NewSupportTicketV::NewSupportTicketV(NewSupportTicketArgs args, QWidget* parent)
    : NewSupportTicketV(std::move(args.configuration), std::move(args.initialMid), std::move(args.initialCategoryKey),
                        std::move(args.initialSubject), std::move(args.levelInstallReport), parent) {}

// The order of the body matters: the layout and the scaffold have to exist before rebuild() fills
// form_, and the starting values have to be set before it reads them. The loads start last, so the
// user sees a form while they run and fillDevices() has a list to fill.
NewSupportTicketV::NewSupportTicketV(std::optional<SupportConfiguration> configuration, std::optional<QString> initialMid,
                                     std::optional<QString> initialCategoryKey, std::optional<QString> initialSubject,
                                     std::optional<Json> levelInstallReport, QWidget* parent)
    : QWidget(parent), initialMid_(std::move(initialMid)), initialCategoryKey_(std::move(initialCategoryKey)),
      levelInstallReport_(std::move(levelInstallReport)), scaffold_(new CScaffold(this)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);
    auto* content = new QWidget;
    form_ = new QVBoxLayout(content);
    form_->setContentsMargins(0, 12, 0, 12);
    form_->setSpacing(12);
    scaffold_->setAppBar(new CAppBar2(tr("Ask for help")));
    scaffold_->setBody(adaptivePageScroll(content, 980, 1040, 1240));
    scaffold_->setBodyPadding(QMargins());

    // mid_ follows the user's choice from here on, while initialMid_ keeps its first value.
    // _submit() compares the two to decide whether the installation report still applies.
    mid_ = initialMid_;
    subjectText_ = initialSubject.value_or(QString());
    // One key per screen: every attempt from this form is the same request to the cloud.
    idempotencyKey_ = supportIdempotencyKey(QStringLiteral("ticket"));
    // Comes before rebuild(), which reads configuration_ and category_ to decide whether to draw
    // the category list and which entry to select.
    if (configuration) applyConfiguration(*configuration);
    rebuild();
    if (!configuration) detach(loadConfiguration(), "NewSupportTicketV configuration");
    detach(_loadDevices(), "NewSupportTicketV devices");
}

// Stores the configuration and picks the category again from scratch, dropping an earlier choice.
// With the keys "billing" and "device", an initial key of "device" selects "device"; an unknown or
// absent one falls back to the first, "billing". With no categories category_ stays empty. It
// draws nothing, so the caller has to run rebuild() after it.
void NewSupportTicketV::applyConfiguration(const SupportConfiguration& configuration) {
    configuration_ = configuration;
    category_.reset();
    for (const SupportCategory& category : configuration.categories)
        if (initialCategoryKey_ && category.key == *initialCategoryKey_) {
            category_ = category.key;
            break;
        }
    if (!category_ && !configuration.categories.isEmpty()) category_ = configuration.categories.first().key;
}

// A failed call is logged and then handled like an answer: the default-constructed configuration
// is applied and the form is drawn again. configuration_ is therefore set in both cases, and the
// form stays usable.
Task<> NewSupportTicketV::loadConfiguration() {
    const PageGuard self(this);
    SupportConfiguration loaded;
    try {
        loaded = co_await RPC_Remote_Service::I().v1_support_configuration();
    } catch (...) {
        LogA::w(QStringLiteral("Support configuration unavailable: ") + Utils::generateErrorMessage(std::current_exception()));
    }
    // The page may have been destroyed during the call, so self is tested before a member is
    // touched. A configuration that is already set is left as it is.
    if (!self || self->configuration_) co_return;
    self->applyConfiguration(loaded);
    self->rebuild();
}

// Unlike the configuration, a failure here ends the coroutine without changing anything: options_
// stays as it was and the list keeps its "No device selected" entry, so a request can still be
// sent without a device from the list.
Task<> NewSupportTicketV::_loadDevices() {
    const PageGuard self(this);
    QList<SupportDeviceOption> options;
    try {
        options = co_await loadSupportDeviceOptions();
    } catch (...) {
        LogA::w(QStringLiteral("Support device options unavailable: ") + Utils::generateErrorMessage(std::current_exception()));
        co_return;
    }
    if (!self) co_return;
    self->options_ = std::move(options);
    // Refills just this list instead of calling rebuild(), so the text fields keep their focus and
    // caret when the devices arrive.
    self->fillDevices();
}

void NewSupportTicketV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

// A new language: every text is set on the widget that shows it, so the focused field, a pressed
// button and what was typed stay as they are.
void NewSupportTicketV::retranslate() {
    if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("Ask for help"));
    // Runs the setters that rebuild() registered. The texts handled by hand below are list entries
    // and error labels, which rebuild() does not register there.
    texts_.apply();
    // Entries are found by their key, not by position, and setItemText() changes neither the
    // entry's data nor the current index, so the selection survives. A key that is not in the list
    // gives -1 and is skipped.
    if (categories_ && configuration_)
        for (const SupportCategory& category : configuration_->categories)
            if (const int index = categories_->findData(category.key); index >= 0)
                categories_->setItemText(index, localizedSupportCategoryName(category));
    // Only the first entry is a translated text of this form; the device entries after it keep the
    // text they got in fillDevices().
    if (devices_ && devices_->count() > 0) devices_->setItemText(0, tr("No device selected"));
    // Sets the text without touching visibility, so a hidden error stays hidden and a visible one
    // changes language in place.
    if (subjectError_) subjectError_->setText(tr("Please enter a subject"));
    if (descriptionError_) descriptionError_->setText(tr("Please enter a description"));
}



// Draws the whole form anew from the members. It runs once from the constructor and again when the
// configuration arrives, perhaps while the user is typing or a submission is under way, so it
// first saves the state that lives in the old widgets and ends by applying the current state to
// the new ones.
void NewSupportTicketV::rebuild() {
    using namespace detail_new_support_ticket_v;
    // Has to happen before clearLayout() removes the fields. On the first run the pointers are
    // null, so subjectText_ keeps the initial subject from the constructor.
    if (subject_) subjectText_ = subject_->text();
    if (description_) descriptionText_ = description_->toPlainText();
    // isHidden() reports the label's own flag, while isVisible() would also be false when the page
    // itself is not on screen and the error would then be lost.
    const bool subjectErrorShown = subjectError_ && !subjectError_->isHidden();
    const bool descriptionErrorShown = descriptionError_ && !descriptionError_->isHidden();
    clearLayout(form_);
    // The registered setters belong to the widgets just cleared; dropping them leaves texts_ with
    // the new widgets alone and avoids double entries after a second run.
    texts_.clear();
    if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("Ask for help"));

    auto* overline = plainLabel(tr("New conversation").toUpper(), TextStyles::labelSmall + 1, QFont::Bold, ColorRole::primary, false);
    texts_.text(overline, [] { return tr("New conversation").toUpper(); });
    form_->addWidget(overline);
    QWidget* intro = supportPageIntro(tr("What can we help with?"), tr("Your message becomes a support request you can return to at any time."));
    // The intro hands out no pointers to its labels, so they are found as its direct children and
    // matched by position. The size test guards the two indexes: with another number of labels
    // nothing is registered.
    if (const QList<QLabel*> introTexts = intro->findChildren<QLabel*>(Qt::FindDirectChildrenOnly); introTexts.size() == 2) {
        texts_.text(introTexts[0], [] { return tr("What can we help with?"); });
        texts_.text(introTexts[1], [] { return tr("Your message becomes a support request you can return to at any time."); });
    }
    form_->addWidget(intro);

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The list is created only when there are categories, so the pointer is cleared first;
    // otherwise it could still refer to the list of the previous form.
    categories_ = nullptr;
    if (configuration_ && !configuration_->categories.isEmpty()) {
        QLabel* typeLabel = fieldLabel(tr("Type of help"), inner);
        texts_.text(typeLabel, [] { return tr("Type of help"); });
        column->addWidget(typeLabel);
        categories_ = new QComboBox(inner);
        categories_->setObjectName(QStringLiteral("support-category"));
        for (const SupportCategory& category : configuration_->categories)
            categories_->addItem(localizedSupportCategoryName(category), category.key);
        // findData() returns -1 for a missing key, and max() turns that into the first entry,
        // because a current index of -1 would show an empty box.
        categories_->setCurrentIndex(std::max(0, category_ ? categories_->findData(*category_) : 0));
        // activated is emitted for a choice by the user and not for setCurrentIndex(), so filling
        // the list in code does not overwrite category_.
        connect(categories_, &QComboBox::activated, this, [this](int index) { category_ = categories_->itemData(index).toString(); });
        column->addWidget(categories_);
    }
    QLabel* deviceLabel = fieldLabel(tr("Related device (optional)"), inner);
    texts_.text(deviceLabel, [] { return tr("Related device (optional)"); });
    column->addWidget(deviceLabel);
    devices_ = new QComboBox(inner);
    devices_->setObjectName(QStringLiteral("support-device"));
    connect(devices_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = devices_->itemData(index);
        // The first entry was added without data, so its QVariant is invalid and clears mid_. The
        // other entries carry a module id.
        mid_ = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    });
    column->addWidget(devices_);
    fillDevices();

    QLabel* subjectLabel = fieldLabel(tr("Subject"), inner);
    texts_.text(subjectLabel, [] { return tr("Subject"); });
    column->addWidget(subjectLabel);
    subject_ = new QLineEdit(inner);
    subject_->setObjectName(QStringLiteral("support-subject"));
    subject_->setMaxLength(kMaxSubject);
    subject_->setPlaceholderText(tr("For example: Device goes offline every evening"));
    subject_->setText(subjectText_);
    // Enter in the one-line field submits; in the description it stays a new line.
    connect(subject_, &QLineEdit::returnPressed, this, [this] { detach(_submit(), "NewSupportTicketV submit"); });
    texts_.with(subject_.data(), [](QLineEdit* field) { field->setPlaceholderText(tr("For example: Device goes offline every evening")); });
    column->addWidget(subject_);
    subjectError_ = errorLabel(inner);
    column->addWidget(subjectError_);

    QLabel* descriptionLabel = fieldLabel(tr("What happened?"), inner);
    texts_.text(descriptionLabel, [] { return tr("What happened?"); });
    column->addWidget(descriptionLabel);
    description_ = new BoundedPlainTextEdit(kMaxDescription, inner);
    description_->setObjectName(QStringLiteral("support-description"));
    description_->setPlaceholderText(tr("Tell us what you expected, what you saw, and what you already tried."));
    description_->setPlainText(descriptionText_);
    // The height follows the font: with a line spacing of 20 pixels the field can grow from 136 (6
    // * 20 + 16) to 256 (12 * 20 + 16).
    const int line = description_->fontMetrics().lineSpacing();
    description_->setMinimumHeight(line * 6 + 16);
    description_->setMaximumHeight(line * 12 + 16);
    texts_.with(description_.data(), [](QPlainTextEdit* field) {
        field->setPlaceholderText(tr("Tell us what you expected, what you saw, and what you already tried."));
    });
    column->addWidget(description_);
    descriptionError_ = errorLabel(inner);
    column->addWidget(descriptionError_);
    // No change callback is passed, because _submit() reads the description straight from the
    // editor.
    emoji_ = new SupportEmojiPickerButton(description_, {}, true, inner);
    column->addWidget(emoji_, 0, Qt::AlignTrailing);

    // The tile starts from consentGiven_, so consent given before a rebuild is still shown after
    // it. Each change goes through refreshState(), which enables or disables the create button.
    consentTile_ = new SupportDiagnosticsConsentTile(consentGiven_, [this](bool on) {
        consentGiven_ = on;
        refreshState();
    }, inner);
    column->addWidget(consentTile_);
    retryNote_ = plainLabel(tr("Retry sends the request as first submitted."), TextStyles::bodySmall, QFont::Medium,
                            ColorRole::onSurfaceVariant, true, inner);
    retryNote_->setObjectName(QStringLiteral("support-retry-note"));
    texts_.text<QLabel>(retryNote_, [] { return tr("Retry sends the request as first submitted."); });
    column->addWidget(retryNote_);
    create_ = new AppButton(tr("Create support request"), [this] { detach(_submit(), "NewSupportTicketV submit"); },
                            AppButtonVariant::primary, QStringLiteral("send"), true, inner);
    create_->setObjectName(QStringLiteral("support-create"));
    texts_.text<AppButton>(create_, [] { return tr("Create support request"); });
    column->addWidget(create_);
    form_->addWidget(new SupportSectionCard(inner));
    form_->addStretch(1);
    // If one error was showing, both fields are checked again against the restored text, so an
    // error the user has fixed since then does not come back.
    if (subjectErrorShown || descriptionErrorShown) validate();
    // The new widgets start out enabled; without this call a rebuild during a submission or after
    // a failed attempt would let the user edit fields that should be locked.
    refreshState();
}

void NewSupportTicketV::fillDevices() {
    if (!devices_) return;
    // Keeps the list's change signals quiet while it is emptied and refilled. mid_ is not written
    // here, so the choice outlives the refill.
    const QSignalBlocker quiet(devices_);
    devices_->clear();
    devices_->addItem(tr("No device selected"));
    for (const SupportDeviceOption& option : options_) devices_->addItem(supportDeviceOptionText(option), option.mid);
    // The preselected module shows only once it is among the options; it stays selected regardless.
    const int index = mid_ ? devices_->findData(*mid_) : 0;
    // A module that is not among the options gives -1, which becomes 0: the list shows "No device
    // selected" while mid_ still holds the module and will be sent.
    devices_->setCurrentIndex(std::max(index, 0));
}

// Derives the state of every control from three members. Each pointer is tested because the
// category list may not exist. The text fields become read-only, not disabled, so their content
// can still be selected and copied.
void NewSupportTicketV::refreshState() {
    scaffold_->setLoading(busy_);
    // A cached payload is what every retry sends, so its fields no longer change anything.
    const bool frozen = payload_.has_value();
    if (categories_) categories_->setEnabled(!busy_ && !frozen);
    if (devices_) devices_->setEnabled(!busy_ && !frozen);
    if (subject_) subject_->setReadOnly(busy_ || frozen);
    if (description_) description_->setReadOnly(busy_ || frozen);
    if (emoji_) emoji_->setEnabled(!busy_ && !frozen);
    // Consent stays changeable when the payload is frozen, since a retry needs it too: the create
    // button below depends on consentGiven_ and not on payload_.
    if (consentTile_) consentTile_->setEnabled(!busy_);
    if (retryNote_) retryNote_->setVisible(frozen);
    if (create_) create_->setEnabled(!busy_ && consentGiven_);
}

// Needs both fields and both error labels to exist, as it tests none of them; _submit() checks the
// fields first. Both are judged before returning, so two errors can show at once. "  ab " trims to
// two characters and fails, "abc" passes.
bool NewSupportTicketV::validate() {
    // At least three characters once the surrounding white space is gone.
    const bool subjectOk = subject_->text().trimmed().size() >= 3;
    const bool descriptionOk = description_->toPlainText().trimmed().size() >= 3;
    subjectError_->setText(tr("Please enter a subject"));
    subjectError_->setVisible(!subjectOk);
    descriptionError_->setText(tr("Please enter a description"));
    descriptionError_->setVisible(!descriptionOk);
    return subjectOk && descriptionOk;
}

// Sends the form, or on a retry the payload already built. Failures from building, sending and
// reading the receipt end up in one catch and are reported after it, once the page is known to
// exist.
Task<> NewSupportTicketV::_submit() {
    const PageGuard self(this);
    // Enter in the subject field comes here without passing the create button, so the conditions
    // that disable the button have to be checked again.
    if (busy_ || !consentGiven_ || !subject_ || !description_ || !validate()) co_return;
    // Set before the first suspension, so a second press or Enter during the call returns at the
    // check above.
    busy_ = true;
    refreshState();
    std::exception_ptr failure;
    std::optional<QString> ticketId;
    try {
        if (!payload_) {
            std::optional<SupportCategory> category;
            if (configuration_)
                for (const SupportCategory& c : configuration_->categories)
                    if (category_ && c.key == *category_) category = c;
            const std::optional<QString> mid = mid_;
            // The installer's report travels only with the module it was made for.
            const std::optional<Json> report = mid && mid == initialMid_ ? levelInstallReport_ : std::nullopt;
            // The inputs are copied before the suspension below. A configuration that arrives
            // meanwhile resets category_ and replaces the fields, and these copies keep the
            // request as it was when the user submitted it.
            const QString subject = subject_->text();
            const QString description = description_->toPlainText();
            const QString key = idempotencyKey_;
            const std::optional<QString> categoryKey = category_;
            Json bundle = co_await buildSupportSnapshotBundle(self->options_, mid, std::nullopt, report);
            // The page can be gone after the wait; the members used from here on are reached only
            // once this test has passed.
            if (!self) co_return;
            SupportPayloadInput input = currentSupportPayloadInput();
            input.clientSnapshot = std::move(bundle);
            input.description = description;
            input.idempotencyKey = key;
            input.moduleId = mid;
            input.subject = subject;
            input.categoryKey = categoryKey;
            input.priority = category ? category->defaultPriority : QStringLiteral("normal");
            // Stored only after the bundle and the payload were built. If building throws,
            // payload_ stays empty, the fields remain editable and the next attempt builds again;
            // if sending fails, payload_ stays and the fields freeze.
            self->payload_ = SupportDiagnosticPayloadBuilder::build(input);
        }
        // A copy owned by the coroutine, so the data being sent does not depend on the page
        // outliving the call.
        const Json payload = *self->payload_;
        const SupportDiagnosticReceipt receipt =
            SupportDiagnosticReceipt::fromJson(co_await RPC_Remote_Service::I().v1_support_diagnostic_create(payload));
        // A receipt without a ticket id leaves no conversation to open, so it is treated as a
        // failure and can be retried with the same payload.
        if (!receipt.ticketId) throw StateError("Bad state: Support request was not linked");
        ticketId = receipt.ticketId;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (ticketId) {
        Snackbars::info(tr("Support request created"));
        Navigator::pushNamed(SupportRoutes::kSupportTicketV, SupportTicketArgs{*ticketId, true}.toRoute());
        Navigator::closePage(self.get());
    } else if (failure) {
        const QString text = Utils::generateErrorMessage(failure);
        LogA::w(QStringLiteral("Support request failed: ") + text);
        Snackbars::error(text);
    }
    // Closing the page may already have destroyed it, so self is tested a second time before busy_
    // is reset.
    if (!self) co_return;
    self->busy_ = false;
    self->refreshState();
}
