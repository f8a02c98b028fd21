/*
 * Draws the notification settings page from NotificationSettingsV2State: balance, banners for
 * sources that are not available, a card per visible event type, member rows and a closing note.
 * The state's changed signal leads to redraw, which drops the rows and builds them again.
 * Language, palette and direction changes go to refreshInPlace, which keeps the widgets and runs
 * the setters gathered in texts_ and looks_; a text or colour made in redraw must be registered
 * there to follow them. Edits leave through the rule editor sheet or a member's page.
 */
#include "views/notification_settings/notification_settings_v2.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "l10n/app_localizations.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "utils/utils.h"
#include "views/notification_settings/alert_rule_card.h"
#include "views/notification_settings/alert_rule_editor_sheet.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/route_args.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"

#include <QScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace detail_notification_settings_v2 {

// The language the app's texts are shown in.
QString currentLanguage() { return l10n().localeName(); }

// An icon in the look in force, drawn again with the next look.
QLabel* symbol(InPlaceSetters& looks, const QString& name, ColorRole role, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The pixmap is made inside the setter, so each run takes the colour of the theme then in
    // force and the label's own pixel ratio.
    looks.with(label, [name, role, size](QLabel* l) { l->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, l->devicePixelRatioF())); });
    return label;
}

// A plain label whose text follows the language and whose colour follows the look.
QLabel* followingLabel(InPlaceSetters& texts, InPlaceSetters& looks, std::function<QString()> text, int pixelSize, QFont::Weight weight,
                       std::optional<ColorRole> colour, bool wrap, QWidget* parent) {
    // Made without text or colour, since both come from the setters below. With no `colour` given,
    // no colour setter is registered.
    QLabel* label = plainLabel({}, pixelSize, weight, std::nullopt, wrap, parent);
    texts.text(label, std::move(text));
    if (colour) looks.with(label, [role = *colour](QLabel* l) { setPlainLabelColour(l, role); });
    return label;
}

QWidget* settingsSectionHeader(InPlaceSetters& texts, InPlaceSetters& looks, const QString& icon, std::function<QString()> title, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 10, 4, 2);
    row->setSpacing(8);
    row->addWidget(symbol(looks, icon, ColorRole::primary, 20, header));
    row->addWidget(followingLabel(texts, looks, std::move(title), 16, QFont::DemiBold, std::nullopt, true, header), 1);
    return header;
}

// The sheet's save: a plain coroutine, so that nothing it needs lives in the sheet's callback.
Task<bool> saveRule(PageGuard<NotificationSettingsV2State> state, QString typeId, _RuleEditorResult result) {
    // If the state is gone nothing is saved, and the sheet gets false.
    if (!state) co_return false;
    co_return co_await state->_saveEventRuleChanges(std::move(typeId), std::move(result));
}

}  // namespace detail_notification_settings_v2

using namespace detail_notification_settings_v2;

NotificationSettingsV2::NotificationSettingsV2(ModuleVM module, std::shared_ptr<DirectNotifTransport> transport, QWidget* parent)
    : QWidget(parent), state_(new NotificationSettingsV2State(std::move(module), std::move(transport), this)),
      scaffold_(new CScaffold(this)) {
    setObjectName(QStringLiteral("NotificationSettingsV2"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("Notification Settings")));
    content_ = new QWidget;
    rows_ = new QVBoxLayout(content_);
    rows_->setContentsMargins(0, 8, 0, 16);
    rows_->setSpacing(10);
    scaffold_->setBody(adaptivePageScroll(content_, 680, 760, 840));
    // Connected before start(), so a change signalled while the loading begins is not missed.
    connect(state_, &NotificationSettingsV2State::changed, this, [this] { redraw(); });
    appRouteObserver().subscribe(this, [] {}, [this] {
        // Back from a member's page: the counts follow what was saved there.
        if (!awaitingMemberPage_) return;
        // The flag is set in _openMemberAlerts and cleared here before the reload, so one visit to
        // a member's page causes one reload.
        awaitingMemberPage_ = false;
        detach(state_->_loadCloudNotificationPreferences(), "NotificationSettingsV2 member page closed");
    });
    state_->start();
    // The first drawing does not wait for a signal; it shows the state as start() left it.
    redraw();
}

