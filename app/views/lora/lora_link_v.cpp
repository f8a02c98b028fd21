/*
 * Shows one radio link and runs its test by sending requests to the module and drawing the
 * replies. Successful replies to read(), start() and stop() go through adopt(), which replaces
 * diag_, resets the age and lets schedule() pick the poll rate. redraw() then either refreshes the
 * existing widgets through updateInPlace() or builds the rows anew. reading_ guards the reads and
 * busy_ guards start and stop, so a poll may overlap a command. After each wait the coroutines
 * check a page guard before they touch members, because the screen may have closed meanwhile.
 */
#include "views/lora/lora_link_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "theme/app_theme.h"
#include "views/lora/lora_parts.h"
#include "views/lora/lora_texts.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/adaptive.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// A label and its value at the end of the row.
QWidget* valueRow(const QString& label, const QString& value, const QString& name) {
    // The row carries the caller's name and its value label the fixed name "value";
    // updateInPlace() finds the label in these two steps, so both names have to stay in step with
    // it.
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(plainLabel(label, TextStyles::bodySmall), 1);
    QLabel* shown = plainLabel(value, TextStyles::bodyMedium, QFont::Medium, std::nullopt, false);
    shown->setObjectName(QStringLiteral("value"));
    layout->addWidget(shown);
    return row;
}

// A missing measurement shows as a dash, so it cannot be mistaken for a measured 0 %.
QString percentOrDash(std::optional<int> percent) { return percent ? localPercent(*percent) : QStringLiteral("—"); }

QLabel* verdictLabel(LoRaTestVerdict verdict) {
    const ColorRole colour = verdict == LoRaTestVerdict::tooFew ? ColorRole::onSurfaceVariant
                             : verdict == LoRaTestVerdict::good ? ColorRole::primary
                             : verdict == LoRaTestVerdict::weak ? ColorRole::tertiary
                                                                : ColorRole::error;
    QLabel* label = plainLabel(LoRaTexts::verdict(verdict), TextStyles::bodyMedium + 1, QFont::DemiBold, colour);
    label->setObjectName(QStringLiteral("lora-test-verdict"));
    // Kept on the label so that updateInPlace() can tell whether the verdict has changed without
    // comparing translated texts.
    label->setProperty("verdict", int(verdict));
    return label;
}

}  // namespace

// module_ is declared before client_, so it is copied before the parameter is moved into the
// client. Swapping the two members in the header would copy from a moved-from module.
LoRaLinkV::LoRaLinkV(ModuleVM module, qint64 nodeNumber, std::chrono::milliseconds fastPoll, std::chrono::milliseconds slowPoll,
                     QWidget* parent)
    : QWidget(parent), module_(module), client_(std::move(module)), nodeNumber_(nodeNumber), fastPoll_(fastPoll), slowPoll_(slowPoll) {
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(LoRaTexts::nodeName(nodeNumber)));
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(16, 12, 16, 16);
    body_->setSpacing(8);
    QScrollArea* scroll = adaptivePageScroll(content, 680, 760, 840);
    scaffold_->setBody(scroll);
    // Draws the page before the first answer and creates action_; the button stays disabled
    // because there is no link yet.
    redraw();
    detach(read(), "LoRaLinkV::read");
    // Ages the last reading by a second between polls, so the row's age moves on without a
    // request. A new reading sets it back to 0 in adopt().
    tick_ = Clock::I().every(1s, this, [this] {
        if (!diag_) return;
        ageMs_ += 1000;
        redraw();
    });
}

// The timers go first, so no new poll or tick starts while the screen is taken down. If the
// window's close event has already sent the stop, the call here does nothing.
LoRaLinkV::~LoRaLinkV() {
    poll_.cancel();
    tick_.cancel();
    stopOwnTestOnLeaving();
}

