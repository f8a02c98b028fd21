/*
 * Shows a live reading of one sensor with its findings, lets the user change the tank's two
 * distances, and prepares a support report. Each change of the feed schedules a rebuild, which
 * derives a fresh View and either updates the widgets where they stand or, when the set of parts
 * differs, builds the column again. Edits and reports are coroutines: saving_ and reporting_ block
 * a second run, and a guard on the page is tested after each wait before the page is used again.
 * Widgets are found again by their object names, so the builders and the updaters must agree on
 * those.
 */
#include "views/qelvo/qelvo_install_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_edit_name2.h"
#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "platform/checked_number.h"
#include "platform/errors.h"
#include "platform/navigator.h"
#include "services/communication_service.h"
#include "services/config_edit.h"
#include "services/handlers.h"
#include "services/jrpc.h"
#include "services/qelvo_report.h"
#include "services/rpc_remote_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/device_details/stored_sensor_doc.h"
#include "views/home/components/device_link_status.h"
#include "views/qelvo/qelvo_install_diagrams.h"
#include "views/qelvo/qelvo_install_guide_v.h"
#include "views/qelvo/qelvo_number_text.h"
#include "views/qelvo/qelvo_signal_quality.h"
#include "views/route_args.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_routes.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/guide_points.h"
#include "wids/key_activation.h"
#include "wids/keyboard_type.h"
#include "wids/plain_label.h"
#include "wids/sheet_drag_handle.h"
#include "wids/value_text.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>


namespace detail_qelvo_install_v {

using namespace std::chrono_literals;

QLabel* text(const QString& s, ColorRole role = ColorRole::onSurface, int size = TextStyles::bodyMedium,
             QFont::Weight weight = QFont::Normal) {
    return plainLabel(s, size, weight, role);
}

// A text after a symbol tinted `tint` (findings, readiness items). The label keeps the text alone, so
// a live update changes it in place.
QWidget* symbolLine(const QString& icon, ColorRole tint, QLabel* label) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* symbol = new QLabel;
    // The object name records which icon is shown; setSymbol finds the label by this prefix and
    // compares the rest.
    symbol->setObjectName(QStringLiteral("wlSymbol-") + icon);
    symbol->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[tint], 18, line->devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return line;
}

// The symbol of a line made by symbolLine, changed in place (a readiness item done meanwhile).
void setSymbol(QWidget* line, const QString& icon, ColorRole tint) {
    // A null line is ignored, and the same icon returns early without looking at the tint. An icon
    // must therefore come with one fixed tint, as check with primary and hourglass with tertiary
    // do here; a change of tint alone would not be drawn.
    if (!line) return;
    for (QLabel* symbol : line->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!symbol->objectName().startsWith(QStringLiteral("wlSymbol-"))) continue;
        if (symbol->objectName() == QStringLiteral("wlSymbol-") + icon) return;
        symbol->setObjectName(QStringLiteral("wlSymbol-") + icon);
        symbol->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[tint], 18, line->devicePixelRatioF()));
        return;
    }
}

// A label and its value on one line.
QWidget* row(const QString& label, const QString& value, const QString& name) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(text(label), 1);
    QLabel* shown = text(value, ColorRole::onSurface, TextStyles::titleMedium, QFont::DemiBold);
    shown->setObjectName(name);
    // Number and unit keep their order, as in "1.20 m", when the app runs in a right-to-left
    // language.
    shown->setLayoutDirection(Qt::LeftToRight);
    line->addWidget(shown, 0);
    return box;
}

QWidget* card(const QList<QWidget*>& parts, const QString& name) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (QWidget* part : parts) column->addWidget(part);
    auto* made = new AppCard(inner);
    made->setObjectName(name);
    return made;
}

// Free functions have no tr() of their own, so this text and the next one use the page's
// translation context. Both are shown in two places, the problems sheet and the report preparation
// card.
QString problemFixed() {
    return QELvoInstallV::tr("The reading stays fixed: an obstacle is reflecting the beam. Clear the path or move the sensor.");
}
QString problemDrops() {
    return QELvoInstallV::tr(
        "The reading drops out now and then (E4, no echo): foam, turbulence or the sensor not pointing straight down. "
        "Move it to a calmer spot and realign it.");
}

}  // namespace detail_qelvo_install_v

using namespace detail_qelvo_install_v;

