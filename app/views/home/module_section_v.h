#pragma once

// One module's block on the classic home: its name, type and link chips, the security control, the
// sensors and the outputs that belong to no group, and a banner when the module needs a software
// update. Two forms, chosen by the stored section redesign flag.

#include "models/module_vm.h"
#include "platform/page_guard.h"
#include "platform/task.h"
#include "services/ws/coredump_warning.h"
#include "theme/color_scheme.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class AppCard;
class DeviceLinkStatus;
class QBoxLayout;
class QHBoxLayout;
class ElidedLabel;
class QLabel;
class SectionGrid;
class WSS_ON_OFF;
class QVariantAnimation;
class QVBoxLayout;

// The header menu's entries, in the order shown.
enum class SectionTitlePopups { settings, locations, hide, remove };

class ModuleSectionV : public QWidget {
    Q_OBJECT
public:
    // `width`: the width the section will be given, when its owner knows it (else 0). The content is
    // built for that width at once; built for a new widget's default width, it would be built a second
    // time, for its real width, before its first frame.
    ModuleSectionV(ModuleVM module, bool redesign, QWidget* parent = nullptr, int width = 0);

    // New data for the same module (the home hands a new view model after every packet). The section
    // updates the widgets it has, keeping focus and a tile's pending state, and builds its content
    // again only when its rows change (_sameRows).
    void setModule(ModuleVM module, bool redesign);
    // Whether a section built for `shown` holds the same rows for `now`: the same header texts, the
    // same sensors, the same ungrouped output tiles, the same security control and update banner.
    static bool _sameRows(const ModuleVM& shown, const ModuleVM& now);
    const ModuleVM& module() const { return module_; }
    bool redesign() const { return redesign_; }

    // The signal percentage of an RSSI in dBm, rounded first.
    static double calc_wifiPer_from_rssi(double rssi);
    // Where the last tap-down on any section header happened, in window coordinates; the header's
    // long-press menu opens there.
    static std::optional<QPoint> _tapPos;

    // The trimmed user name; else the module id, cut to 16 characters.
    static QString _displayName(const ModuleVM& module);
    // The crash warning the hub keeps for the module; none without a hub or an entry.
    static std::optional<CoredumpWarning> _crashWarningFor(const ModuleVM& module);
    // The accent colour and the icon of the redesigned header for the module's type.
    static ColorRole accentFor(ModuleType type);
    static QString iconFor(ModuleType type);

    // The redesigned form: whether the module can be reached now (false without a hub).
    bool reachable() const { return reachable_; }
    // The opacity the redesigned body is heading for (1 reachable, 0.46 not).
    double bodyOpacityTarget() const { return reachable_ ? 1.0 : kUnreachableOpacity; }

    // What the header's gestures and the update banner do.
    void _onTap();
    void _onHeaderLongPress();
    void _onUpdateBannerTap();

    static constexpr double kUnreachableOpacity = 0.46;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    // A theme or language switch: the widgets the section has take the new colours or texts; the
    // sensor cards, which bake both in, are built again in their places. The focus stays where it is,
    // or goes to the control at the same place in a card built again.
    void restyle();
    void retranslate();
    void renewSensorTiles();
    // Shows module_ in the widgets built for `shown` (with the same rows).
    void updateInPlace(const ModuleVM& shown);
    // A key of what the width changes in the classic header: narrow, wide, wide with large text.
    int headerMode(int width) const;

    // Shared parts (module_section_v.cpp).
    WSS_ON_OFF* securityControl() const;
    bool hasSensors() const;
    // The sensor cards flowing in rows; two columns when `twoColumns(width)`.
    SectionGrid* sensorsFlow(std::function<bool(int width)> twoColumns) const;
    QWidget* updateBanner();
    // The name row's parts after the name: crash badge, factory-network badge, chevron.
    void addTitleBadges(QBoxLayout* row, int chevronSize) const;
    // The header as one tap target; tap-down position kept for the menu.
    AppCard* tappableHeader(QWidget* content, QMargins padding);
    Task<> runMenu(PageGuard<ModuleSectionV> self, ModuleVM module);
    Task<> runUpdateBanner(PageGuard<ModuleSectionV> self, ModuleVM module);

    // Classic form (module_section_classic.cpp).
    QWidget* _buildClassic();
    QWidget* classicHeader(int width);
    static int classicGap(int width);
    // Puts the details button for header mode `mode` (0 none, 1 in the name's row, 2 on its own line).
    void placeDetails(int mode);
    void relayOut();

    // Redesigned form (module_section_redesigned.cpp).
    QWidget* _buildRedesigned();
    QWidget* _buildHeaderRedesigned();
    bool computeReachable() const;
    void followReachability();
    void applyReachability(bool animate);

    ModuleVM module_;
    bool redesign_ = false;
    // The crash warning the section shows now (the hub's device list can change it alone).
    std::optional<CoredumpWarning> crashWarning_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    // The parts of the content that show values a packet changes.
    DeviceLinkStatus* chips_ = nullptr;
    QPointer<AppButton> details_;
    QHBoxLayout* headerRow_ = nullptr;
    QHBoxLayout* detailsLine_ = nullptr;
    WSS_ON_OFF* security_ = nullptr;
    SectionGrid* sensorsGrid_ = nullptr;
    SectionGrid* outputsGrid_ = nullptr;
    int headerMode_ = -1;
    bool pressed_ = false;

    bool reachable_ = false;
    QWidget* body_ = nullptr;
    QWidget* shield_ = nullptr;
    QWidget* divider_ = nullptr;
    QPointer<QLabel> noData_;
    QPointer<ElidedLabel> outputsLabel_;
    QPointer<AppCard> header_;
    QVariantAnimation* fade_ = nullptr;
    QMetaObject::Connection hubRevision_, hubStatus_;
};
