/*
 * Builds a bottom sheet that explains how a device can be reached right now and, if it cannot,
 * what was last known and what to check. Functions without widgets first turn the module's status
 * and the current link inputs into a reach verdict and lists of rows; small builders then turn
 * each row into a widget. rebuild() runs that whole path, at construction and again when the link
 * inputs, theme or language change. The clock only rewords the "Last reported" line. The Confirm
 * button stands outside the rebuilt content, so it survives each rebuild.
 */
#include "views/home/components/connectivity_sheet.h"

#include "l10n/local_number.h"

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "platform/clock.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "utils/signal_percent.h"
#include "views/home/components/relative_time.h"
#include "wids/veil_overlay.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/sheet_drag_handle.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace detail_connectivity_sheet {

// Kept as one constant because the explanation and the cellular row both show it. The macro only
// marks the text for translation; the context named here must be the class whose tr() looks it up
// later.
constexpr char kDataFailing[] =
    QT_TRANSLATE_NOOP("_ConnectivitySheet", "GPRS is connected, but internet data is failing — often the SIM is out of credit or its data package has expired.");

// The label has no parent yet; the layout it is added to gives it one. The fixed size keeps the
// texts beside a column of icons aligned whatever the glyph.
QLabel* icon(const QString& name, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setFixedSize(size, size);
    label->setPixmap(AppIcons::pixmap(name, colour, size, 2.0));
    return label;
}

QColor toneColour(_ReachTone tone) {
    const ColorScheme& s = AppTheme::current();
    switch (tone) {
    case _ReachTone::working: return s[ColorRole::primary];
    case _ReachTone::neutral: return s[ColorRole::onSurfaceVariant];
    case _ReachTone::warning: return linkWarningColour(s);
    }
    // Reached only by a value outside the enum, which is then coloured like neutral.
    return s[ColorRole::onSurfaceVariant];
}

// The degraded flag counts only from firmware 4.67+153 on; for older firmware the answer is false
// whatever the flag says. The sim_status test has to stay first, as the last term reads through
// it. Callers check gprsConnected() before this, which is what the wording of kDataFailing
// assumes.
bool dataFailing(const ModuleVM& module) {
    return module.sim_status && module.firmwareAtLeast(QStringLiteral("4.67+153")) && module.sim_status->gprsDataDegraded();
}

// The isolate keeps digits and percent sign in order inside right-to-left text. A missing status
// counts as a csq of 0, though _cellularSummary() returns before it could ask for that.
QString signalPercent(const ModuleVM& module) {
    return ltrIsolate(localPercent(cellularPercent(module.sim_status ? module.sim_status->csq() : 0)));
}