// The observer's callback captures this page, so it has to be removed first. state_ is a child of
// the page and is deleted only after this body, in the base destructor, so it can still be closed
// here.
NotificationSettingsV2::~NotificationSettingsV2() {
    appRouteObserver().unsubscribe(this);
    state_->close();
}

// Rounds to a whole number and groups the digits for the language: 1234.5 becomes 1235, shown in
// English as "1,235".
QString NotificationSettingsV2::formatCredit(double credit, const QString& language) {
    // A balance beyond any whole number shows as an unknown amount.
    const std::optional<qint64> rounded = roundedInt(credit);  // halves away from zero
    if (!rounded) return QStringLiteral("—");
    QLocale locale(language);
    // English names its territory outright instead of leaving the choice to QLocale.
    if (language == QStringLiteral("en")) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(*rounded);
}

QString NotificationSettingsV2::_bannerMessage(NotificationSourceState state) {
    switch (state) {
    case NotificationSourceState::loading: return tr("Loading…");
    case NotificationSourceState::unreachable: return tr("Unavailable");
    case NotificationSourceState::unsupported: return tr("Manage locally");
    case NotificationSourceState::forbidden: return tr("Only the device owner can manage this setting.");
    case NotificationSourceState::error: return tr("Could not load this setting. Retry.");
    // The loaded states have no message, because redraw adds a banner only for a state that
    // isUnavailable accepts.
    case NotificationSourceState::loaded:
    case NotificationSourceState::loadedEmpty: break;
    }
    return {};
}

QString NotificationSettingsV2::cloudBannerText() const { return cloudBanner_; }
QString NotificationSettingsV2::directBannerText() const { return directBanner_; }

// Null entries are left out, so a caller can use each pointer unchecked. A lost card makes this
// list shorter than the visible event types, which leads refreshInPlace to a full redraw.
QList<AlertRuleCard*> NotificationSettingsV2::cards() const {
    QList<AlertRuleCard*> shown;
    for (const auto& card : cards_)
        if (card) shown.append(card);
    return shown;
}

QList<QWidget*> NotificationSettingsV2::memberRowWidgets() const {
    QList<QWidget*> shown;
    for (const auto& row : memberWidgets_)
        if (row) shown.append(row);
    return shown;
}

// The two out parameters live differently. `retryOut` is written only during the call, so a local
// will do. `textOut` is kept by the text setter and written again at each language change, so it
// must outlive that setter; redraw passes members of the page.
QWidget* NotificationSettingsV2::banner(std::function<QString()> label, NotificationSourceState state, std::function<void()> retry,
                                        QPushButton** retryOut, QString* textOut) {
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("notification-banner"));
    // A plain QWidget paints a style sheet background only with this attribute. The rule below is
    // bound to the object name, so it does not spread to the icon, label and button inside.
    box->setAttribute(Qt::WA_StyledBackground);
    looks_.with(box, [](QWidget* b) {
        b->setStyleSheet(QStringLiteral("#notification-banner{background:%1;border-radius:12px;}").arg(AppTheme::current()[ColorRole::tertiaryContainer].name()));
    });
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    if (state == NotificationSourceState::loading) {
        QWidget* spinner = Utils::circularProgress(box);
        spinner->setFixedSize(18, 18);
        row->addWidget(spinner);
    } else {
        row->addWidget(symbol(looks_, state == NotificationSourceState::forbidden ? QStringLiteral("lock") : QStringLiteral("info"),
                              ColorRole::onTertiaryContainer, 20, box));
    }
    // For an unreachable cloud the English text is "Cloud notifications: Unavailable". The label
    // comes from a function, so both halves are translated again on each run.
    const auto text = [label = std::move(label), state, textOut] {
        *textOut = label() + QStringLiteral(": ") + _bannerMessage(state);
        return *textOut;
    };
    row->addWidget(followingLabel(texts_, looks_, text, 13, QFont::Normal, ColorRole::onTertiaryContainer, true, box), 1);
    *retryOut = nullptr;
    // An empty function means no button, and the caller gets null.
    if (retry) {
        auto* button = new AppButton({}, std::move(retry), AppButtonVariant::text, {}, false, box);
        texts_.text(button, [] { return tr("Retry"); });
        row->addWidget(button);
        *retryOut = button;
    }
    return box;
}