QELvoInstallV::QELvoInstallV(ModuleVM module, qint64 sensorId, std::optional<qint64> tankType, OnTankSaved onTankSaved,
                             QWidget* parent)
    : QWidget(parent),
      feed_(new QelvoInstallFeed(std::move(module), sensorId, tankType, this)),
      onTankSaved_(std::move(onTankSaved)),
      scaffold_(new CScaffold(this)) {
    setObjectName(QStringLiteral("QELvoInstallV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    auto* bar = new CAppBar2(tr("Installation check"));
    auto* steps = new AppButton(QString(), [this] {
        // The module is read from the feed at the press, so the guide gets the feed's present one
        // and not the one this page was opened with.
        const ModuleVM module = feed_->module();
        QELvoInstallGuideV::openReadOnly(module, feed_->sensorId());
    }, AppButtonVariant::text, QStringLiteral("menu_book"));
    steps->setObjectName(QStringLiteral("wlCheckGuide"));
    steps->setToolTip(tr("Installation steps"));
    linkStatus_ = new DeviceLinkStatus(feed_->module(), false);
    linkStatus_->setObjectName(QStringLiteral("wlCheckLinkStatus"));
    bar->setActions({linkStatus_, steps});
    scaffold_->setAppBar(bar);
    // Tracks whether another route stands over this page. _report() leaves a completion in
    // uncovered_ while it waits; the exchange empties the member before completing it, so the same
    // completion is not fired twice and a resumed coroutine finds the member free.
    appRouteObserver().subscribe(this, [this] { covered_ = true; }, [this] {
        covered_ = false;
        if (uncovered_) std::exchange(uncovered_, {})->succeed();
    });

    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 12, 0, 12);
    column_->setSpacing(12);
    scroll_ = adaptivePageScroll(content, 840, 900, 960);
    scaffold_->setBody(scroll_);

    // Frames, polls and window changes rebuild the page once per turn of the event loop, never inside
    // the window's own teardown.
    connect(feed_, &QelvoInstallFeed::changed, this, [this] {
        // The link status sits in the app bar, outside the rebuilt column, so it needs its own
        // update here.
        linkStatus_->setModule(feed_->module());
        scheduleRebuild();
    });
    // The first build is made directly rather than scheduled, so the page has its content when the
    // constructor returns.
    feed_->start();
    rebuild();
}

// A _report() still waiting to be uncovered is released, as no route change will do it once the
// page is gone. The event filter is taken off and the feed closed while the members are still
// whole.
QELvoInstallV::~QELvoInstallV() {
    if (uncovered_) uncovered_->succeed();
    if (window_) window_->removeEventFilter(this);
    feed_->close();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void QELvoInstallV::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followWindow();
}

// The top-level window is not settled until the page has been placed in one, and it can differ at
// a later show. The filter is moved along, so the page listens to one window at a time.
void QELvoInstallV::followWindow() {
    QWidget* top = window();
    if (top == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = top;
    window_->installEventFilter(this);
}

bool QELvoInstallV::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            // A state change also arrives for maximizing and full screen, so the foreground is
            // worked out from the present state rather than from the event.
            feed_->setForeground(!(window_->windowState() & Qt::WindowMinimized) && window_->isVisible());
            break;
        case QEvent::Hide:
            feed_->setForeground(false);
            break;
        case QEvent::Show:
            // A window can be shown while still minimized; the feed then stays in the background
            // until the state change that restores it.
            if (!(window_->windowState() & Qt::WindowMinimized)) feed_->setForeground(true);
            break;
        default:
            break;
        }
    }
    // The window's events are just observed: they go on to the base class and none is swallowed
    // here.
    return QWidget::eventFilter(watched, event);
}

// ---- what the page derives ----------------------------------------------------------------------

QELvoInstallV::View QELvoInstallV::view() const {
    // Takes one snapshot of the feed for the page to draw from. Distance, percent and volume stay
    // empty unless the feed is live and the sensor reports an OK status, so a stale number is not
    // shown as a current one.
    View v;
    const bool live = feed_->live();
    const std::optional<SensorVM1> sensor = feed_->sensor();
    const std::optional<SensorState2> state = sensor ? sensor->state : std::nullopt;
    v.statusOk = live && state && state->status == SensorState_Status::sensorStateStatusOK;
    v.near = live && state && state->near;
    // In the near state the distance is withheld though the status is OK; percent and volume are
    // still filled in.
    if (v.statusOk && !v.near) v.shownDistance = feed_->distance();
    if (v.statusOk) {
        v.shownPercent = feed_->value(SensorType_t::WaterLevel_percent);
        v.shownVolume = feed_->value(SensorType_t::WaterLevel_liter);
    }
    v.quality = qelvoQualityPercent(sensor);
    v.spread = feed_->spread();
    std::optional<QELvoData> tank;
    // With a lookup table the findings get a tank that carries just that type. The configured F
    // and E are left out, so they cannot be judged against a level that does not come from them.
    if (feed_->usesLookup()) {
        QELvoData lookup;
        lookup.t = QELvoData::kLookupTable;
        tank = lookup;
    } else if (feed_->config()) {
        tank = feed_->config()->qelvo;
    }
    // The findings get the feed's raw distance and not the withheld shownDistance, so they can
    // still judge a reading that the page shows as a dash. Splitting them keeps their order within
    // each list.
    for (QelvoInstallFinding f : qelvoInstallFindings(feed_->distance(), live, v.quality, v.spread, state, tank))
        (QelvoInstallFindingSeverity::isError(f) ? v.errors : v.warnings).append(f);
    return v;
}

QString QELvoInstallV::distanceText() const {
    const std::optional<double> d = view().shownDistance;
    return d ? QelvoDraw::meters(*d) + QStringLiteral(" m") : QStringLiteral("—");
}

QString QELvoInstallV::stabilityText() const {
    const std::optional<double> s = feed_->spread();
    // The spread is the full width in metres, shown as half to each side in centimetres: 0.04 m
    // gives 0.04 / 2 * 100, so "±2.0 cm".
    return s ? QStringLiteral("±") + qelvoEnUsOneDecimal(*s / 2 * 100) + QStringLiteral(" cm") : QStringLiteral("—");
}

std::optional<QString> QELvoInstallV::levelText() const {
    // A level or volume beyond any whole number shows as a missing one.
    const std::optional<qint64> p = view().shownPercent ? roundedInt(*view().shownPercent) : std::nullopt;
    // An empty result means there is no level to draw; the diagram receives it as such, without a
    // dash as in the text rows.
    if (!p) return std::nullopt;
    return localPercent(*p);
}

