/*
 * Draws the entry page of support and keeps it in step with the server. A load fetches the support
 * configuration and the ticket list, stores them together and then has rebuild() throw away the
 * whole content column and draw it anew from the members, so what is on screen follows loading_,
 * error_, configuration_ and list_. Texts are registered as functions in texts_, which lets a
 * language switch reword the existing widgets without a rebuild. Taps open the form or a
 * conversation through the Navigator, and the route observer starts another load when the user
 * comes back.
 */
#include "views/support/support_hub_v.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "services/rpc_remote_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/route_args.h"
#include "views/support/support_page_components.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_routes.h"
#include "views/support/support_ticket_v.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/follow_theme.h"
#include "wids/plain_label.h"
#include "wids/pull_to_refresh.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The order matters here: rebuild() fills content_ and reads the app bar from scaffold_, so both
// are in place before it is called.
SupportHubV::SupportHubV(QWidget* parent) : QWidget(parent), scaffold_(new CScaffold(this)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);
    auto* content = new QWidget;
    content_ = new QVBoxLayout(content);
    content_->setContentsMargins(0, 12, 0, 12);
    content_->setSpacing(14);
    QScrollArea* list = adaptivePageScroll(content, 840, 1120, 1240);
    list->setObjectName(QStringLiteral("support-hub-list"));
    // The task is returned rather than detached as elsewhere, so the pull gets the running load
    // itself.
    pull_ = new PullToRefresh(list, this, [this] { return _load(); });
    // The list's own heading carries the refresh button; the pull keeps F5 and the touch pull.
    pull_->refreshButton()->hide();
    scaffold_->setAppBar(new CAppBar2(tr("Contact support")));
    scaffold_->setBody(list);
    scaffold_->setBodyPadding(QMargins());
    // Back from a conversation or the form (also once the form gave way to a new conversation).
    const PageGuard self(this);
    // The observer holds this callback outside the page, so the guard is tested before the page is
    // touched.
    appRouteObserver().subscribe(this, {}, [self] {
        if (self) detach(self->_load(), "SupportHubV return");
    });
    // loading_ starts out true and list_ empty, so this first drawing already shows the spinner.
    rebuild();
    detach(_load(), "SupportHubV load");
}

// Counts only the tickets held in list_, so it is 0 until a load has succeeded and keeps its last
// value when a later one fails.
qint64 SupportHubV::activeCount() const {
    return std::count_if(list_.tickets.begin(), list_.tickets.end(), [](const SupportTicket& t) { return t.isActive(); });
}

qint64 SupportHubV::waitingCount() const {
    return std::count_if(list_.tickets.begin(), list_.tickets.end(), [](const SupportTicket& t) { return t.needsCustomerReply(); });
}

// cards_ holds weak pointers, so a card that has been deleted since is left out instead of being
// returned as null.
QList<QWidget*> SupportHubV::ticketCards() const {
    QList<QWidget*> cards;
    for (const auto& card : cards_)
        if (card) cards.append(card);
    return cards;
}

// Every way of loading ends up here. The page is redrawn twice: at the start, to disable the
// refresh button and perhaps show the spinner, and at the end with the result. In between only
// locals are written, as the page may be destroyed while the calls run.
Task<> SupportHubV::_load() {
    const PageGuard self(this);
    loading_ = true;
    rebuild();
    std::optional<SupportConfiguration> configuration;
    std::optional<SupportTicketList> tickets;
    std::exception_ptr failure;
    // Both calls run at once; the hub waits for both before it looks at either.
    Task<SupportConfiguration> configurationCall = RPC_Remote_Service::I().v1_support_configuration();
    Task<Json> listCall = RPC_Remote_Service::I().v1_support_tickets_list();
    try {
        configuration = co_await std::move(configurationCall);
    } catch (...) {
        // The failure is kept instead of leaving the coroutine, so the list call is still awaited
        // below.
        failure = std::current_exception();
    }
    try {
        tickets = SupportTicketList::fromJson(co_await std::move(listCall));
    } catch (...) {
        // When both calls fail, the first failure is the one kept and logged.
        if (!failure) failure = std::current_exception();
    }
    // From here on members are reached through the guard. If the page went away during the awaits,
    // the results are dropped with the coroutine.
    if (!self) co_return;
    // One failed call rejects both results: if the list arrives but the configuration does not,
    // the earlier list_ and configuration_ stay, and cards already listed remain on the page.
    if (failure) {
        self->error_ = failure;
        LogA::w(QStringLiteral("Support hub load failed: ") + Utils::generateErrorMessage(failure));
    } else {
        self->configuration_ = std::move(configuration);
        // Without a failure the second try block ran to its end, so tickets is known to hold a
        // value.
        self->list_ = std::move(*tickets);
        self->error_ = nullptr;
    }
    self->loading_ = false;
    self->rebuild();
}