// Builds the whole page anew from the state. The setters and lists refer to the rows being
// removed, so they are emptied along with the layout, before new rows register theirs. cloudRetry_
// and directRetry_ are not reset here, since both branches of their checks further down assign
// them.
void NotificationSettingsV2::redraw() {
    clearLayout(rows_);
    texts_.clear();
    looks_.clear();
    cards_.clear();
    memberWidgets_.clear();
    memberRows_.clear();
    cloudBanner_.clear();
    directBanner_.clear();
    creditText_.reset();
    topUp_ = nullptr;
    scaffold_->setLoading(state_->busy());

    // Without a known credit there is no balance card, and creditText_ and topUp_ stay empty.
    if (const std::optional<DeviceCreditM>& credit = state_->credit()) {
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(symbol(looks_, QStringLiteral("account_balance_wallet"), ColorRole::primary, 28, inner), 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        // The amount is copied, so the setter can run again later without asking the state. The
        // language is read inside it, so number format and currency name follow a language change.
        const auto line = [this, amount = credit->credit] {
            const QString language = currentLanguage();
            // Only Persian and Arabic translate the currency name; other languages show "Toman".
            const QString currency = (language == QStringLiteral("fa") || language == QStringLiteral("ar")) ? tr("Toman", "currency in fa and ar")
                                                                                                            : QStringLiteral("Toman");
            // U+2068 and U+2069 isolate the amount with its currency, so the two keep their own
            // order beside the label in right-to-left text. An amount of 1500.4 in English reads
            // "Current Balance: 1,500 Toman".
            creditText_ = tr("Current Balance") + QStringLiteral(": ") + QChar(0x2068) + formatCredit(amount, language) + QStringLiteral(" ") + currency +
                          QChar(0x2069);
            return *creditText_;
        };
        QLabel* balance = followingLabel(texts_, looks_, line, 15, QFont::DemiBold, std::nullopt, true, inner);
        balance->setObjectName(QStringLiteral("deviceCreditBalance"));
        column->addWidget(balance);
        column->addWidget(followingLabel(texts_, looks_, [] { return tr("SMS and call alerts of this device are paid from this balance."); }, 13,
                                         QFont::Normal, ColorRole::onSurfaceVariant, true, inner));
        if (credit->topUpUrl) {
            // Copied into the click handler, which then needs neither the page nor the state.
            const QUrl url = *credit->topUpUrl;
            auto* topUp = new AppButton({}, [url] { detach(Utils::launchExternalUrl(url), "credit top-up"); }, AppButtonVariant::secondary,
                                        QStringLiteral("add"), false, inner);
            texts_.text(topUp, [] { return tr("Buy SMS and call charge"); });
            topUp->setObjectName(QStringLiteral("deviceCreditTopUp"));
            column->addWidget(topUp, 0, Qt::AlignLeading);
            topUp_ = topUp;
        }
        row->addLayout(column, 1);
        rows_->addWidget(new AppCard(inner, {}, QMargins(16, 14, 16, 14)));
    }

    rows_->addWidget(settingsSectionHeader(texts_, looks_, QStringLiteral("notifications"), [] { return tr("Alert Rules"); }, content_));
    const NotificationSourceState cloud = state_->cloudState();
    const NotificationSourceState direct = state_->directState();
    if (NotificationSourceStateX::isUnavailable(cloud)) {
        // Only an unreachable source or a failed load offers a retry. Loading, unsupported and
        // forbidden get a banner without a button.
        const bool retry = cloud == NotificationSourceState::unreachable || cloud == NotificationSourceState::error;
        QPushButton* button = nullptr;
        // The click handler holds a guarded pointer and does nothing once the state is gone.
        QPointer<NotificationSettingsV2State> state(state_);
        rows_->addWidget(banner([] { return tr("Cloud notifications"); }, cloud,
                                retry ? std::function<void()>([state] {
                                    if (state) detach(state->_loadCloudNotificationPreferences(), "cloud retry");
                                })
                                      : std::function<void()>(),
                                &button, &cloudBanner_));
        cloudRetry_ = button;
    } else {
        cloudRetry_ = nullptr;
    }
    // Without a configured SIM no direct banner is shown, whatever state that source is in.
    if (state_->_isSimConfigured() && NotificationSourceStateX::isUnavailable(direct)) {
        const bool retry = direct == NotificationSourceState::unreachable || direct == NotificationSourceState::error;
        QPushButton* button = nullptr;
        QPointer<NotificationSettingsV2State> state(state_);
        rows_->addWidget(banner([] { return tr("Direct SIM notifications"); }, direct,
                                retry ? std::function<void()>([state] {
                                    if (state) detach(state->_loadDirectPreferences(), "direct retry");
                                })
                                      : std::function<void()>(),
                                &button, &directBanner_));
        directRetry_ = button;
    } else {
        directRetry_ = nullptr;
    }

    const QList<NotificationChannel> channels = state_->_deriveChannels();
    const QList<NotificationEventType> visible = state_->visibleEventTypes();
    for (const NotificationEventType& type : visible) {
        const QString id = type.id;
        // The handler keeps only the id, not the event type drawn here, so the editor asks the
        // state for the rule as it is when the sheet opens.
        auto* card = new AlertRuleCard(type, channels, cloud, direct, [this, id] { _showAlertRuleEditor(id); }, content_);
        rows_->addWidget(card);
        cards_.append(card);
    }

    // The member section needs a list that is present and not empty, and a cloud source that is
    // available, since the counts are of cloud alerts.
    if (state_->members() && !state_->members()->isEmpty() && !NotificationSourceStateX::isUnavailable(cloud)) {
        rows_->addWidget(settingsSectionHeader(texts_, looks_, QStringLiteral("person"), [] { return tr("Members' SMS and call alerts"); }, content_));
        for (const DeviceMemberM& member : *state_->members()) {
            // Both counts cover only the visible event types, the same set that _openMemberAlerts
            // passes to the member's page.
            const int sms = state_->_memberAlertCount(member, QStringLiteral("sms"), visible);
            const int calls = state_->_memberAlertCount(member, QStringLiteral("call"), visible);
            // A missing or blank name falls back to the phone number.
            const QString name = member.name && !member.name->trimmed().isEmpty() ? *member.name : member.phone;
            // The setter below finds its row by position, because appending later members can move
            // the list's elements in memory. The text half starts empty and is filled in when that
            // setter runs.
            const qsizetype at = memberRows_.size();
            memberRows_.append({name, QString()});
            // With 2 SMS alerts and no calls the English line reads "SMS: 2 · Call: 0"; with none
            // of either it is the "No SMS or call alerts" text. localNumber is called on each run,
            // so the digits are made again after a language change.
            const auto counts = [this, sms, calls, at] {
                const QString text =
                    sms == 0 && calls == 0 ? tr("No SMS or call alerts") : tr("SMS: ") + localNumber(sms) + tr(" · Call: ") + localNumber(calls);
                // The bounds check guards against a run when memberRows_ no longer has this row.
                if (at < memberRows_.size()) memberRows_[at].second = text;
                return text;
            };
            auto* inner = new QWidget;
            auto* row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            row->addWidget(symbol(looks_, QStringLiteral("person"), ColorRole::onSurfaceVariant, 24, inner));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            // One line, cut; a phone number keeps its left-to-right order on a Persian or Arabic page.
            const bool named = member.name && !member.name->trimmed().isEmpty();
            texts->addWidget(new ElidedLabel(named ? name : ltrIsolate(name), 15, QFont::Medium, std::nullopt, false, inner));
            QLabel* countLine = followingLabel(texts_, looks_, counts, 13, QFont::Normal, ColorRole::onSurfaceVariant, false, inner);
            // Alignment depends on the layout direction, so it is a setter too, run again when
            // changeEvent sees the direction change.
            looks_.with(countLine, [this](QLabel* l) { alignToReadingStart(l, layoutDirection()); });
            texts->addWidget(countLine);
            row->addLayout(texts, 1);
            auto* chevron = new QLabel(inner);
            // The arrow points towards the end of the line: left on a right-to-left page, right
            // otherwise.
            looks_.with(chevron, [this](QLabel* l) {
                l->setPixmap(AppIcons::pixmap(layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
                                              AppTheme::current()[ColorRole::onSurfaceVariant], 20, l->devicePixelRatioF()));
            });
            row->addWidget(chevron);
            // The member is captured by value, because the loop's reference points into the
            // state's list, which may have changed by the time of the click.
            auto* card = new AppCard(inner, AppCard::Handlers{[this, member] { _openMemberAlerts(member); }, {}, {}},
                                     QMargins(14, 10, 14, 10));
            card->setObjectName(QStringLiteral("member-row-") + member.id);
            rows_->addWidget(card);
            memberWidgets_.append(card);
        }
    }

    auto* info = new QWidget;
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->setSpacing(10);
    infoRow->addWidget(symbol(looks_, QStringLiteral("info"), ColorRole::onSurfaceVariant, 20, info), 0, Qt::AlignTop);
    infoRow->addWidget(followingLabel(texts_, looks_,
                                      [] {
                                          return tr("Choose the alert methods for each event type. Cloud SMS and cloud calls are paid from the device's "
                                                    "SMS/call credit; push notifications are free.");
                                      },
                                      13, QFont::Normal, ColorRole::onSurfaceVariant, true, info),
                       1);
    auto* infoCard = new AppCard(info, {}, QMargins(14, 12, 14, 12));
    // The fill colour is registered as well, so the note follows a palette change without a
    // redraw.
    looks_.with(infoCard, [](AppCard* card) { card->setFillColor(AppTheme::current()[ColorRole::surfaceContainerLow]); });
    rows_->addWidget(infoCard);
    rows_->addStretch(1);
}

// Opens the sheet without waiting for it. Both callbacks hold guarded pointers, so they stay valid
// if the page closes while the sheet is open.
void NotificationSettingsV2::_showAlertRuleEditor(const QString& typeId) {
    QPointer<NotificationSettingsV2State> state(state_);
    // A function and not a fixed value, so the rule can be read from the state again. With the
    // state gone it gives an otherwise empty rule that uses the type id as its title too.
    const auto config = [state, typeId] { return state ? state->editorConfig(typeId) : _DirectRuleEditorSheet{NotificationEventType({}, typeId, typeId, {}), {}, {}, {}, {}, {}, {}}; };
    const auto save = [state, typeId](_RuleEditorResult result) { return saveRule(state, typeId, std::move(result)); };
    detach(showAlertRuleEditor(config, state_, save), "NotificationSettingsV2 rule editor");
}

// Packs what the member's page needs into route arguments, which MemberPaidAlertsV::fromArgs reads
// on the other side. The events and keys are taken at the moment of opening.
void NotificationSettingsV2::_openMemberAlerts(const DeviceMemberM& member) {
    const QList<PaidAlertEvent> events = state_->paidAlertEvents(state_->visibleEventTypes());
    const QSet<QString> keys = state_->initialPaidKeys(member, events);
    RouteArgs args;
    args.module = state_->module();
    args.extra = MemberPaidAlertsV::argsExtra(member, events, keys);
    // Set before the page is pushed, so that the route observer's callback knows the return from
    // it and reloads the counts.
    awaitingMemberPage_ = true;
    Navigator::pushNamed(MemberPaidAlertsV::kName, args);
}

// The base class handles the event first. The direction counts along with language and palette,
// because the chevrons and the count lines depend on it.
void NotificationSettingsV2::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::LanguageChange || type == QEvent::PaletteChange || type == QEvent::LayoutDirectionChange) refreshInPlace();
}

void NotificationSettingsV2::refreshInPlace() {
    // The same rows in the language and look in force; only a different set of rule cards is drawn anew.
    state_->retranslate();
    const QList<NotificationEventType> visible = state_->visibleEventTypes();
    const QList<AlertRuleCard*> shown = cards();
    bool sameCards = shown.size() == visible.size();
    // The sizes are compared first, so the loop cannot read past the shorter list, and it stops at
    // the first difference. Order matters: shown A, B against visible B, A is a different set and
    // leads to a redraw.
    for (qsizetype i = 0; sameCards && i < shown.size(); ++i) sameCards = shown[i]->eventTypeId() == visible[i].id;
    if (!sameCards) return redraw();
    // The title belongs to the app bar made in the constructor, not to the rows, so no setter in
    // texts_ covers it.
    scaffold_->appBar()->setTitle(tr("Notification Settings"));
    texts_.apply();
    looks_.apply();
    const QList<NotificationChannel> channels = state_->_deriveChannels();
    // The cards are not covered by the setters and get their event type, channels and source
    // states directly. The index fits both lists, as the check above found them equal in size and
    // order.
    for (qsizetype i = 0; i < shown.size(); ++i) shown[i]->refresh(visible[i], channels, state_->cloudState(), state_->directState());
}