void LoRaLinkV::showEvent(QShowEvent* event) {
    // The top window is looked up when the screen is shown, since the parent may not be final in
    // the constructor. Showing again does no harm: Qt keeps one entry per filter object.
    if (QWidget* top = window(); top != this) top->installEventFilter(this);
    QWidget::showEvent(event);
}

bool LoRaLinkV::eventFilter(QObject* watched, QEvent* event) {
    // The close event is only observed and passed on, so the window still decides whether it
    // closes.
    if (event->type() == QEvent::Close && watched == window()) stopOwnTestOnLeaving();
    return QWidget::eventFilter(watched, event);
}

void LoRaLinkV::stopOwnTestOnLeaving() {
    if (stoppedOnLeaving_) return;
    const std::optional<LoRaTestM> current = test();
    // Stops a test only if its id is the one start() stored and the last reading says it is
    // running. A test begun elsewhere on the same node is left alone.
    if (!ownTestId_ || !current || current->id != *ownTestId_ || !current->running || !diag_ || !diag_->mid || !diag_->bt) return;
    // Set before sending, because the window's close event and the destructor can both come here
    // for the same test.
    stoppedOnLeaving_ = true;
    // Sent without waiting: the client copy lives in the request's own frame.
    auto send = [](DeviceLoRaClient client, Json request, bool localOnly) -> Task<> { co_await client.send(std::move(request), localOnly); };
    detach(send(client_, LoRaRequests::testStop(*diag_->bt, current->id, *diag_->mid), !cloudAllowed()), "LoRaLinkV::stopOnLeaving");
}

bool LoRaLinkV::cloudAllowed() const { return module_.firmwareAtLeast(QStringLiteral("4.105+507")); }

std::optional<LoRaTestM> LoRaLinkV::test() const {
    if (!diag_ || !diag_->test || diag_->test->nodeNumber != nodeNumber_) return std::nullopt;
    return diag_->test;
}

// Null before the first reading or when the node is not in it. Callers fetch it afresh instead of
// keeping it, as adopt() replaces diag_.
const LoRaLinkM* LoRaLinkV::link() const { return diag_ ? diag_->link(nodeNumber_) : nullptr; }

std::optional<std::chrono::milliseconds> LoRaLinkV::pollInterval() const {
    if (!poll_.isActive()) return std::nullopt;
    return pollEvery_;
}

Task<> LoRaLinkV::read() {
    // A poll that falls due while the previous read is still waiting is dropped, not queued.
    if (reading_) co_return;
    const PageGuard self(this);
    reading_ = true;
    // A copy in the coroutine's frame, so the request does not depend on the widget, which may be
    // destroyed during the wait.
    const DeviceLoRaClient client = client_;
    const LoRaReply reply = co_await client.send(LoRaRequests::diagConnections(), !self->cloudAllowed());
    if (!self) co_return;
    self->reading_ = false;
    if (reply.failed) {
        // diag_ is left as it was, so the last good reading stays on screen beside the error and
        // keeps ageing.
        self->error_ = LoRaTexts::replyError(reply);
    } else {
        self->error_.reset();
        self->adopt(reply.params);
    }
    self->redraw();
}

void LoRaLinkV::adopt(const std::optional<Json>& params) {
    diag_ = LoRaDiagM::fromParams(params);
    ageMs_ = 0;
    // Has to follow the assignment of diag_, because schedule() judges by the test in the new
    // reading.
    schedule();
}

void LoRaLinkV::schedule() {
    const std::optional<LoRaTestM> current = test();
    const std::chrono::milliseconds wanted = current && current->running ? fastPoll_ : slowPoll_;
    // A timer that already has the right interval keeps running; restarting it at each reading
    // would push the next poll back by the time the reply took. When a test starts or ends, the
    // interval differs and the timer is replaced.
    if (poll_.isActive() && pollEvery_ == wanted) return;
    poll_.cancel();
    pollEvery_ = wanted;
    poll_ = Clock::I().every(wanted, this, [this] { detach(read(), "LoRaLinkV::read"); });
}

