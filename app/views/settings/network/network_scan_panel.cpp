/*
 * Draws the scan button and, below it, an area rebuilt from one State value that the owner passes
 * to setState. The panel runs no scan itself: a press calls onScan, the owner reports progress and
 * results through new states, and a tapped row hands its network to onSelect. Rows are never
 * updated in place; a new state replaces them all, so a changed selection shows through new rows.
 * Each rebuild of the area also fades it in.
 */
#include "views/settings/network/network_scan_panel.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "utils/utils.h"
#include "wids/app_button.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_network_scan_panel {

// The fixed size together with scaled contents makes the picture fill exactly `size` by `size`,
// whatever the pixel dimensions of the pixmap.
QLabel* rowSymbol(const QString& name, ColorRole colour, int size) {
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(name, AppTheme::current()[colour], size, 2.0));
    icon->setFixedSize(size, size);
    icon->setScaledContents(true);
    return icon;
}

// A line of the result area with an icon: the failure in the error colour, "nothing found" muted.
QWidget* scanMessage(const QString& iconName, const QString& text, ColorRole colour, const QString& objectName) {
    auto* box = new QWidget;
    box->setObjectName(objectName);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(8);
    row->addWidget(rowSymbol(iconName, colour, 18), 0, Qt::AlignTop);
    QLabel* label = plainLabel(text, TextStyles::bodySmall, QFont::Normal, colour, true);
    label->setObjectName(QStringLiteral("scanMessageText"));
    alignToStart(label);
    row->addWidget(label, 1);
    return box;
}

QFrame* thinDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    return line;
}

}  // namespace detail_network_scan_panel

using namespace detail_network_scan_panel;

// The row works from its own copy of the network, and its selection is fixed here: colours,
// weight, check mark and accessible description are all chosen once. Showing another selection
// takes a new row.
NetworkRow::NetworkRow(const WifiNetworkM& network, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), network_(network), selected_(selected), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("wifi-network-") + network_.ssid);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
    const ColorRole accent = selected_ ? ColorRole::primary : ColorRole::onSurfaceVariant;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    QLabel* signal = rowSymbol(_signalIcon(network_.rssi), accent, 22);
    signal->setObjectName(QStringLiteral("networkSignalIcon"));
    // The symbol's name is kept as a property because the pixmap itself no longer tells which icon
    // it was made from.
    signal->setProperty("symbol", _signalIcon(network_.rssi));
    row->addWidget(signal);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(network_.ssid, TextStyles::bodyMedium, selected_ ? QFont::DemiBold : QFont::Normal,
                                 selected_ ? ColorRole::primary : ColorRole::onSurface);
    name->setObjectName(QStringLiteral("networkName"));
    texts->addWidget(name);
    auto* details = new QHBoxLayout;
    details->setSpacing(4);
    const bool locked = network_.requiresPassword();
    details->addWidget(rowSymbol(locked ? QStringLiteral("lock") : QStringLiteral("lock_open"), ColorRole::onSurfaceVariant, 14));
    const QString kind = locked ? tr("Password required") : tr("Open network");
    // The number and its unit are isolated as one left-to-right run, so in right-to-left text the
    // minus sign and "dBm" keep their places, as in "-60 dBm".
    QLabel* detail = plainLabel(kind + QStringLiteral(" · ") + ltrIsolate(QString::number(network_.rssi) + QStringLiteral(" dBm")),
                                TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    detail->setObjectName(QStringLiteral("networkDetails"));
    // Beside its lock, in whatever script the words are.
    detail->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    details->addWidget(detail);
    details->addStretch(1);
    texts->addLayout(details);
    row->addLayout(texts, 1);
    if (selected_) {
        QLabel* check = rowSymbol(QStringLiteral("check"), ColorRole::primary, 20);
        check->setObjectName(QStringLiteral("networkSelectedMark"));
        row->addWidget(check);
    }
    // A button with its state for assistive tools.
    setAccessibleName(network_.ssid);
    // For a selected row "Selected" takes the place of the password text in the description.
    setAccessibleDescription(selected_ ? tr("Selected") : kind);
    enableKeyActivation(this, [this] { if (onTap_) onTap_(); }, 8);
}

