/*
 * Shows a module's range setting and its radio links and keeps them fresh. load(), run by the
 * refresh, and pollOnce(), run by a timer, both go through fetch(), which stores the readings or
 * error texts and calls redraw(). A second timer adds to ageMs_ each second, so the ages move on
 * between readings. Opening a sub-screen stops both timers; coming back restarts them and
 * refreshes. redraw() describes each card's rows as a list of keys and rebuilds a card when its
 * list changes, otherwise it updates the texts in place.
 */
#include "views/lora/lora_v.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "services/jrpc.h"
#include "theme/app_theme.h"
#include "views/device_details/module_routes.h"
#include "views/lora/lora_routes.h"
#include "views/lora/lora_parts.h"
#include "views/lora/lora_texts.h"
#include "views/route_args.h"
#include "wids/adaptive.h"
#include "wids/c_scaffold.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/pull_to_refresh.h"
#include "wids/tap_release.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace {

// The Radio card's one row: "Range and channel" with the current setting, opening the range screen.
class RangeRow : public QWidget {
public:
    // An empty onTap gives a disabled row that still shows its text and chevron. This is fixed at
    // construction, so LoRaV builds a new row when the range becomes available or is lost.
    RangeRow(const QString& subtitle, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("lora-range-row"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(LoRaTexts::tr("Range and channel"), TextStyles::bodyMedium, QFont::Medium));
        detail_ = plainLabel(subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        detail_->setObjectName(QStringLiteral("lora-range-subtitle"));
        texts->addWidget(detail_);
        row->addLayout(texts, 1);
        row->addWidget(loraChevron());
        setEnabled(static_cast<bool>(onTap_));
        if (onTap_) {
            setCursor(Qt::PointingHandCursor);
            // Reached with Tab, run with Space or Enter, like every row a click runs.
            enableKeyActivation(this, [this] { onTap_(); }, 8);
        }
    }
    void setSubtitle(const QString& subtitle) {
        if (detail_->text() != subtitle) detail_->setText(subtitle);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && isTapRelease(*this, *event)) onTap_();
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
    QLabel* detail_ = nullptr;
};

}  // namespace

LoRaV::LoRaV(ModuleVM module, std::chrono::milliseconds pollInterval, bool, QWidget* parent)
    : QWidget(parent), module_(module), client_(std::move(module)), pollInterval_(pollInterval) {
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(QStringLiteral("LoRa")));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(4);
    radio_ = new LoRaSection(LoRaTexts::tr("Radio"));
    links_ = new LoRaSection(LoRaTexts::tr("Links"));
    column->addWidget(radio_);
    column->addWidget(links_);
    column->addStretch(1);
    QScrollArea* scroll = adaptivePageScroll(content, 680, 760, 840);
    // The callback may outlive the page, so it holds a guard instead of a bare pointer.
    pull_ = new PullToRefresh(scroll, this, [self = PageGuard(this)]() -> Task<> {
        if (self) co_await self->load();
    });
    pull_->refreshButton()->setObjectName(QStringLiteral("lora-refresh"));
    scaffold_->appBar()->setActions({pull_->refreshButton()});
    scaffold_->setBody(scroll);

    // openLink and openRange set subScreenOpen_, so this callback does nothing unless one of them
    // has run since the last return.
    appRouteObserver().subscribe(this, [] {}, [self = PageGuard(this)] {
        if (self && self->subScreenOpen_) self->subScreenClosed();
    });
    // rangeSubtitle() can ask pull_ whether a refresh is running, so pull_ has to exist before
    // this first draw.
    redraw();
    // The first reading runs as a refresh, so the button shows it; the timers start beside it.
    loading_ = false;
    // load() returns at once while loading_ is set, which is why the flag is cleared just before
    // this call.
    pull_->trigger();
    startTimers();
}

LoRaV::~LoRaV() { stopTimers(); }

Task<> LoRaV::load() {
    const PageGuard self(this);
    if (loading_) co_return;
    // Stays set until fetch() has its replies. Until then further loads and poll ticks return
    // early, and a range row without a reading or an error says "Loading…".
    loading_ = true;
    redraw();
    co_await self->fetch(true);
}