Task<> LoRaLinkV::start() {
    // bt and mid come from a reading, so a test cannot start before one has arrived that holds
    // both. busy_ stops a second press during the wait.
    if (busy_ || !diag_ || !diag_->mid || !diag_->bt) co_return;
    const PageGuard self(this);
    const qint64 id = loraTestId(Clock::I().now().millis());
    busy_ = true;
    error_.reset();
    redraw();
    const DeviceLoRaClient client = client_;
    // Copied before the wait: a poll may replace diag_ meanwhile, and the stop request below needs
    // both values even after the screen is gone.
    const auto bt = *diag_->bt;
    const auto mid = *diag_->mid;
    const bool localOnly = !cloudAllowed();
    const LoRaReply reply = co_await client.send(LoRaRequests::testStart(bt, id, nodeNumber_, mid), localOnly);
    // ownTestId_ is not set until the reply is handled, so the destructor could not have stopped
    // this test; this frame still knows its id.
    if (!self) {
        // The screen was closed while the module took the test: leaving stops the screen's own test.
        if (!reply.failed) (void)co_await client.send(LoRaRequests::testStop(bt, id, mid), localOnly);
        co_return;
    }
    self->busy_ = false;
    if (reply.failed) {
        self->error_ = LoRaTexts::replyError(reply);
    } else {
        // Stored only after the module accepted the start, which makes this the test that
        // stopOwnTestOnLeaving() may stop.
        self->ownTestId_ = id;
        self->adopt(reply.params);
    }
    self->redraw();
}

Task<> LoRaLinkV::stop() {
    const std::optional<LoRaTestM> current = test();
    // test() returns a value only when diag_ is set, so diag_ can be read here without its own
    // check. Unlike leaving, the button also stops a test that this screen did not start.
    if (busy_ || !current || !diag_->mid || !diag_->bt) co_return;
    const PageGuard self(this);
    busy_ = true;
    redraw();
    const DeviceLoRaClient client = client_;
    const LoRaReply reply = co_await client.send(LoRaRequests::testStop(*self->diag_->bt, current->id, *self->diag_->mid), !self->cloudAllowed());
    if (!self) co_return;
    self->busy_ = false;
    if (reply.failed) self->error_ = LoRaTexts::replyError(reply);
    else self->adopt(reply.params);
    self->redraw();
}