// A language switch runs the registered setters again. A change of direction needs its own step
// because the arrow is a painted picture, which has to be drawn again to point the other way.
void SupportHubV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The rows stay, so a focused card and a press are kept; the cards put their own texts anew.
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    else if (event->type() == QEvent::LayoutDirectionChange && action_)
        if (auto* arrow = action_->findChild<QLabel*>(QStringLiteral("support-action-arrow"))) paintSupportActionArrow(arrow);
}

// Title and text come as functions, so texts_ can fetch the words again after a language switch.
// Call it only after rebuild() has cleared texts_, or the new setters would be cleared too. The
// panel has no parent until the caller adds it to content_.
QWidget* SupportHubV::buildEmpty(const QString& icon, std::function<QString()> title, std::function<QString()> text, bool retry) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(8);
    auto* badge = followTheme<QLabel>(new QLabel(inner), [icon](QLabel* badge) {
        badge->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[ColorRole::primary], 48, badge->devicePixelRatioF()));
    });
    badge->setAlignment(Qt::AlignCenter);
    column->addWidget(badge);
    auto* heading = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, true, inner);
    heading->setAlignment(Qt::AlignCenter);
    texts_.text(heading, std::move(title));
    column->addWidget(heading);
    auto* body = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, inner);
    body->setAlignment(Qt::AlignCenter);
    texts_.text(body, std::move(text));
    column->addWidget(body);
    if (retry) {
        auto* button = new AppButton(QString(), [this] { detach(_load(), "SupportHubV retry"); }, AppButtonVariant::secondary, {}, false, inner);
        button->setObjectName(QStringLiteral("support-hub-retry"));
        texts_.text(button, [] { return tr("Retry"); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    return new SupportSectionCard(inner);
}

// Clearing comes first: the old widgets go together with their text setters and card pointers, so
// a language switch reaches only what is drawn now. empty_ and spinner_ are reset because at most
// one of them is set again below.
void SupportHubV::rebuild() {
    clearLayout(content_);
    texts_.clear();
    cards_.clear();
    empty_ = nullptr;
    spinner_ = nullptr;
    // The app bar lies outside content_ and survives, but its setter was just cleared with the
    // others, so it is registered again on each rebuild.
    if (auto* bar = scaffold_->appBar()) texts_.with<CAppBar2>(bar, [](CAppBar2* bar) { bar->setTitle(tr("Contact support")); });
    // A label of a shared part found by its name, worded again on a language switch.
    const auto word = [this](QWidget* part, const char* name, std::function<QString()> text) {
        // The names looked up here must match the object names given in supportPageIntro() and
        // supportActionCard().
        texts_.text(part->findChild<QLabel*>(QLatin1String(name)), std::move(text));
        return part;
    };
    QWidget* intro = supportPageIntro(QString(), QString());
    word(intro, "support-intro-title", [] { return tr("How can we help?"); });
    content_->addWidget(word(intro, "support-intro-text", [] { return tr("Ask a question or report a problem, then follow the conversation here."); }));

    auto* grid = new AdaptiveGrid(1, 320, 12, 12);
    // The tap reads configuration_ when it happens, not when the card is built. As a failed reload
    // leaves the old configuration in place, the card goes on working after one.
    action_ = supportActionCard(QString(), QString(), [this] {
        // Nothing to offer before the configuration has loaded once.
        if (!configuration_) return;
        Navigator::pushNamed(SupportRoutes::kNewSupportTicketV, NewSupportTicketArgs{configuration_, {}, {}, {}, {}}.toRoute());
    });
    word(action_, "support-action-title", [] { return tr("Ask for help"); });
    word(action_, "support-action-text", [] { return tr("Your message becomes a support request you can return to at any time."); });
    grid->addTile(action_);
    content_->addWidget(grid);

    auto* metrics = new QWidget;
    auto* row = new QHBoxLayout(metrics);
    row->setContentsMargins(0, 0, 0, 0);
    // The number is fixed when the metric is built; new counts appear because _load() ends with a
    // rebuild.
    active_ = new SupportMetric(QString(), activeCount(), metrics);
    active_->setObjectName(QStringLiteral("support-metric-active"));
    texts_.text(active_->label(), [] { return tr("Active requests"); });
    row->addWidget(active_, 1);
    auto* divider = followTheme<QWidget>(new QWidget(metrics), [](QWidget* divider) {
        divider->setStyleSheet(QStringLiteral("background:%1;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    });
    divider->setFixedWidth(1);
    row->addWidget(divider);
    waiting_ = new SupportMetric(QString(), waitingCount(), metrics);
    waiting_->setObjectName(QStringLiteral("support-metric-waiting"));
    texts_.text(waiting_->label(), [] { return tr("Waiting for you"); });
    row->addWidget(waiting_, 1);
    content_->addWidget(new SupportSectionCard(metrics));

    auto* heading = new QHBoxLayout;
    QLabel* mine = plainLabel(QString(), TextStyles::titleLarge, QFont::Bold, std::nullopt, false);
    texts_.text(mine, [] { return tr("My requests"); });
    heading->addWidget(mine, 1);
    refresh_ = new QToolButton;
    refresh_->setObjectName(QStringLiteral("support-hub-refresh"));
    refresh_->setAutoRaise(true);
    followTheme<QToolButton>(refresh_, [](QToolButton* refresh) {
        refresh->setIcon(AppIcons::icon(QStringLiteral("refresh"), AppTheme::current()[ColorRole::onSurface]));
    });
    texts_.with<QToolButton>(refresh_, [](QToolButton* refresh) { refresh->setToolTip(tr("Refresh")); });
    // Nothing enables this button later: the rebuild at the end of a load replaces it with one
    // made while loading_ is false.
    refresh_->setEnabled(!loading_);
    connect(refresh_, &QToolButton::clicked, this, [this] { detach(_load(), "SupportHubV refresh"); });
    heading->addWidget(refresh_);
    content_->addLayout(heading);

    // The order of the cases matters. error_ is cleared only by a successful load, so during a
    // retry both loading_ and error_ are set, and testing loading_ first shows the spinner instead
    // of the old error. With three tickets listed, neither a reload nor a failure hides them: both
    // cases require an empty list.
    if (loading_ && list_.tickets.isEmpty()) {
        spinner_ = Utils::circularProgress();
        content_->addWidget(spinner_, 0, Qt::AlignHCenter);
    } else if (error_ && list_.tickets.isEmpty()) {
        empty_ = buildEmpty(QStringLiteral("cloud_off"), [] { return tr("Support is unavailable"); },
                            [] { return tr("We could not connect to support. Please try again shortly."); }, true);
        empty_->setObjectName(QStringLiteral("support-hub-unavailable"));
        content_->addWidget(empty_);
    } else if (!list_.tickets.isEmpty()) {
        for (const SupportTicket& ticket : list_.tickets) {
            // The id is copied for the tap handler, since the ticket belongs to list_, which the
            // next load replaces.
            const QString id = ticket.id;
            auto* card = new SupportTicketCard(ticket, [this, id] {
                Navigator::pushNamed(SupportRoutes::kSupportTicketV, SupportTicketArgs{id}.toRoute());
            });
            cards_.append(card);
            content_->addWidget(card);
        }
    } else {
        empty_ = buildEmpty(QStringLiteral("forum"), [] { return tr("No requests yet"); }, [] { return tr("Your support conversations will stay here."); },
                            false);
        empty_->setObjectName(QStringLiteral("support-hub-empty"));
        content_->addWidget(empty_);
    }
    // Takes up the spare height, so a short page keeps its rows at the top.
    content_->addStretch(1);
}