std::optional<QString> QELvoInstallV::volumeText() const {
    const std::optional<qint64> l = view().shownVolume ? roundedInt(*view().shownVolume) : std::nullopt;
    if (!l) return std::nullopt;
    // The grouping is fixed to US English whatever the app's language, so 1500 reads "1,500 L".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(*l) + QStringLiteral(" L");
}

bool QELvoInstallV::showsLookupCard() const { return feed_->config() && feed_->config()->qelvo && feed_->usesLookup(); }
bool QELvoInstallV::showsWarningsCard() const { return view().errors.isEmpty(); }
bool QELvoInstallV::showsTip() const {
    // A missing percentage gives no tip. The bound is included: 60 shows it, 59.9 does not.
    const std::optional<double> p = view().shownPercent;
    return p && *p >= 60;
}

// The order of the tests matters. Another source, or a base reachable neither locally nor through
// the cloud, gets no note, since neither text would apply. With a watch there is silence until it
// has ended; the firmware note is left for a reachable base without one.
QELvoInstallV::LoraNote QELvoInstallV::loraNote() const {
    if (feed_->source() != QelvoSource::lora) return LoraNote::none;
    if (!feed_->localUp() && !feed_->module().isCloudConnected()) return LoraNote::none;
    if (feed_->loraWatch()) return feed_->watchEnded() ? LoraNote::watchEnded : LoraNote::none;
    return LoraNote::oldFirmware;
}

// Needs a loaded tank that does not use the lookup table and no save under way. The diagram's edit
// callback, the redraw key and _editDistance() all rely on this one test, so they agree on when F
// and E can be changed.
bool QELvoInstallV::limitsEditable() const {
    return feed_->config() && feed_->config()->qelvo && !feed_->usesLookup() && !saving_;
}

// ---- the page -----------------------------------------------------------------------------------

void QELvoInstallV::scheduleRebuild() {
    // Several requests in one turn of the event loop become one rebuild. The flag is cleared
    // before rebuild() runs, so a request made during it gets a pass of its own. The timer has the
    // page as its context and is dropped if the page goes first.
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        rebuild();
    });
}

// Makes a key for the set of parts; rebuild() builds the column again when it differs from the
// last one. A new part that comes and goes must be added to the key, or it will not appear or
// vanish until something else changes.
QString QELvoInstallV::shownRows(const View&) const {
    // The findings are not part of it: "unsteady" and "weak echo" come and go while the sensor is
    // tilted, and their lines come and go inside cards that stay (syncFindings).
    QStringList rows;
    const bool caption = feed_->config() && feed_->config()->qelvo && !feed_->usesLookup();
    rows << QStringLiteral("parts:%1%2%3%4%5%6")
                .arg(showsLookupCard())
                .arg(reportPrepOpen_)
                .arg(int(loraNote()))
                .arg(showsTip())
                .arg(caption)
                .arg(limitsEditable());
    // The preparation card's rows, not what they say: the countdown, a tick and the Continue button's
    // state change in place, so a focused tick box stays and a click across a second lands.
    if (reportPrepOpen_) rows << QStringLiteral("prep:%1:%2").arg(readiness().size()).arg(confirmations().size());
    return rows.join(QLatin1Char('|'));
}

// Writes new values into widgets found by object name and skips one that is not there. It is meant
// for an unchanged key: it adds and removes finding lines but no other parts. Comparing first
// spares the label a needless repaint.
void QELvoInstallV::updateInPlace(const View& v) {
    const auto setText = [this](const QString& name, const QString& shown) {
        if (auto* label = findChild<QLabel*>(name); label && label->text() != shown) label->setText(shown);
    };
    setText(QStringLiteral("wlCheckDistance"), distanceText());
    if (auto* quality = findChild<QelvoSignalQuality*>(QStringLiteral("wlCheckQuality"))) quality->setSensor(feed_->sensor(), feed_->live());
    setText(QStringLiteral("wlCheckStability"), stabilityText());
    syncFindings(v);
    if (diagram_) diagram_->setInputs(diagramInputs(v));
    if (prepCard_) updatePrepCard();
}

void QELvoInstallV::updatePrepCard() {
    const QList<QPair<QString, bool>> items = readiness();
    // Rows are matched by index through their names, so readiness() must give its items in the
    // same order as when _reportPrepCard() built them. The same holds for the tick boxes below.
    for (int i = 0; i < items.size(); ++i) {
        auto* label = prepCard_->findChild<QLabel*>(QStringLiteral("wlReady%1").arg(i));
        if (!label) continue;
        const bool done = items[i].second;
        if (label->text() != items[i].first) label->setText(items[i].first);
        setPlainLabelColour(label, done ? ColorRole::primary : ColorRole::onSurface);
        setSymbol(label->parentWidget(), done ? QStringLiteral("check") : QStringLiteral("hourglass"), done ? ColorRole::primary : ColorRole::tertiary);
    }
    const QList<QPair<QString, bool>> ticks = confirmations();
    for (int i = 0; i < ticks.size(); ++i) {
        auto* box = prepCard_->findChild<QCheckBox*>(QStringLiteral("wlReportConfirm%1").arg(i));
        if (!box) continue;
        if (box->text() != ticks[i].first) box->setText(ticks[i].first);
        if (box->isChecked() != ticks[i].second) {
            // Without the blocker, setting the box from the stored state would fire toggled, which
            // leads to setConfirmed() and yet another rebuild.
            const QSignalBlocker quiet(box);
            box->setChecked(ticks[i].second);
        }
    }
    // Set on each pass because the answer changes with time alone: the last second of the
    // countdown turns the empty action into a real one.
    if (auto* go = prepCard_->findChild<AppButton*>(QStringLiteral("wlReportContinue"))) go->setOnPressed(continueAction());
}