// Returns false when the rows have to be built anew: their key differs or nothing has been drawn
// yet. Widgets are found by the object names given in redraw(), so a name changed there has to
// change here too.
bool LoRaLinkV::updateInPlace(const QString& rows) {
    // The same rows as drawn last: texts and values change where they stand, so the focused button
    // stays focused and a press on it is not lost.
    if (rows != shownRows_ || !action_) return false;
    const LoRaLinkM* shown = link();
    const std::optional<LoRaProfileM> profile = diag_ ? diag_->profile : std::nullopt;
    if (shown) {
        if (auto* row = findChild<LoRaLinkRow*>(QStringLiteral("lora-link-%1").arg(shown->nodeNumber))) row->setReading(*shown, shown->signal(profile), ageMs_);
    }
    const std::optional<LoRaTestM> current = test();
    const auto setText = [this](const QString& name, const QString& text) {
        if (auto* label = findChild<QLabel*>(name); label && label->text() != text) label->setText(text);
    };
    // The unconfirmed state has one fixed sentence and no values, so there is nothing to refresh
    // for it.
    if (current && current->state != QLatin1String("capability_unconfirmed")) {
        if (current->state == QLatin1String("running")) setText(QStringLiteral("lora-test-state"), LoRaTexts::testRunning(current->elapsedMs, current->durationMs));
        if (progress_) {
            // 15000 of 60000 ms gives 0.25 and the bar shows 250 of 1000. A duration below 1
            // counts as no progress, which avoids a division by zero, and an overrun stops at the
            // full bar.
            const double share = current->durationMs < 1 ? 0 : std::clamp(double(current->elapsedMs) / double(current->durationMs), 0.0, 1.0);
            progress_->setValue(int(share * 1000));
        }
        const std::optional<int> here = shown ? shown->signal(profile) : std::nullopt;
        const std::optional<int> remote = current->remoteSignal(profile);
        if (auto* row = findChild<QWidget*>(QStringLiteral("lora-signal-here"))) row->findChild<QLabel*>(QStringLiteral("value"))->setText(percentOrDash(here));
        if (auto* row = findChild<QWidget*>(QStringLiteral("lora-signal-remote"))) row->findChild<QLabel*>(QStringLiteral("value"))->setText(percentOrDash(remote));
        setText(QStringLiteral("lora-test-answered"), LoRaTexts::testAnswered(current->answered, current->sent()));
        // The verdict changes its colour with its text: its label alone is made anew, in its place.
        if (auto* verdict = findChild<QLabel*>(QStringLiteral("lora-test-verdict"))) {
            auto* column = qobject_cast<QVBoxLayout*>(verdict->parentWidget()->layout());
            const LoRaTestVerdict now = loraTestVerdict(current->answered, current->sent(), here, remote);
            if (column && verdict->property("verdict").toInt() != int(now)) {
                QLabel* made = verdictLabel(now);
                // Inserting at the old label's index puts the new one in its place; the old one is
                // hidden at once because its deletion waits for the event loop.
                column->insertWidget(column->indexOf(verdict), made);
                verdict->hide();
                verdict->deleteLater();
            }
        }
    }
    const bool reachable = cloudAllowed() || client_.localAvailable();
    // Stopping asks only that no command is waiting. Starting also needs a way to the module and a
    // link that is connected and testable.
    if (current && current->running) action_->setEnabled(!busy_);
    else action_->setEnabled(!busy_ && reachable && shown && shown->connected && shown->testable);
    return true;
}