// The sheet's card: a drag handle over the scrolling content.
class SheetCard : public DialogCard {
public:
    // The scroll area takes ownership of the sheet; sheet_ is only kept to ask for its size.
    explicit SheetCard(_ConnectivitySheet* sheet) : DialogCard(28, true), sheet_(sheet) {
        setObjectName(QStringLiteral("connectivitySheetCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new SheetDragHandle);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Qt paints a background for the scroll area and its viewport by default. Both, and the
        // sheet inside, are made transparent so that the card's own surface shows.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        scroll->setWidget(sheet_);
        column->addWidget(scroll, 1);
    }
    // Asks for the full height of the content plus the handle, so nothing scrolls while there is
    // room. When the card gets less, the scroll area takes up the difference.
    QSize sizeHint() const override { return {560, sheet_->sizeHint().height() + SheetDragHandle::kHeight}; }

private:
    _ConnectivitySheet* sheet_;
};

}  // namespace detail_connectivity_sheet

using namespace detail_connectivity_sheet;

_ConnectivitySheet::_ConnectivitySheet(const ModuleVM& module, QWidget* parent) : QWidget(parent), module_(module) {
    setObjectName(QStringLiteral("connectivitySheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 8, 20, 20);
    // Both subscriptions are tied to this widget and rebuild everything, since a change of link
    // can alter the verdict, the rows and the colours at once.
    watchLinkInputs(this, module_.mid, [this] { rebuild(); });
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { rebuild(); });
    // The "Last reported" line follows the clock while the sheet is open.
    Clock::I().every(std::chrono::seconds(30), this, [this] { refreshLastReported(); });
    outer->addSpacing(16);
    // The button is added before the first rebuild(), which inserts its content at index 0 and so
    // above both the spacing and the button.
    confirm_ = new AppButton(tr("Confirm"), [this] { ModalFrame::finishFrom(this, true); });
    confirm_->setObjectName(QStringLiteral("sheetConfirm"));
    confirm_->setSizePolicy(QSizePolicy::Expanding, confirm_->sizePolicy().verticalPolicy());
    outer->addWidget(confirm_);
    rebuild();
}

void _ConnectivitySheet::changeEvent(QEvent* event) {
    // A language switch: the rows are worded anew, the button keeps its place.
    if (event->type() == QEvent::LanguageChange && confirm_) {
        // Set by hand because rebuild() replaces only the content above the button.
        confirm_->setText(tr("Confirm"));
        rebuild();
    }
    QWidget::changeEvent(event);
}

// Settles first whether there is a local path, then how the cloud looks beside it. Unreachable and
// remote are final answers; the two local results go on to the cloud check.
_Reach _ConnectivitySheet::_reachFor(const ModuleVM& module, const LinkInputs& link) {
    const DeviceReachability reachability = module.resolveReachability(link.cloudConnected, link.cloudConnectedAt, link.direct());
    switch (reachability) {
    case DeviceReachability::unreachable: return _Reach::unreachable;
    case DeviceReachability::remote: return _Reach::cloud;
    case DeviceReachability::local:
    case DeviceReachability::localAndRemote: break;
    }
    const CloudPresence presence = module.effectiveCloudPresence(link.cloudConnected, link.cloudConnectedAt);
    // localOnly needs both a presence known to be disconnected and cloud access that is
    // configured. A device whose cloud access is turned off is therefore not given the warning,
    // and an unknown presence gives local.
    return presence == CloudPresence::disconnected && module.isCloudAccessConfigured() ? _Reach::localOnly : _Reach::local;
}

bool _ConnectivitySheet::_hasSim(const ModuleVM& module) { return module.hasSimHardware() || module.status.has(StatusFlags::SIM_PRESENT); }

// Looks for the first broken link, from modem to SIM, network and data, because the later flags
// mean little once an earlier one fails. With a ready SIM but no registration the answer is the
// missing coverage, although data is down as well. Wi-Fi is considered only when the cellular side
// gives no reason.
std::optional<QString> _ConnectivitySheet::_lastReportedReason(const ModuleVM& module) {
    if (_hasSim(module) && module.sim_status) {
        const SimStatusFlags& sim = *module.sim_status;
        if (!sim.modemOk()) return tr("The cellular modem is not responding.");
        if (!sim.simReady()) return tr("No SIM card is detected.");
        if (!sim.netRegistered()) return tr("The SIM has no network coverage.");
        if (!sim.gprsConnected()) return tr("The SIM has signal but no data connection — usually credit or APN.");
        if (dataFailing(module)) return tr(kDataFailing);
    }
    if (module.status.FLAG_VIRT_WIFI_STATE() == WifiVirtualState::configuredNotConnected) return tr("The device cannot join its saved Wi-Fi network.");
    // No known reason; explanation() then falls back to its general sentence.
    return std::nullopt;
}

QString _ConnectivitySheet::headline(_Reach reach) {
    switch (reach) {
    case _Reach::cloud: return tr("Connected over the internet");
    case _Reach::local: return tr("Connected directly");
    case _Reach::localOnly: return tr("Reachable on this network only");
    case _Reach::unreachable: return tr("Cannot reach this device");
    }
    return {};
}

// The module is read only for the unreachable case, where the last reported fault replaces the
// general text. The other texts depend on the reach alone.
QString _ConnectivitySheet::explanation(_Reach reach, const ModuleVM& module) {
    switch (reach) {
    case _Reach::cloud:
        return tr("Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.");
    case _Reach::local:
        return tr("Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.");
    case _Reach::localOnly:
        return tr("The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.");
    case _Reach::unreachable: {
        const std::optional<QString> reason = _lastReportedReason(module);
        return reason ? tr("Last reported: ") + *reason : tr("It is not answering over any connection.");
    }
    }
    return {};
}

// Lists the transports in a fixed order: Ethernet, the device's own access point, Wi-Fi, cellular.
// Several can appear together, but the three Wi-Fi client cases exclude each other, so there is at
// most one such row.
QList<_TransportRow> _ConnectivitySheet::_transportRows(const ModuleVM& module, bool direct) {
    QList<_TransportRow> rows;
    const StatusFlags& s = module.status;
    const QString wifi = tr("Wi‑Fi");
    // The glyph's values are kind, level, active, fault and warning; after it come title, subtitle
    // and the warning tone of the title.
    if (s.has(StatusFlags::WIRED)) rows.append({{_GlyphKind::ethernet, 0, true, GlyphFault::none, false}, tr("Ethernet"), tr("connected"), false});
    if (s.has(StatusFlags::AP_ON))
        rows.append({{_GlyphKind::accessPoint, 0, true, GlyphFault::none, false}, tr("Wi-Fi access point"), tr("Broadcasting its own setup network"), false});
    if (s.has(StatusFlags::WIFI_STA_CONNECTED)) {
        // Zero stands for no reading. A missing rssi becomes 0 and the subtitle is just
        // "connected", while -55 shows the percentage with "-55 dBm" in brackets.
        const qint64 rssi = module.rssi.value_or(0);
        // The percentage and the reading with its unit each keep their order ("-55 dBm", never
        // "dBm -55") in right-to-left text too, in the language's digits.
        const QString percent = ltrIsolate(localPercent(wifiPercent(int(rssi))));
        const QString reading = ltrIsolate(localNumber(rssi) + QStringLiteral(" dBm"));
        const QString subtitle = rssi != 0 ? tr("Connected · %1 (%2)").arg(percent, reading) : tr("connected");
        rows.append({{_GlyphKind::wifi, wifiLevelFor(module.rssi), true, GlyphFault::none, false}, wifi, subtitle, false});
    } else if (module.hasLegacyWifiStaTelemetryConflict(direct)) {
        // Tested only after the connected flag was found unset. It stands before the "not joined"
        // case so that a device in this conflict gets a plain note and not a warning.
        rows.append({{_GlyphKind::wifi, 0, false, GlyphFault::none, false}, wifi,
                     tr("Local connection active; this older firmware may report Wi-Fi incorrectly"), false});
    } else if (s.has(StatusFlags::WIFI_STA_CONFIGURED) && !s.has(StatusFlags::AP_ON)) {
        // A saved network that is not joined is a warning only while the access point is off. With
        // the access point on, this row is left out and only the access point is listed.
        rows.append({{_GlyphKind::wifi, 0, false, GlyphFault::slash, true}, wifi, tr("Saved network not joined"), true});
    }
    if (_hasSim(module)) rows.append(_cellularRows(module));
    return rows;
}

// Returns a single row. Without a SIM status the glyph stays empty, inactive and free of faults,
// and the summary says that nothing was reported yet.
_TransportRow _ConnectivitySheet::_cellularRows(const ModuleVM& module) {
    GlyphSlot glyph{_GlyphKind::cellular, 0, false, GlyphFault::none, false};
    if (module.sim_status) {
        const SimStatusFlags& sim = *module.sim_status;
        glyph.level = cellularLevelFor(sim.csq());
        glyph.active = sim.netRegistered();
        // The first match wins, so the order ranks the faults. Searching for a network is
        // deliberately no fault: the glyph is only inactive. Roaming is looked at last, so a
        // failing data connection hides it.
        if (!sim.modemOk()) glyph.fault = GlyphFault::alert;
        else if (!sim.simReady()) glyph.fault = GlyphFault::slash;
        else if (!sim.netRegistered()) glyph.fault = GlyphFault::none;
        else if (!sim.gprsConnected() || dataFailing(module)) glyph.fault = GlyphFault::alert;
        else if (sim.roaming()) glyph.fault = GlyphFault::roam;
    }
    // Alert and slash colour the glyph and the title; roaming does not. A missing SIM gives slash
    // and so a warning, a working connection abroad gives roam and none.
    glyph.warning = glyph.fault == GlyphFault::alert || glyph.fault == GlyphFault::slash;
    return {glyph, tr("Cellular"), _cellularSummary(module), glyph.warning};
}

// Tests the flags in the same order as the faults in _cellularRows(). The two must stay in step,
// or the text and the glyph of one row would tell different stories.
QString _ConnectivitySheet::_cellularSummary(const ModuleVM& module) {
    if (!module.sim_status) return tr("No status reported yet");
    const SimStatusFlags& sim = *module.sim_status;
    if (!sim.modemOk()) return tr("Modem not responding");
    if (!sim.simReady()) return tr("No SIM card detected");
    if (!sim.netRegistered()) return tr("Searching for a network");
    if (!sim.gprsConnected()) return tr("Signal %1 · no data connection").arg(signalPercent(module));
    if (dataFailing(module)) return tr(kDataFailing);
    if (sim.roaming()) return tr("Data connected · %1 · roaming").arg(signalPercent(module));
    return tr("Data connected · %1").arg(signalPercent(module));
}

// Always gives two rows: the phone's direct path, then the device's own path to the internet. They
// are judged separately, so one can be working while the other warns.
QList<_ReachRow> _ConnectivitySheet::_reachRows(const ModuleVM& module, const LinkInputs& link) {
    QList<_ReachRow> rows;
    if (link.direct())
        rows.append({QStringLiteral("mobile"), tr("This phone to the device"), tr("Direct, over your local network"), _ReachTone::working});
    else
        rows.append({QStringLiteral("mobile"), tr("This phone to the device"), tr("No direct connection right now"), _ReachTone::warning});
    const CloudPresence presence = module.effectiveCloudPresence(link.cloudConnected, link.cloudConnectedAt);
    const QString cloud = tr("The device to the internet");
    switch (presence) {
    case CloudPresence::connected:
        rows.append({QStringLiteral("cloud"), cloud, tr("Connected — reachable from anywhere"), _ReachTone::working});
        break;
    case CloudPresence::disconnected:
        rows.append({QStringLiteral("cloud"), cloud, tr("Not connected — no access from outside this network"), _ReachTone::warning});
        break;
    case CloudPresence::unknown:
        // An unknown presence has two readings, told apart by the configuration: cloud access is
        // set up but its state is not known, or it is turned off. Neither is coloured as a
        // warning.
        rows.append({QStringLiteral("cloud"), cloud, module.isCloudAccessConfigured() ? tr("Not known right now") : tr("Turned off for this device"),
                     _ReachTone::neutral});
        break;
    }
    return rows;
}

// Walks the stages of a mobile connection, each of which needs the one before. Without a SIM
// status the list is empty, and rebuild() then leaves out the whole block with its heading.
QList<_ChainStep> _ConnectivitySheet::_cellularChain(const ModuleVM& module) {
    QList<_ChainStep> steps;
    if (!module.sim_status) return steps;
    const SimStatusFlags& sim = *module.sim_status;
    struct Step {
        QString label;
        bool ok;
        QString okText, failText;
    };
    const Step table[] = {
        {tr("Modem"), sim.modemOk(), tr("Responding"), tr("Not responding")},
        {tr("SIM card"), sim.simReady(), tr("Ready"), tr("Not detected")},
        {tr("Network"), sim.netRegistered(), sim.roaming() ? tr("Registered (roaming)") : tr("Registered"), tr("No coverage")},
        {tr("Mobile data"), sim.gprsConnected(), tr("connected"), tr("not connected")},
        {tr("IP Address"), sim.ipAssigned(), tr("Assigned"), tr("Not assigned")},
    };
    bool failed = false;
    for (const Step& step : table) {
        // Everything after the first failure is shown as unknown, whatever its flag says. With
        // modem and SIM in order but no network, the values read "Responding", "Ready", "No
        // coverage", "—", "—".
        if (failed) {
            steps.append({step.label, QStringLiteral("—"), _StepState::unknown});
            continue;
        }
        steps.append({step.label, step.ok ? step.okText : step.failText, step.ok ? _StepState::ok : _StepState::fail});
        failed = !step.ok;
    }
    return steps;
}

// SheetCard builds its own height on this value, so it has to follow the content of the latest
// rebuild.
QSize _ConnectivitySheet::sizeHint() const { return layout()->sizeHint(); }

QWidget* _ConnectivitySheet::section(const QString& label) {
    auto* title = plainLabel(label.toUpper(), TextStyles::labelSmall, QFont::Bold, ColorRole::onSurfaceVariant);
    title->setObjectName(QStringLiteral("sectionLabel"));
    title->setContentsMargins(0, 14, 0, 4);
    return title;
}

QWidget* _ConnectivitySheet::_glyphRow(const _TransportRow& row) {
    const ColorScheme& s = AppTheme::current();
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("transportRow"));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    // The glyph's ink follows glyph.warning and the title below follows warningTone. The two are
    // separate fields, and _transportRows() sets them alike in each row.
    const QColor ink = row.glyph.warning ? linkWarningColour(s) : s[ColorRole::onSurfaceVariant];
    layout->addWidget(new TransportGlyph(row.glyph.kind, row.glyph.level, row.glyph.active, row.glyph.fault, ink, 18), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = plainLabel(row.title, TextStyles::bodyMedium, QFont::DemiBold, ColorRole::onSurface);
    // Replaces the label's normal colour, so it is set only for a warning and the other titles
    // keep their theme role.
    if (row.warningTone) title->setStyleSheet(QStringLiteral("color: %1;").arg(linkWarningColour(s).name()));
    texts->addWidget(title);
    texts->addWidget(plainLabel(row.subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
    layout->addLayout(texts, 1);
    return widget;
}

// The tone colours both icons, the one naming the path at the start and the verdict at the end.
// The texts keep neutral colours, so the verdict's shape carries the meaning as well.
QWidget* _ConnectivitySheet::_reachRow(const _ReachRow& row) {
    const QColor colour = toneColour(row.tone);
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("reachRow"));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    layout->addWidget(icon(row.icon, colour, 20));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(row.title, TextStyles::bodyMedium, QFont::DemiBold, ColorRole::onSurface));
    texts->addWidget(plainLabel(row.status, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
    layout->addLayout(texts, 1);
    const QString status = row.tone == _ReachTone::working ? QStringLiteral("check_circle")
                           : row.tone == _ReachTone::neutral ? QStringLiteral("do_not_disturb_on")
                                                            : QStringLiteral("error");
    layout->addWidget(icon(status, colour, 20));
    return widget;
}

// Each state has its own mark as well as its own colour, so a failure can be told without seeing
// colours. A failed step also gets a bold value in the warning colour, and an unknown one is
// greyed throughout.
QWidget* _ConnectivitySheet::_chainRow(const _ChainStep& step) {
    const ColorScheme& s = AppTheme::current();
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("chainStep"));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    const QString mark = step.state == _StepState::ok ? QStringLiteral("check") : step.state == _StepState::fail ? QStringLiteral("close") : QStringLiteral("remove");
    const QColor markColour = step.state == _StepState::ok ? s[ColorRole::primary]
                              : step.state == _StepState::fail ? linkWarningColour(s)
                                                               : s[ColorRole::onSurfaceVariant];
    layout->addWidget(icon(mark, markColour, 18));
    layout->addWidget(plainLabel(step.label, TextStyles::bodyMedium, QFont::Normal,
                                 step.state == _StepState::unknown ? ColorRole::onSurfaceVariant : ColorRole::onSurface),
                      1);
    auto* value = plainLabel(step.value, TextStyles::bodyMedium, step.state == _StepState::fail ? QFont::Bold : QFont::Normal,
                             ColorRole::onSurfaceVariant, false);
    if (step.state == _StepState::fail) value->setStyleSheet(QStringLiteral("color: %1;").arg(linkWarningColour(s).name()));
    layout->addWidget(value);
    return widget;
}

// Dims what was true at the last report, and passes the part back so that the call can stand
// inside addWidget(). The transport rows and the cellular block go through here; the Reach rows do
// not, as they describe the present.
QWidget* _ConnectivitySheet::_lastKnown(QWidget* part, bool lastKnown) {
    if (lastKnown) {
        // A veil of the sheet's own colour over the part, which looks as the part drawn at 55 % on the
        // sheet: an opacity effect would draw the part offscreen again at every frame of a gauge or
        // pulse of the home under the sheet.
        new VeilOverlay(part, 0.55, ColorRole::surfaceContainerHigh);
        part->setProperty("lastKnown", true);
    }
    return part;
}

// The clock keeps ticking while the device is reachable and the line does not exist, hence the
// first test. It changes only the text, so nothing else in the sheet is rebuilt every 30 seconds.
void _ConnectivitySheet::refreshLastReported() {
    if (!lastReported_ || !module_.uat) return;
    lastReported_->setText(tr("Last reported %1").arg(relativeTimeAgo(*module_.uat, Clock::I().now())));
}

// Replaces the content whole instead of updating it row by row, because a changed link can add,
// drop or reword any part.
void _ConnectivitySheet::rebuild() {
    // Read once and handed on, so the headline, the transports and the Reach rows all describe the
    // same moment.
    const LinkInputs link = readLinkInputs(module_.mid);
    reach_ = _reachFor(module_, link);
    const bool unreachable = reach_ == _Reach::unreachable;
    const ColorScheme& s = AppTheme::current();
    delete content_;
    // The label was a child of the deleted content. Without this reset the next clock tick would
    // write to a destroyed label whenever the new content has no such line.
    lastReported_ = nullptr;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("sheetContent"));
    // Index 0 puts the new content back above the spacing and the Confirm button. The cast holds
    // because the constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, content_);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);

    // A name that is missing or holds only spaces is replaced by the module's mid, so the title is
    // never blank.
    const QString name = module_.name && !module_.name->trimmed().isEmpty() ? *module_.name : module_.mid;
    auto* title = plainLabel(name, TextStyles::titleLarge, QFont::Bold, ColorRole::onSurface);
    title->setObjectName(QStringLiteral("moduleName"));
    column_->addWidget(title);
    auto* head = plainLabel(headline(reach_), TextStyles::titleMedium, QFont::Bold);
    head->setObjectName(QStringLiteral("headline"));
    // Three levels: the warning colour when the device works only on this network, the error
    // colour when it is out of reach, primary otherwise.
    const QColor headColour = reach_ == _Reach::localOnly ? linkWarningColour(s) : unreachable ? s[ColorRole::error] : s[ColorRole::primary];
    head->setStyleSheet(QStringLiteral("color: %1;").arg(headColour.name()));
    column_->addWidget(head);
    auto* explain = plainLabel(explanation(reach_, module_), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    explain->setObjectName(QStringLiteral("explanation"));
    column_->addWidget(explain);
    // The line needs a report time and appears only when the device is out of reach. It is created
    // empty and worded by refreshLastReported(), so the first text and the later ones come from
    // one place.
    if (unreachable && module_.uat) {
        lastReported_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        lastReported_->setObjectName(QStringLiteral("lastReported"));
        column_->addWidget(lastReported_);
        refreshLastReported();
    }

    column_->addWidget(section(unreachable ? tr("Last reported connections") : tr("Connections")));
    for (const _TransportRow& row : _transportRows(module_, link.direct())) column_->addWidget(_lastKnown(_glyphRow(row), unreachable));

    column_->addWidget(section(tr("Reach")));
    for (const _ReachRow& row : _reachRows(module_, link)) column_->addWidget(_reachRow(row));

    if (_hasSim(module_)) {
        const QList<_ChainStep> chain = _cellularChain(module_);
        // A module can have SIM hardware and no status yet; the check keeps the heading from
        // standing over an empty block.
        if (!chain.isEmpty()) {
            auto* block = new QWidget;
            block->setObjectName(QStringLiteral("cellularChain"));
            auto* blockLayout = new QVBoxLayout(block);
            blockLayout->setContentsMargins(0, 0, 0, 0);
            blockLayout->setSpacing(2);
            blockLayout->addWidget(section(tr("Cellular detail")));
            for (const _ChainStep& step : chain) blockLayout->addWidget(_chainRow(step));
            // The heading is part of the block, so it is dimmed together with the steps.
            column_->addWidget(_lastKnown(block, unreachable));
        }
    }

    // General advice, shown only when there is no connection at all. It is not dimmed, as it
    // concerns what to do now.
    if (unreachable) {
        column_->addWidget(section(tr("Things to check")));
        const std::pair<const char*, QString> tips[] = {
            {"power_settings_new", tr("Make sure the device is powered on.")},
            {"wifi", tr("Check the device’s Wi‑Fi or Ethernet connection.")},
            {"mobile", tr("Verify your phone has an active internet connection.")},
            {"router", tr("For direct control, connect your phone to the same Wi‑Fi network as the device.")},
        };
        for (const auto& [symbol, text] : tips) {
            auto* tip = new QWidget;
            tip->setObjectName(QStringLiteral("tip"));
            auto* tipLayout = new QHBoxLayout(tip);
            tipLayout->setContentsMargins(0, 3, 0, 3);
            tipLayout->setSpacing(12);
            tipLayout->addWidget(icon(QString::fromLatin1(symbol), s[ColorRole::onSurfaceVariant], 20), 0, Qt::AlignTop);
            tipLayout->addWidget(plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurface), 1);
            column_->addWidget(tip);
        }
    }

    // Texts stand at the start edge of the reading direction, also those in Latin letters ("Wi‑Fi").
    for (QLabel* label : content_->findChildren<QLabel*>())
        if (label->pixmap().isNull()) alignToStart(label, Qt::AlignVCenter);
    // The number of rows may have changed, so the layouts above are told to ask for the size
    // again.
    updateGeometry();
}

// The module is taken by value, so the coroutine holds its own copy for as long as the sheet is
// open, whatever becomes of the caller's.
Task<> showDeviceConnectivitySheet(ModuleVM module) {
    ModalFrame::Options options;
    // The same width as in SheetCard::sizeHint(); a smaller limit here would keep the card from
    // its preferred width.
    options.maxWidth = 560;
    options.placement = ModalFrame::Placement::bottomSheet;
    auto* sheet = new _ConnectivitySheet(module);
    // The result is dropped, so confirming and dismissing the sheet are the same to the caller.
    co_await ModalFrame::open(new SheetCard(sheet), options);
}