std::function<void()> QELvoInstallV::continueAction() {
    // An empty function tells the button that there is nothing to run yet. The coroutine is
    // detached as a button press cannot wait for it, and _report() tests the same condition again
    // when it starts.
    if (!canContinueReport()) return {};
    return [this] { detach(_report(), "QELvoInstallV::report"); };
}

LiveTankDiagram::Inputs QELvoInstallV::diagramInputs(const View& v) {
    LiveTankDiagram::Inputs in;
    in.distanceM = v.shownDistance;
    const std::optional<QELvoData> tank = feed_->config() ? feed_->config()->qelvo : std::nullopt;
    // F and E stay empty for a lookup table, where the configured distances do not define the
    // level.
    if (tank && !feed_->usesLookup()) {
        in.fullM = tank->min;
        in.emptyM = tank->max;
    }
    in.near = v.near;
    in.levelText = levelText();
    in.volumeText = volumeText();
    // Left empty during a save, so a tap on F or E cannot open a second edit. The key contains
    // limitsEditable() as well, so the parts are built again when this changes.
    if (limitsEditable()) in.onEditLimit = [this](bool isFull) { detach(_editDistance(isFull), "QELvoInstallV::edit"); };
    return in;
}

void QELvoInstallV::rebuild() {
    // Every frame of the sensor changes what the page says, seldom which parts it has: the same parts
    // are updated where they stand, so a focused button or box keeps the focus and a press lands.
    const View shown = view();
    const QString rows = shownRows(shown);
    // The count test makes the first call build the column, whatever the stored key holds.
    if (rows == drawnRows_ && column_->count() > 0) {
        updateInPlace(shown);
        return;
    }
    drawnRows_ = rows;
    // Read before the column is cleared, because an emptied page has no height to scroll and would
    // lose the position.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // Other parts: built again, with the focus given back to the control at the same place.
    const FocusPlace focus = FocusPlace::of(this);
    // The drawing moves to the page itself, otherwise clearing the column would delete it along
    // with its card and diagram_ would point at nothing.
    if (diagram_) diagram_->setParent(this);  // out of the card that is about to go
    clearLayout(column_);
    // The old card went with the column. The pointer must not outlive it, as updateInPlace() and
    // the scroll in _openReportPrep() use it whenever it is set.
    prepCard_ = nullptr;
    const View v = view();
    column_->addWidget(_readingCard(v));
    // Changing a widget's parent hides it in Qt, so a kept drawing has to be shown again in its
    // new card.
    if (diagram_) diagram_->show();
    column_->addWidget(errorsCard_ = _findingsCard(true));
    if (showsLookupCard()) column_->addWidget(_lookupCard());
    column_->addWidget(warningsCard_ = _findingsCard(false));
    if (reportPrepOpen_) {
        column_->addWidget(_reportPrepCard(v));
    } else {
        auto* report = new AppButton(tr("Report an installation problem"), [this] { _openReportPrep(); }, AppButtonVariant::text,
                                     QStringLiteral("support_agent"));
        report->setObjectName(QStringLiteral("wlCheckReport"));
        column_->addWidget(report, 0, Qt::AlignHCenter);
    }
    column_->addStretch(1);
    // The parts are shown now rather than by the layout's next turn, so the focus can go back to one.
    for (int i = 0; i < column_->count(); ++i)
        if (QWidget* part = column_->itemAt(i)->widget()) part->show();
    // Must follow the loop that shows each part: it fills both cards with their lines and then
    // hides the one that does not apply, which the loop would otherwise make visible again.
    syncFindings(v);
    // Set after the parts are back, since the scroll bar clamps a value to the range its content
    // gives it.
    scroll_->verticalScrollBar()->setValue(scrolled);
    focus.restore(this);
}