void LoRaLinkV::redraw() {
    const LoRaLinkM* shownNow = link();
    const std::optional<LoRaTestM> testNow = test();
    // The key holds what decides which rows exist, for example
    // "link:7:1:1|reachable:1|test:running|running:1". Age, elapsed time, signals and answer
    // counts are left out, so their changes go through updateInPlace(). A new row whose presence
    // depends on something else needs its condition added here.
    QStringList parts;
    if (shownNow) parts << QStringLiteral("link:%1:%2:%3").arg(shownNow->nodeNumber).arg(shownNow->enabled).arg(shownNow->connected);
    parts << QStringLiteral("reachable:%1").arg(cloudAllowed() || client_.localAvailable());
    if (testNow) parts << QStringLiteral("test:") + testNow->state << QStringLiteral("running:%1").arg(testNow->running);
    if (error_) parts << QStringLiteral("error:") + *error_;
    const QString rows = parts.join(QLatin1Char('|'));
    if (updateInPlace(rows)) return;
    shownRows_ = rows;

    clearLayout(body_);
    // The bar belonged to the rows just cleared and is made again only for a running test. action_
    // needs no reset, as both branches at the end assign it.
    progress_ = nullptr;
    const LoRaLinkM* shown = link();
    const std::optional<LoRaProfileM> profile = diag_ ? diag_->profile : std::nullopt;
    if (shown) body_->addWidget(new AppCard(new LoRaLinkRow(*shown, shown->signal(profile), ageMs_, nullptr, false), {}, QMargins(16, 8, 16, 8)));

    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(LoRaTexts::tr("Sends test messages for a minute and measures both directions. Commands still go through, a little slower."),
                                 TextStyles::bodySmall));
    const bool reachable = cloudAllowed() || client_.localAvailable();
    if (!reachable) {
        QLabel* local = plainLabel(LoRaTexts::tr("Needs the local network"), TextStyles::bodySmall, QFont::Normal, ColorRole::error);
        local->setObjectName(QStringLiteral("lora-needs-local"));
        column->addWidget(local);
    }
    const std::optional<LoRaTestM> current = test();
    if (current && current->state == QLatin1String("capability_unconfirmed")) {
        QLabel* silent = plainLabel(LoRaTexts::tr("The other device did not answer the test."), TextStyles::bodyMedium, QFont::Normal, ColorRole::error);
        silent->setObjectName(QStringLiteral("lora-test-state"));
        column->addWidget(silent);
    } else if (current) {
        // "negotiating", "running" and "stopped" have their own headings; any other state that
        // reaches this branch reads as finished.
        QString heading;
        if (current->state == QLatin1String("negotiating")) heading = LoRaTexts::tr("Checking the other device…");
        else if (current->state == QLatin1String("running")) heading = LoRaTexts::testRunning(current->elapsedMs, current->durationMs);
        else if (current->state == QLatin1String("stopped")) heading = LoRaTexts::tr("Test stopped");
        else heading = LoRaTexts::tr("Test finished");
        QLabel* state = plainLabel(heading, TextStyles::titleMedium, QFont::Medium);
        state->setObjectName(QStringLiteral("lora-test-state"));
        column->addWidget(state);
        // Follows the running flag and not the state text, so the bar can also show under a
        // heading other than the running one.
        if (current->running) {
            progress_ = new QProgressBar;
            progress_->setObjectName(QStringLiteral("lora-test-progress"));
            progress_->setRange(0, 1000);
            progress_->setTextVisible(false);
            progress_->setFixedHeight(6);
            const double share = current->durationMs < 1 ? 0 : std::clamp(double(current->elapsedMs) / double(current->durationMs), 0.0, 1.0);
            progress_->setValue(int(share * 1000));
            column->addWidget(progress_);
        }
        const std::optional<int> here = shown ? shown->signal(profile) : std::nullopt;
        const std::optional<int> remote = current->remoteSignal(profile);
        column->addWidget(valueRow(LoRaTexts::tr("Signal here"), percentOrDash(here), QStringLiteral("lora-signal-here")));
        column->addWidget(valueRow(LoRaTexts::tr("Signal at the other end"), percentOrDash(remote), QStringLiteral("lora-signal-remote")));
        QLabel* answered = plainLabel(LoRaTexts::testAnswered(current->answered, current->sent()), TextStyles::bodySmall);
        answered->setObjectName(QStringLiteral("lora-test-answered"));
        column->addWidget(answered);
        column->addWidget(verdictLabel(loraTestVerdict(current->answered, current->sent(), here, remote)));
    }
    if (error_) {
        QLabel* error = plainLabel(*error_, TextStyles::bodySmall, QFont::Normal, ColorRole::error);
        error->setObjectName(QStringLiteral("lora-test-error"));
        column->addWidget(error);
    }
    // The button callbacks hold the guard instead of a bare this, so a click handled after the
    // screen is gone does nothing.
    const PageGuard self(this);
    if (current && current->running) {
        action_ = new AppButton(LoRaTexts::tr("Stop"), [self] { if (self) detach(self->stop(), "LoRaLinkV::stop"); }, AppButtonVariant::secondary);
        action_->setObjectName(QStringLiteral("lora-test-stop"));
        action_->setEnabled(!busy_);
    } else {
        action_ = new AppButton(LoRaTexts::tr("Test link"), [self] { if (self) detach(self->start(), "LoRaLinkV::start"); });
        action_->setObjectName(QStringLiteral("lora-test-start"));
        action_->setEnabled(!busy_ && reachable && shown && shown->connected && shown->testable);
    }
    column->addWidget(action_, 0, Qt::AlignRight);
    body_->addWidget(new AppCard(card));
    // Takes up the spare height, so the cards stay together at the top.
    body_->addStretch(1);
}