Task<> LoRaV::fetch(bool withRange) {
    const PageGuard self(this);
    const DeviceLoRaClient client = client_;
    // The configuration is asked for when the caller wants the range and the module supports range
    // or pairing; the links are asked for on each fetch.
    const bool askRange = withRange && (module_.supportsLoRaRange() || module_.supportsLoRaPairing());
    // Both requests run together.
    std::optional<Task<LoRaReply>> rangeTask;
    if (askRange) rangeTask.emplace(client.send(JRPC::config_get()));
    Task<LoRaReply> diagTask = client.send(LoRaRequests::diagConnections());
    std::optional<LoRaReply> rangeReply;
    if (rangeTask) rangeReply = co_await std::move(*rangeTask);
    const LoRaReply diagReply = co_await std::move(diagTask);
    // One check after both replies is enough, because no member is touched between the two awaits.
    // Past this point the page is reached through self.
    if (!self) co_return;

    self->loading_ = false;
    if (rangeReply) {
        // A failed request leaves the last range_ in place. Its error text shows in the row just
        // while there is no range at all.
        if (rangeReply->failed) {
            self->rangeError_ = LoRaTexts::replyError(*rangeReply);
        } else {
            self->range_ = LoRaRangeM::fromConfigParams(rangeReply->params);
            // The raw map is kept beside the parsed range because openRange() passes it on to the
            // range screen. The params are dereferenced after the parse has succeeded, and both
            // fields are set or emptied together.
            self->rangeMap_ = self->range_ ? std::optional<Json>((*rangeReply->params)["rg"]) : std::nullopt;
            self->rangeError_.reset();
        }
    }
    if (!diagReply.failed) {
        self->diag_ = LoRaDiagM::fromParams(diagReply.params);
        // The ages in a reading count from the moment it arrives, so the added time starts again
        // at zero. After a failed request the old links and their growing age stay.
        self->ageMs_ = 0;
        // The next tick comes one full second after the reading.
        if (self->tick_.isActive()) {
            // Without this restart, a tick due 100 ms after the reading would add 1000 ms to ages
            // that are 100 ms old. A stopped timer is left stopped, since the reply may come after
            // a sub-screen has opened.
            self->tick_.cancel();
            self->startTick();
        }
    }
    // Written on each fetch, so a successful reply also removes the earlier error.
    self->linksError_ = diagReply.failed ? std::optional<QString>(LoRaTexts::replyError(diagReply)) : std::nullopt;
    self->redraw();
}

// Each timer is started just when it isn't running, so a repeated call makes no second one.
void LoRaV::startTimers() {
    if (!poll_.isActive()) poll_ = Clock::I().every(pollInterval_, this, [this] { detach(pollOnce(), "LoRaV::pollOnce"); });
    if (!tick_.isActive()) startTick();
}

void LoRaV::startTick() {
    tick_ = Clock::I().every(1s, this, [this] {
        // Before the first reading there is no age to move on, so the tick changes nothing.
        if (!diag_) return;
        ageMs_ += 1000;
        redraw();
    });
}

void LoRaV::stopTimers() {
    poll_.cancel();
    tick_.cancel();
    poll_ = {};
    tick_ = {};
}

Task<> LoRaV::pollOnce() {
    // Skips this tick while a load, another poll or a refresh is running, so a slow module isn't
    // sent overlapping requests.
    if (loading_ || polling_ || pull_->isRefreshing()) co_return;
    const PageGuard self(this);
    polling_ = true;
    // A poll reads the links, and adds the configuration just while a range change is running, to
    // see it end. A settled range is read again by load().
    co_await self->fetch(self->range_ && self->range_->state == LoRaRangeState::switching);
    if (self) self->polling_ = false;
}

void LoRaV::openLink(qint64 nodeNumber) {
    // The timers stop before the push, so this screen doesn't go on polling the module underneath
    // the one that opens. The flag is set before it too, so that the return is recognised.
    stopTimers();
    subScreenOpen_ = true;
    Navigator::pushNamed(ModuleRoutes::kLoRaLinkV, LoRaLinkArgs{module_, nodeNumber}.toRoute());
}

void LoRaV::openRange() {
    // The range screen is built from the map, so there is nothing to open until a reading has
    // given both.
    if (!range_ || !rangeMap_) return;
    stopTimers();
    subScreenOpen_ = true;
    Navigator::pushNamed(ModuleRoutes::kLoRaRangeV, LoRaRangeArgs{module_, *rangeMap_}.toRoute());
}

void LoRaV::subScreenClosed() {
    // Cleared first, so a later return from some other page doesn't refresh again. The refresh
    // goes through load(), which also reads the range that the sub-screen may have changed.
    subScreenOpen_ = false;
    startTimers();
    pull_->trigger();
}