// The names given here are the ones updateInPlace() looks up; a renamed row would silently stop
// following the sensor. The notes and the tip have fixed texts and change just by a rebuild,
// through the key.
QWidget* QELvoInstallV::_readingCard(const View& v) {
    QList<QWidget*> parts;
    parts << row(tr("Distance to the liquid"), distanceText(), QStringLiteral("wlCheckDistance"));
    auto* quality = new QelvoSignalQuality;
    quality->setObjectName(QStringLiteral("wlCheckQuality"));
    quality->setSensor(feed_->sensor(), feed_->live());
    parts << quality;
    parts << text(tr("Tilt slowly forward and back, then left and right, and stop where the quality is highest."),
                  ColorRole::onSurfaceVariant, TextStyles::bodySmall);
    auto* align = new AppButton(tr("How to align"), [this] { QELvoInstallGuideV::openAlign(); }, AppButtonVariant::text,
                                QStringLiteral("play_arrow"));
    align->setObjectName(QStringLiteral("wlCheckHowToAlign"));
    parts << align;
    parts << row(tr("Stability (30 s)"), stabilityText(), QStringLiteral("wlCheckStability"));
    switch (loraNote()) {
    case LoraNote::watchEnded: {
        QLabel* note = text(tr("Live readings from the LoRa node stopped after 10 minutes to keep the radio free for the other devices."));
        note->setObjectName(QStringLiteral("wlCheckLoraEnded"));
        parts << note;
        auto* renew = new AppButton(tr("Keep live readings"), [this] { feed_->renewWatch(); }, AppButtonVariant::text,
                                    QStringLiteral("play_arrow"));
        renew->setObjectName(QStringLiteral("wlCheckLoraRenew"));
        parts << renew;
        break;
    }
    case LoraNote::oldFirmware: {
        QLabel* note = text(tr("This base's firmware gets readings from the LoRa node only when the level changes, or about once a "
                               "minute. Update the base's firmware for live readings while you install."));
        note->setObjectName(QStringLiteral("wlCheckLoraOld"));
        parts << note;
        break;
    }
    case LoraNote::none:
        break;
    }
    if (showsTip()) {
        QLabel* tip = text(tr("The tank is fairly full now. That is fine; when the level is low, open this page once more and fine-tune "
                              "the alignment if the quality is lower."));
        tip->setObjectName(QStringLiteral("wlCheckTip"));
        parts << tip;
    }
    parts << text(tr("Does this match the real distance from the sensor to the liquid? If not, the sensor is seeing something else."),
                  ColorRole::onSurfaceVariant, TextStyles::bodySmall);
    auto* wrong = new AppButton(tr("Reading looks wrong?"), [this] { _showProblems(); }, AppButtonVariant::text,
                                QStringLiteral("help"));
    wrong->setObjectName(QStringLiteral("wlCheckReadingWrong"));
    parts << wrong;
    // The tank drawing is kept across rebuilds so its wave runs on; only its inputs change.
    const LiveTankDiagram::Inputs in = diagramInputs(v);
    const std::optional<QELvoData> tank = feed_->config() ? feed_->config()->qelvo : std::nullopt;
    // Created on the first build and given new inputs on later ones. rebuild() has taken it out of
    // the old card by now, and adding it to the new card gives it that parent.
    if (!diagram_) diagram_ = new LiveTankDiagram(in);
    else diagram_->setInputs(in);
    parts << diagram_;
    if (tank && !feed_->usesLookup()) {
        QLabel* caption = text(tr("Tap F or E to change them"), ColorRole::onSurfaceVariant, TextStyles::bodySmall);
        caption->setAlignment(Qt::AlignCenter);
        parts << caption;
    }
    return card(parts, QStringLiteral("wlCheckReading"));
}

QWidget* QELvoInstallV::_findingsCard(bool errors) {
    // The card's lines are added and taken away by syncFindings; the warnings card has its title and
    // the line that says there is nothing to warn of.
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("wlFindingsColumn"));
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!errors) {
        column->addWidget(text(tr("Checks"), ColorRole::onSurface, TextStyles::titleMedium, QFont::DemiBold));
        QWidget* none = symbolLine(QStringLiteral("check"), ColorRole::primary, text(tr("No problems found."), ColorRole::primary));
        none->setObjectName(QStringLiteral("wlFindingsNone"));
        column->addWidget(none);
    }
    auto* made = new AppCard(inner);
    made->setObjectName(errors ? QStringLiteral("wlCheckErrors") : QStringLiteral("wlCheckWarnings"));
    if (errors) {
        const ColorScheme& scheme = AppTheme::current();
        // Falls back to the plain error colour when the scheme defines no container colour; the
        // partial opacity softens either one.
        QColor fill = scheme[ColorRole::errorContainer].isValid() ? scheme[ColorRole::errorContainer] : scheme[ColorRole::error];
        fill.setAlphaF(0.6f);
        made->setFillColor(fill);
    }
    return made;
}

void QELvoInstallV::syncFindings(const View& v) {
    const std::optional<SensorVM1> sensor = feed_->sensor();
    const std::optional<SensorState2> state = sensor ? sensor->state : std::nullopt;
    // Brings one card in line with its list: first lines without a finding go, then the list is
    // walked and lines are updated or inserted. Lines that stay are not made anew, so the card
    // does not flicker as findings come and go.
    const auto sync = [&](QWidget* card, const QList<QelvoInstallFinding>& list, bool errors) {
        if (!card) return;
        auto* inner = card->findChild<QWidget*>(QStringLiteral("wlFindingsColumn"));
        auto* column = static_cast<QVBoxLayout*>(inner->layout());
        QStringList names;
        for (QelvoInstallFinding f : list) names << qelvoFindingName(f);
        // A finding that has gone takes only its own line with it.
        for (QWidget* line : inner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!line->objectName().startsWith(QLatin1String("wlFindingLine-"))) continue;
            // The prefix "wlFindingLine-" has 14 characters, so mid(14) leaves the finding's name.
            // The two must change together.
            if (names.contains(line->objectName().mid(14))) continue;
            column->removeWidget(line);
            // deleteLater() leaves the line a child until the event loop removes it. Hiding it
            // takes it off the page at once and marks it, so the isHidden() test below does not
            // reuse a line that is about to go.
            line->hide();
            line->deleteLater();
        }
        // The findings in their order, after the title; a new one gets its line in its place.
        int at = errors ? 0 : 1;
        for (QelvoInstallFinding f : list) {
            const QString name = qelvoFindingName(f);
            const QString shown = QelvoFindingTexts::text(f, state, v.spread);
            QWidget* line = inner->findChild<QWidget*>(QStringLiteral("wlFindingLine-") + name, Qt::FindDirectChildrenOnly);
            if (line && !line->isHidden()) {
                auto* label = line->findChild<QLabel*>(QStringLiteral("wlFinding-") + name);
                // The text of a finding can change while the finding stays, as it is made from the
                // state and the spread.
                if (label->text() != shown) label->setText(shown);
            } else {
                QLabel* label = text(shown, errors ? ColorRole::error : ColorRole::onSurface);
                label->setObjectName(QStringLiteral("wlFinding-") + name);
                line = errors ? symbolLine(QStringLiteral("error"), ColorRole::error, label)
                              : symbolLine(QStringLiteral("warning"), ColorRole::tertiary, label);
                line->setObjectName(QStringLiteral("wlFindingLine-") + name);
                // The warnings title holds index 0, so two warnings take 1 and 2 and push the "No
                // problems found." line to 3, where it is hidden. Lines already there are counted
                // but not moved, so this relies on the findings keeping their relative order.
                column->insertWidget(at, line);
            }
            ++at;
        }
        // Just the warnings card has this line; for the errors card the lookup finds nothing.
        if (QWidget* none = inner->findChild<QWidget*>(QStringLiteral("wlFindingsNone"))) none->setVisible(list.isEmpty());
    };
    sync(errorsCard_, v.errors, true);
    sync(warningsCard_, v.warnings, false);
    // One of the two cards is visible at a time: as long as there is an error, the warnings and
    // their "No problems found." line stay out of sight.
    if (errorsCard_) errorsCard_->setVisible(!v.errors.isEmpty());
    if (warningsCard_) warningsCard_->setVisible(v.errors.isEmpty());
}

