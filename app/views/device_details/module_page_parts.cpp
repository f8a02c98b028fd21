/*
 * Shared building blocks of the two module pages: layout helpers that size control tiles and
 * sensor cards from the available width and text scale, a section title that can act as a button,
 * and actions that need the module's verified local address. The sizes all come from
 * DeviceControlLayout, so a larger text scale changes column counts and tile heights together. The
 * actions get their address through requireVerifiedIp, which throws without a hub;
 * networkSettingsArgs lets that error reach its caller, while confirmAndSetTime turns it into a
 * dialog.
 */
#include "views/device_details/module_page_parts.h"

#include "dialogs/d_confirmation.h"
#include "models/lconfig.h"
#include "platform/errors.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/local_rpc_client.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "theme/app_theme.h"
#include "views/home/module_section_layout.h"
#include "views/settings/network/network_form_parts.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <QCoreApplication>

#include <cmath>

using namespace std::chrono_literals;

namespace detail_module_page_parts {

// A title that opens something: pressed with the mouse at its point, from the keyboard at its centre.
class TappableTitle : public QLabel {
public:
    TappableTitle(const QString& text, std::function<void(QPoint)> onTap) : onTap_(std::move(onTap)) {
        setText(text);
        setTextFormat(Qt::PlainText);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
    }

protected:
    // The base handler is not called, so the press stays accepted and Qt sends the matching
    // release to this label. The point is kept because onTap_ reports where the press began, not
    // where it ended.
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->globalPosition().toPoint(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (isTapRelease(*this, *event)) onTap_(pressedAt_);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            onTap_(mapToGlobal(rect().center()));
            return;
        }
        // Other keys go on to the base class, so Tab still moves the focus.
        QLabel::keyPressEvent(event);
    }

private:
    std::function<void(QPoint)> onTap_;
    QPoint pressedAt_;
};

// The texts of the device time action, in one context for both pages.
struct DeviceTime {
    Q_DECLARE_TR_FUNCTIONS(DeviceTime)
};

}  // namespace detail_module_page_parts

QString ModulePageParts::requireVerifiedIp(const QString& mid) {
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) throw AppError(("No MID-verified local route is available for " + mid).toStdString());
    return hub->requireVerifiedLocalIp(mid);
}

bool ModulePageParts::controlLayoutWide(double width) { return DeviceControlLayout(DeviceControlLayout::textScaler(), width).wide; }

int ModulePageParts::wideControlTileHeight() {
    // Only the text scale is read here, so the width passed is 0. At scale 1 the tile is 96 high,
    // at 1.5 it is 96 + 48 × 0.5 = 120.
    return int(std::lround(96 + 48 * (DeviceControlLayout(DeviceControlLayout::textScaler(), 0).textScale - 1)));
}

int ModulePageParts::controlTileHeight(double width) { return controlLayoutWide(width) ? wideControlTileHeight() : 76; }

int ModulePageParts::controlGridGap(double width) { return controlLayoutWide(width) ? 14 : 10; }

QWidget* ModulePageParts::controlGrid(const QList<QWidget*>& tiles, double width) {
    // The gap is taken once from `width`, while columns and tile height are worked out from the
    // width the grid hands to the callbacks. A page that crosses between narrow and wide needs a
    // new grid to get the other gap.
    const int gap = controlGridGap(width);
    auto* grid = new SectionGrid(
        [](int w) { return DeviceControlLayout(DeviceControlLayout::textScaler(), w).columns(); },
        [](int w) { return controlTileHeight(w); }, gap, gap);
    grid->setObjectName(QStringLiteral("controlGrid"));
    for (QWidget* tile : tiles) grid->addTile(tile);
    return grid;
}

QWidget* ModulePageParts::sensorCards(const QList<QWidget*>& cards) {
    auto* grid = new SectionGrid(
        [](int w) {
            const DeviceControlLayout layout(DeviceControlLayout::textScaler(), w);
            // The 12 is the gap between the two cards, so each gets at least 360 × scale: at scale
            // 1 two columns start at 732, at 1.5 at 1092.
            return layout.wide && w >= 720 * layout.textScale + 12 ? 2 : 1;
        },
        [](int) { return -1; }, 12, 12);
    grid->setObjectName(QStringLiteral("sensorCards"));
    for (QWidget* card : cards) grid->addTile(card);
    return grid;
}

QWidget* ModulePageParts::sectionTitle(const QString& text, std::function<void(QPoint)> onTap) {
    QLabel* label = onTap ? new detail_module_page_parts::TappableTitle(text, std::move(onTap)) : plainLabel(text, TextStyles::caption, QFont::Bold, std::nullopt, false);
    // The font is set here for both kinds of label, because TappableTitle brings no text style of
    // its own.
    QFont font = label->font();
    font.setPixelSize(TextStyles::caption);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setFixedHeight(36);
    // AlignLeading follows the layout direction, so the title moves to the right edge in a
    // right-to-left language.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    label->setObjectName(QStringLiteral("sectionTitle"));
    return label;
}

QWidget* ModulePageParts::emptyTile() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("emptyTile"));
    return box;
}

void ModulePageParts::popToFirstRoute() {
    while (Navigator::canPop()) Navigator::pop();
}

Task<ModuleNetworkSettingsArgs> ModulePageParts::networkSettingsArgs(ModuleVM module) {
    const QString ip = requireVerifiedIp(module.mid);
    // The read holds its own client: after the 5 s it runs on alone (an unlock may still come).
    const LConfigM config = co_await NetworkForms::readLconfig(RestService(ip, module.mid, module.name), 5s);
    // This and the label are read before the module is moved into the result.
    const bool scan = module.supportsWifiNetworkScan();
    const QString label = module.name.value_or(QString());
    co_return ModuleNetworkSettingsArgs{std::move(module), ip, config, scan, label};
}

Task<> ModulePageParts::confirmAndSetTime(ModuleVM module) {
    using detail_module_page_parts::DeviceTime;
    // The answer is empty when the dialog gives none; that counts as a no, just like false.
    const std::optional<bool> answer = co_await dConfirmation(DeviceTime::tr("Set device time using phone time?"));
    if (answer != true) co_return;
    // The outcome is carried out of the try block because C++ does not allow co_await inside a
    // catch handler, and the failure dialog has to be awaited.
    bool set = false;
    try {
        // The address is looked up after the answer and inside the try, so a route lost while the
        // question was open ends in the failure dialog too.
        RestService rest(requireVerifiedIp(module.mid), module.mid, module.name);
        co_await rest.jrpc_time_set();
        set = true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("set time failed: ") + QString::fromUtf8(e.what()));
    }
    if (set) Utils::toast(DeviceTime::tr("Device time set"));
    else co_await dInfo(DeviceTime::tr("Failed to set time"));
}