QString LoRaV::rangeSubtitle() const {
    // A known range wins over a later error. Without one, the order is the error, then "Loading…"
    // while a request runs, then an empty text.
    if (!range_) return rangeError_ ? *rangeError_ : loading_ || pull_->isRefreshing() ? LoRaTexts::tr("Loading…") : QString();
    QString text = LoRaTexts::presetLabel(range_->preset()) + QStringLiteral(" · ") + LoRaTexts::channelLabel(range_->channel());
    if (range_->state == LoRaRangeState::switching) text += QLatin1Char('\n') + *LoRaTexts::rangeStateText(*range_);
    return text;
}

void LoRaV::redraw() {
    // Every second the age of the reading moves on: rows that stay the same rows change their texts in
    // place, so a focused or pressed row is still there for the key or the click. Each card is laid
    // out anew only when its own set of rows changes: a link's turn leaves the range row as it is.
    const bool rangeRow = module_.supportsLoRaRange() || range_.has_value();
    QStringList radioRows;
    // The two keys differ because a row without a range has no tap handler, so the first reading
    // must replace the row, not just its text.
    if (rangeRow) radioRows << (range_ ? QStringLiteral("range") : QStringLiteral("range-off"));
    // A link's key holds what its row fixes at construction: node 3, enabled, not connected and
    // not the base, gives "link:3:1:0:0". Signal and age are left out because setReading can
    // change them in place.
    QStringList linkRows;
    if (linksError_) linkRows << QStringLiteral("error");
    if (diag_) {
        if (diag_->links.isEmpty()) linkRows << QStringLiteral("none");
        for (const LoRaLinkM& link : diag_->links)
            linkRows << QStringLiteral("link:%1:%2:%3:%4").arg(link.nodeNumber).arg(link.enabled).arg(link.connected).arg(link.isBase);
    }

    // An empty shownRadioRows_ means nothing has been drawn yet, which differs from an empty list
    // of rows.
    if (!shownRadioRows_ || radioRows != *shownRadioRows_) {
        shownRadioRows_ = radioRows;
        radio_->clear();
        if (rangeRow)
            radio_->rows()->addWidget(new RangeRow(rangeSubtitle(), range_ ? std::function<void()>([this] { openRange(); }) : nullptr));
    } else if (auto* range = radio_->findChild<RangeRow*>(QStringLiteral("lora-range-row"))) {
        range->setSubtitle(rangeSubtitle());
    }

    if (shownLinkRows_ && linkRows == *shownLinkRows_) {
        // The key says just that there is an error, so its wording can change, say from a time-out
        // to a connection error, without a rebuild.
        if (auto* error = links_->findChild<QLabel*>(QStringLiteral("lora-links-error")); error && linksError_ && error->text() != *linksError_)
            error->setText(*linksError_);
        if (diag_) {
            for (const LoRaLinkM& link : diag_->links) {
                // Rows are found by the object name that LoRaLinkRow gives itself, so the two
                // patterns must stay the same.
                if (auto* row = links_->findChild<LoRaLinkRow*>(QStringLiteral("lora-link-%1").arg(link.nodeNumber)))
                    row->setReading(link, link.signal(diag_->profile), ageMs_);
            }
        }
        return;
    }
    shownLinkRows_ = linkRows;
    links_->clear();
    if (linksError_) {
        QLabel* error = plainLabel(*linksError_, TextStyles::bodySmall, QFont::Normal, ColorRole::error);
        error->setObjectName(QStringLiteral("lora-links-error"));
        links_->rows()->addWidget(error);
    }
    // No early return after an error: the last known links are still listed below it. Before the
    // first reading there is nothing to list.
    if (!diag_) return;
    if (diag_->links.isEmpty()) {
        QLabel* none = plainLabel(LoRaTexts::tr("No links."), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        none->setObjectName(QStringLiteral("lora-no-links"));
        links_->rows()->addWidget(none);
    }
    for (const LoRaLinkM& link : diag_->links) {
        // The handler captures the number, not the link, because diag_ is replaced by each new
        // reading and a reference into it would dangle.
        const qint64 node = link.nodeNumber;
        std::function<void()> onTap;
        // A disabled link keeps an empty handler, so its row has no chevron and can't be opened.
        if (link.enabled) onTap = [this, node] { openLink(node); };
        links_->rows()->addWidget(new LoRaLinkRow(link, link.signal(diag_->profile), ageMs_, onTap, true));
    }
}