QWidget* QELvoInstallV::_lookupCard() {
    auto* back = new AppButton(tr("Back to sensor settings"), [this] { Navigator::closePage(this); }, AppButtonVariant::text);
    back->setObjectName(QStringLiteral("wlCheckEditLookup"));
    return card({text(tr("Lookup table"), ColorRole::onSurface, TextStyles::titleMedium, QFont::DemiBold),
                 text(tr("The level comes from the lookup table. Edit its points in the sensor settings.")), back},
                QStringLiteral("wlCheckLookup"));
}

void QELvoInstallV::_showProblems() {
    auto* sheet = new DialogCard(20, true);
    sheet->setObjectName(QStringLiteral("wlProblemsSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 0, 20, 24);
    column->setSpacing(12);
    column->addWidget(new SheetDragHandle);
    QLabel* title = dialogTitleLabel(tr("Common problems"), TextStyles::titleMedium + 1);
    alignToStart(title);
    column->addWidget(title);
    column->addWidget(new GuidePoints(problemFixed() + QLatin1Char('\n') + problemDrops()));
    ModalFrame::Options options;
    options.maxWidth = 560;
    options.placement = ModalFrame::Placement::bottomSheet;
    detach(ModalFrame::open(sheet, options), "QELvoInstallV::problems");
}

// ---- the tank's distances -----------------------------------------------------------------------

std::optional<double> QELvoInstallV::_parseMeters(const QString& input) {
    const std::optional<double> value = QelvoNumberText::parse(input);
    // Zero and negative numbers count as no input, which leaves 0 free to mean "not set" in
    // _limitError() and _editDistance().
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

// An empty result means the input is accepted. With E = 2.30, typing 2.30 for F is refused because
// equal distances leave no depth, while 2.29 passes. If the other distance is not set (0), there
// is nothing to compare with and any positive number is taken.
std::optional<QString> QELvoInstallV::_limitError(const QString& text, bool isFull, double other) {
    const std::optional<double> value = _parseMeters(text);
    if (!value) return tr("Enter a distance in meters.");
    if (other > 0 && (isFull ? *value >= other : other >= *value))
        return tr("The distance when full must be smaller than the distance when empty.");
    return std::nullopt;
}

Task<> QELvoInstallV::_editDistance(bool isFull) {
    if (!limitsEditable()) co_return;
    const PageGuard self(this);
    // The tank is copied before the dialog opens, so the validator and the save work with the same
    // other distance even if the feed's configuration changes while the user types.
    const QELvoData tank = *feed_->config()->qelvo;
    const double edited = (isFull ? tank.min : tank.max).value_or(0);
    const double other = (isFull ? tank.max : tank.min).value_or(0);
    EditName2Options options;
    options.hint = isFull ? tr("From the sensor to the liquid when the tank is full.")
                          : tr("From the sensor to the tank bottom, where the liquid is when the tank is empty.");
    options.initialName = edited > 0 ? QelvoDraw::meters(edited) : QString();
    options.keyboardType = KeyboardType::decimal;
    options.textDirection = Qt::LeftToRight;
    options.validator = [isFull, other](const QString& typed) { return _limitError(typed, isFull, other); };
    const std::optional<QString> typed = co_await dEditName2(isFull ? tr("F: full (m)") : tr("E: empty (m)"), options);
    // The page may have been closed while the dialog was open, so the guard comes before any use
    // of the page; no text means the dialog was cancelled.
    if (!self || !typed) co_return;
    const std::optional<double> value = self->_parseMeters(*typed);
    if (!value) co_return;
    // _saveTank() takes empty before full. When F was edited, the other value is E and goes first;
    // when E was edited, the typed value does.
    if (isFull)
        co_await self->_saveTank(other, *value);
    else
        co_await self->_saveTank(*value, other);
}

Task<> QELvoInstallV::_saveTank(double empty, double full) {
    if (!feed_->config()) co_return;
    const PageGuard self(this);
    // The change is made in a copy, so a failed save leaves the page showing the distances it had.
    SensorCM1 copy = *feed_->config();
    if (copy.qelvo) {
        copy.qelvo->min = full;
        copy.qelvo->max = empty;
    }
    // Blocks further edits through limitsEditable() until the end of the function. The returns in
    // between are taken when the page is gone, and a caught error falls through to the reset, so
    // an open page does not stay locked.
    saving_ = true;
    scheduleRebuild();
    const ModuleVM module = feed_->module();
    // The configuration's own id comes first; the feed's sensor id steps in when the configuration
    // has none.
    const qint64 id = copy.i.value_or(feed_->sensorId());
    try {
        // The sensor as the store holds it, with only the tank's distances put in: every other field,
        // those this app does not read too, goes back as the module holds it.
        const Json held = co_await StoredSensorDoc::storedItem(module.mid, id);
        if (!self) co_return;
        // Starts as the complete map of the edited copy. That is what goes out when the store
        // holds no object for this sensor, or one that fromMap() refuses with a FormatError.
        Json sent = copy.toMap();
        if (held.is_object()) {
            try {
                sent = heldWhereUnchanged(held, SensorCM1::fromMap(held).toMap(), sent);
            } catch (const FormatError&) {
            }
        }
        // Read after the wait, so the route follows the link as it is at the time of sending. The
        // address is filled in for a local connection alone.
        const bool local = self->feed_->localUp();
        SendOptions send;
        send.mid = module.mid;
        // Every argument is made before the await: temporaries of a conditional inside it are not safe.
        Json request = JRPC::sensors_upsert(sent);
        QString ip;
        if (local) ip = module.localIp.value_or(QString());
        const bool remote = module.isCloudAccessEnabled();
        const std::optional<Json> reply = co_await CommunicationService::send_v2(std::move(request), local, remote, ip, send);
        // The store is updated before the guard is tested: once the module has accepted the
        // change, it is recorded even if the user has left the page meanwhile.
        if (CommunicationService::rpcResultOk(reply)) {
            // The module merged the sent fields into its sensor: the store does the same (on a sample
            // module, the store is all there is).
            std::function<Json(Json)> merge = [id, sent](Json doc) { return StoredSensorDoc::withMerged(std::move(doc), id, sent); };
            co_await StoredSensorDoc::update(module.mid, std::move(merge));
            co_await Handlers::_rebuildAndRefresh();
        }
        if (!self) co_return;
        if (!CommunicationService::rpcResultOk(reply)) {
            if (const std::optional<QString> why = CommunicationService::rpcFailureMessage(reply)) AppNotice::error(*why, 4s);
        } else {
            // The feed takes the new distances after the module has confirmed them. The callback
            // receives full before empty, the reverse of this function's own parameters.
            self->feed_->setConfig(copy);
            if (self->onTankSaved_) self->onTankSaved_(full, empty);
            AppNotice::info(tr("Saved"));
        }
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("QELVO tank save failed: ") + QString::fromUtf8(e.what()));
        if (self) AppNotice::error(tr("Error sending data"), 4s);
    }
    if (!self) co_return;
    self->saving_ = false;
    self->scheduleRebuild();
}

// ---- the report ---------------------------------------------------------------------------------

void QELvoInstallV::_openReportPrep() {
    reportPrepOpen_ = true;
    scheduleRebuild();
    const PageGuard self(this);
    // The card does not exist yet at this point. The rebuild's zero timer was queued before this
    // one and runs first, so prepCard_ is set by the time the page scrolls to it.
    QTimer::singleShot(0, this, [self] {
        if (self && self->prepCard_) self->scroll_->ensureWidgetVisible(self->prepCard_);
    });
}

void QELvoInstallV::_closeReportPrep() {
    // The ticks are left as they are, so opening the card again shows what was confirmed before.
    reportPrepOpen_ = false;
    scheduleRebuild();
}

// Offline the list is empty, which leaves nothing to wait for: a device that sends no readings can
// still be reported.
QList<QPair<QString, bool>> QELvoInstallV::readiness() const {
    if (!feed_->live()) return {};
    const std::optional<Instant> start = feed_->feedStart();
    // The difference is taken as microseconds and cut to whole seconds: 12.7 s counts as 12 and
    // leaves 18, and 29.9 s still leaves 1. Without a start time the full 30 remain. The clamp
    // keeps the number in range when the clock is set back or the page stays open for long.
    const qint64 elapsed = start ? (Clock::I().now() - *start).count() / 1000000 : 0;
    const qint64 left = std::clamp<qint64>(30 - elapsed, 0, 30);
    return {{tr("The device is connected and sending readings."), true},
            {left > 0 ? tr("Collecting readings: %1 s left. Keep this page open.").arg(localNumber(left)) : tr("30 seconds of readings collected."),
             left == 0}};
}

// The questions depend on the connection, and each has its own flag, so an answer given while live
// is kept through a short loss of the link.
QList<QPair<QString, bool>> QELvoInstallV::confirmations() const {
    if (feed_->live())
        return {{tr("The sensor is mounted where it will stay, pointing at the liquid."), confirmMounted_},
                {tr("I compared the distance shown with the real distance to the liquid."), confirmCompared_}};
    return {{tr("The device is powered on and its display is on."), confirmPowered_}};
}

// The index has the meaning confirmations() gives it in the present connection state, so the order
// there and the branches here belong together.
void QELvoInstallV::setConfirmed(int index, bool on) {
    if (!feed_->live())
        confirmPowered_ = on;
    else if (index == 0)
        confirmMounted_ = on;
    else
        confirmCompared_ = on;
    scheduleRebuild();
}

// An empty list passes its loop. Offline, the single tick about power is thus enough; live, it
// takes the 30 seconds and both ticks. A report in progress blocks another one.
bool QELvoInstallV::canContinueReport() const {
    if (reporting_) return false;
    for (const auto& item : readiness())
        if (!item.second) return false;
    for (const auto& item : confirmations())
        if (!item.second) return false;
    return true;
}

QWidget* QELvoInstallV::_reportPrepCard(const View&) {
    QList<QWidget*> parts;
    parts << text(tr("Before you report"), ColorRole::onSurface, TextStyles::titleMedium, QFont::DemiBold);
    parts << text(tr("Most installation problems are one of these:"));
    parts << text(QStringLiteral("• ") + problemFixed(), ColorRole::onSurfaceVariant, TextStyles::bodySmall);
    parts << text(QStringLiteral("• ") + problemDrops(), ColorRole::onSurfaceVariant, TextStyles::bodySmall);
    parts << text(tr("So support can help you quickly, collect good data first:"));
    const QList<QPair<QString, bool>> items = readiness();
    for (int i = 0; i < items.size(); ++i) {
        const bool done = items[i].second;
        QLabel* item = text(items[i].first, done ? ColorRole::primary : ColorRole::onSurface);
        item->setObjectName(QStringLiteral("wlReady%1").arg(i));
        parts << symbolLine(done ? QStringLiteral("check") : QStringLiteral("hourglass"), done ? ColorRole::primary : ColorRole::tertiary, item);
    }
    const QList<QPair<QString, bool>> ticks = confirmations();
    for (int i = 0; i < ticks.size(); ++i) {
        auto* box = new QCheckBox(ticks[i].first);
        box->setObjectName(QStringLiteral("wlReportConfirm%1").arg(i));
        box->setChecked(ticks[i].second);
        // The tick is handed on in the next turn of the event loop, once the box has finished its
        // own signal.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { QTimer::singleShot(0, this, [this, i, on] { setConfirmed(i, on); }); });
        parts << box;
    }
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new AppButton(tr("Cancel"), [this] { _closeReportPrep(); }, AppButtonVariant::text);
    auto* go = new AppButton(tr("Continue to report"), continueAction(), AppButtonVariant::primary, QStringLiteral("support_agent"));
    go->setObjectName(QStringLiteral("wlReportContinue"));
    go->setMinimumHeight(44);
    line->addWidget(cancel);
    line->addStretch(1);
    line->addWidget(go);
    parts << buttons;
    QWidget* made = card(parts, QStringLiteral("wlReportPrep"));
    // Kept so that updatePrepCard() can refresh the rows in place; rebuild() resets it before the
    // card is built again.
    prepCard_ = made;
    return made;
}

Task<> QELvoInstallV::_report() {
    if (!canContinueReport()) co_return;
    const PageGuard self(this);
    // All report data is collected before the first wait, so it describes the moment of the press
    // and not the time when the support form opens.
    const View v = view();
    const Instant now = Clock::I().now();
    QelvoReportInput in;
    in.capturedAt = now;
    in.mid = feed_->module().mid;
    in.sensorId = feed_->sensorId();
    in.live = feed_->live();
    if (const std::optional<SensorVM1> s = feed_->sensor()) in.state = s->state;
    // Distance, level and volume come straight from the feed and not from the View, so the report
    // carries them even where the page shows a dash.
    in.distanceM = feed_->distance();
    in.levelPercent = feed_->value(SensorType_t::WaterLevel_percent);
    in.liters = feed_->value(SensorType_t::WaterLevel_liter);
    in.power = feed_->power();
    in.peakPower = feed_->peakPower();
    if (in.live) in.qualityPercent = v.quality;
    if (feed_->usesLookup() && feed_->config() && feed_->config()->qelvo) {
        QELvoData lookup;
        lookup.t = QELvoData::kLookupTable;
        in.tank = lookup;
    } else if (feed_->config()) {
        in.tank = feed_->config()->qelvo;
    }
    const QList<QelvoInstallFeed::Sample>& samples = feed_->samples();
    // Samples are added in the reverse of the feed's order, each with its age at capture instead
    // of its time.
    for (auto it = samples.rbegin(); it != samples.rend(); ++it) in.samples.append({now - it->at, it->distanceM});
    in.source = feed_->source();
    for (const auto& [at, frame] : feed_->frames())
        if (now - at <= std::chrono::seconds(30)) in.frames.append(frame);
    in.findings = v.errors + v.warnings;
    in.spreadM = v.spread;
    const Json report = qelvoInstallReport(in);
    reporting_ = true;
    scheduleRebuild();
    try {
        const SupportConfiguration configuration = co_await RPC_Remote_Service::I().v1_support_configuration();
        if (!self) co_return;
        NewSupportTicketArgs args;
        args.configuration = configuration;
        args.initialMid = self->feed_->module().mid;
        args.initialCategoryKey = QStringLiteral("device");
        args.initialSubject = tr("Level meter installation problem");
        args.levelInstallReport = report;
        // Cleared just before the push, so the test after it tells whether the push really covered
        // this page. If it did not, waiting would have nothing to end it.
        self->covered_ = false;
        Navigator::pushNamed(SupportRoutes::kNewSupportTicketV, args.toRoute());
        // Still reporting while the support screens stand over this page (the request's form, then
        // the conversation that takes its place): until this page is on top again.
        if (self->covered_) {
            const std::shared_ptr<Completion<>> back = std::make_shared<Completion<>>();
            self->uncovered_ = back;
            // Resumes when the route observer reports this page on top again, or when the
            // destructor releases it; the guard below tells the two apart.
            co_await Completion<>::wait(back);
        }
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("QELVO install report could not open support: ") + QString::fromUtf8(e.what()));
        if (self) AppNotice::error(tr("Error sending data"), 4s);
    }
    if (!self) co_return;
    // Reached after a failure too, so the user can try again while the page is open.
    self->reporting_ = false;
    self->scheduleRebuild();
}
