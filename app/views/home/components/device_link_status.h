#pragma once

// The compact row that tells over which transports a module is online (Ethernet, its Wi-Fi access
// point, Wi-Fi, cellular, cloud) and how this app reaches it: the two linked boxes for a direct local
// link, nothing extra through the cloud only, the "Unreachable" pill when not at all. It follows the
// hub live. The full form (every screen but the workspace) opens the connectivity sheet on a tap.

#include "models/module_vm.h"
#include "views/home/components/link_inputs.h"
#include "views/home/components/transport_glyph.h"

#include <QList>
#include <QWidget>

#include <optional>

// One glyph of the row: what it draws and whether it is drawn in the warning colour.
struct GlyphSlot {
    _GlyphKind kind = _GlyphKind::wifi;
    int level = 0;
    bool active = true;
    GlyphFault fault = GlyphFault::none;
    bool warning = false;

    bool operator==(const GlyphSlot&) const = default;
};

enum class LinkChip { none, localPeers, unreachable };

struct LinkRow {
    QList<GlyphSlot> glyphs;  // Ethernet, access point, Wi-Fi, cellular, cloud, in this order
    LinkChip chip = LinkChip::none;
    bool isEmpty() const { return glyphs.isEmpty() && chip == LinkChip::none; }
    bool operator==(const LinkRow&) const = default;
};

// The "Unreachable" pill: a cloud-off icon and the word, bold, in `colour`. The full form stands on
// a tinted pill, icon first; the compact form is text then icon on nothing.
class _UnreachablePill : public QWidget {
    Q_OBJECT
public:
    _UnreachablePill(const QColor& colour, bool compact, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A new language: the spoken name and the width follow the word.
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QColor colour_;
    bool compact_;
};

class DeviceLinkStatus : public QWidget {
    Q_OBJECT
public:
    DeviceLinkStatus(const ModuleVM& module, bool compact, QWidget* parent = nullptr);
    // New module data from the parent.
    void setModule(const ModuleVM& module);

    // What the row shows for `module` with these link inputs.
    static LinkRow _build(const ModuleVM& module, const LinkInputs& link);
    static std::optional<GlyphSlot> _ethernetSlot(const ModuleVM& module);
    static QList<GlyphSlot> _wifiSlot(const ModuleVM& module, bool direct);
    static std::optional<GlyphSlot> _cellularSlot(const ModuleVM& module);
    static std::optional<GlyphSlot> _cloudSlot(const ModuleVM& module, CloudPresence presence);

    const LinkRow& row() const { return row_; }
    bool isCompact() const { return compact_; }
    // What a tap does: the full form opens the connectivity sheet.
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // The tip and the chip's name in the language in force; the glyphs (and a focus on the row) stay.
    void retranslate();
    ModuleVM module_;
    bool compact_;
    bool hovered_ = false;
    LinkRow row_;
    QWidget* content_;
};