QString NetworkRow::_signalIcon(qint64 rssi) {
    // Zero has to be tested first: it is also >= -55 and would otherwise show full bars. The
    // limits then run from strong to weak, each including its own value: -55 gives four bars, -60
    // and -67 two, -78 one, -79 none.
    if (rssi == 0) return QStringLiteral("signal_wifi_0_bar");
    if (rssi >= -55) return QStringLiteral("signal_wifi_4_bar");
    if (rssi >= -67) return QStringLiteral("network_wifi_2_bar");
    if (rssi >= -78) return QStringLiteral("network_wifi_1_bar");
    return QStringLiteral("signal_wifi_0_bar");
}

void NetworkRow::mouseReleaseEvent(QMouseEvent* event) {
    // The tap test comes first, so a release that does not count as a tap on this row picks
    // nothing.
    if (isTapRelease(*this, *event) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}

void NetworkRow::paintEvent(QPaintEvent* event) {
    // The tint is painted before the base class call and lies behind the child labels, which Qt
    // paints after their parent.
    if (selected_) {
        QPainter painter(this);
        QColor tint = AppTheme::current()[ColorRole::primary];
        tint.setAlphaF(0.08);
        painter.fillRect(rect(), tint);
    }
    QWidget::paintEvent(event);
}

// The layouts must exist before the two rebuild calls that fill them. The first rebuildButton
// finds no earlier button and inserts at index 0; the area is then added below it.
NetworkScanPanel::NetworkScanPanel(std::function<void()> onScan, std::function<void(const WifiNetworkM&)> onSelect, QWidget* parent)
    : QWidget(parent), onScan_(std::move(onScan)), onSelect_(std::move(onSelect)) {
    setObjectName(QStringLiteral("wifi-network-scan-panel"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    area_ = new QWidget;
    areaLayout_ = new QVBoxLayout(area_);
    areaLayout_->setContentsMargins(0, 0, 0, 0);
    areaLayout_->setSpacing(6);
    rebuildButton();
    column_->addWidget(area_);
    rebuildArea();
}

void NetworkScanPanel::setState(State state) {
    // Compared before state_ is overwritten. The button is replaced just when scanning starts or
    // ends, so a state that brings other results or another current name leaves it, and any focus
    // on it, alone.
    const bool buttonChanged = state.scanning != state_.scanning;
    state_ = std::move(state);
    if (buttonChanged) rebuildButton();
    rebuildArea();
}

QList<NetworkRow*> NetworkScanPanel::rows() const {
    QList<NetworkRow*> current;
    // The pointers are guarded, so a row that has been destroyed since the last build is skipped
    // rather than returned dangling.
    for (const QPointer<NetworkRow>& row : rows_)
        if (row) current.append(row);
    return current;
}

void NetworkScanPanel::rebuildButton() {
    // While scanning: the other label, a small ring in place of the icon, and no press.
    AppButton* next = state_.scanning
                          ? new AppButton(tr("Scanning nearby networks…"), nullptr, AppButtonVariant::secondary)
                          : new AppButton(tr("Scan networks"), [this] { if (onScan_) onScan_(); }, AppButtonVariant::secondary,
                                          QStringLiteral("wifi_find"));
    next->setObjectName(QStringLiteral("wifi-scan-button"));
    if (state_.scanning) {
        QWidget* ring = Utils::circularProgress(next);
        ring->setObjectName(QStringLiteral("wifiScanRing"));
        ring->setFixedSize(18, 18);
        // Centres the 18-pixel ring on the button's hinted height, since the button has not been
        // laid out yet: a hint of 40 puts it at y = 11.
        ring->move(12, (next->sizeHint().height() - 18) / 2);
    }
    if (button_) {
        // replaceWidget returns the old layout item, which the caller owns, hence the delete. The
        // old button itself goes with deleteLater, because this can run inside its own click:
        // onScan may call setState with scanning on before the click handler has returned.
        delete column_->replaceWidget(button_, next);
        button_->deleteLater();
    } else {
        column_->insertWidget(0, next, 0, Qt::AlignLeft);
    }
    button_ = next;
}

void NetworkScanPanel::rebuildArea() {
    clearLayout(areaLayout_);
    rows_.clear();
    // The order decides what wins: while scanning, earlier results and failures are not drawn even
    // if the state still carries them, and before the first finished scan the area stays empty.
    if (state_.scanning) {
        area_->setObjectName(QStringLiteral("wifi-scan-progress"));
    } else if (!state_.scanned) {
        area_->setObjectName(QStringLiteral("wifi-scan-idle"));
    } else {
        area_->setObjectName(state_.failed ? QStringLiteral("wifi-scan-error-results") : QStringLiteral("wifi-scan-results"));
        if (state_.failed)
            areaLayout_->addWidget(scanMessage(QStringLiteral("wifi_off"),
                                               tr("Couldn’t scan networks. You can still enter the Wi-Fi name manually."),
                                               ColorRole::error, QStringLiteral("wifiScanFailed")));
        // A failed scan without results shows just its failure message, not "nothing found" as
        // well. A failed scan that does carry results shows the message above the list.
        if (state_.results.isEmpty() && !state_.failed)
            areaLayout_->addWidget(scanMessage(QStringLiteral("search_off"),
                                               tr("No networks found. Move closer to your router and try again."),
                                               ColorRole::onSurfaceVariant, QStringLiteral("wifiScanEmpty")));
        if (!state_.results.isEmpty()) {
            auto* list = new QWidget;
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            for (qsizetype i = 0; i < state_.results.size(); ++i) {
                // Copied so that the tap handler keeps its network after state_ has been replaced
                // by a later setState.
                const WifiNetworkM network = state_.results[i];
                if (i > 0) rows->addWidget(thinDivider());
                // Selection is matched by name alone, so several entries with the same ssid are
                // all marked.
                auto* row = new NetworkRow(network, network.ssid == state_.currentName, [this, network] {
                    if (onSelect_) onSelect_(network);
                });
                rows_.append(row);
                rows->addWidget(row);
            }
            auto* scroll = new QScrollArea;
            scroll->setObjectName(QStringLiteral("wifiScanList"));
            scroll->setWidget(list);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setMaximumHeight(280);
            // The list takes its natural height up to 280 and scrolls beyond that. With rows 56
            // high, three rows and two dividers need 170 and get 170; ten rows need 569 and get
            // 280.
            scroll->setMinimumHeight(qMin(280, list->sizeHint().height()));
            areaLayout_->addWidget(scroll);
        }
    }
    // The effect lives only for its fade: left on the area at full opacity it would still stand between
    // the area and every repaint of the screen (the scan ring spins beside it).
    auto* fade = new QGraphicsOpacityEffect(area_);
    fade->setOpacity(0.0);
    // Installing an effect makes Qt delete the one installed before, so a rebuild during a fade
    // ends the earlier effect; the guarded pointers below allow for that.
    area_->setGraphicsEffect(fade);
    auto* fadeIn = new QPropertyAnimation(fade, "opacity", area_);
    fadeIn->setDuration(180);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    QPointer<QWidget> area(area_);
    QPointer<QGraphicsOpacityEffect> faded(fade);
    connect(fadeIn, &QAbstractAnimation::finished, this, [this, area, faded] {
        // After the animation has let go of its target.
        QMetaObject::invokeMethod(
            this, [area, faded] {
                // By the time this queued call runs, another rebuild may have installed a new
                // effect. The comparison keeps the end of an old fade from removing the new one.
                if (area && faded && area->graphicsEffect() == faded) area->setGraphicsEffect(nullptr);
            },
            Qt::QueuedConnection);
    });
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
}
