#pragma once

// The small painted symbols of a module's transports (Wi-Fi arcs, the access point, cellular bars,
// the Ethernet plug, the cloud and the two linked boxes of a direct local link) on a 16-unit grid,
// with an overlay for a transport that is down (slash), failing (alert) or roaming (ring).

#include "theme/color_scheme.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

enum class _GlyphKind { wifi, accessPoint, cellular, ethernet, cloud, localPeers };
enum class GlyphFault { none, alert, slash, roam };

// The amber of a transport that is configured but down or failing.
QColor linkWarningColour(const ColorScheme& scheme);

// Lit Wi-Fi arcs for an RSSI in dBm: none or 0 → 0; -55 and above 3; -67 to -56 2; -78 to -68 1; below 0.
int wifiLevelFor(std::optional<qint64> rssi);
// Lit cellular bars for a signal quality 0..15: 12 and above 4; 8-11 3; 4-7 2; 1-3 1; 0 0.
int cellularLevelFor(int csq);

struct _TransportGlyphPainter {
    _GlyphKind kind = _GlyphKind::wifi;
    int level = 0;
    bool active = true;
    GlyphFault fault = GlyphFault::none;
    QColor colour;

    // Draws the glyph into `area` (16 units span its shorter side).
    void paint(QPainter& painter, const QRectF& area) const;
    // A replaced painter repaints only when something it draws changed.
    bool shouldRepaint(const _TransportGlyphPainter& old) const;
    bool operator==(const _TransportGlyphPainter&) const = default;

private:
    void paintKind(QPainter& painter) const;
    void _paintArcs(QPainter& painter) const;
    void _paintAccessPoint(QPainter& painter) const;
    void _paintBars(QPainter& painter) const;
    void _paintPlug(QPainter& painter) const;
    void _paintCloud(QPainter& painter) const;
    void _paintPeers(QPainter& painter) const;
    void _paintFault(QPainter& painter) const;
};

class TransportGlyph : public QWidget {
    Q_OBJECT
public:
    TransportGlyph(_GlyphKind kind, int level, bool active, GlyphFault fault, const QColor& colour, double size, QWidget* parent = nullptr);
    const _TransportGlyphPainter& glyph() const { return painter_; }
    // A new look; repaints only when it differs.
    void setGlyph(const _TransportGlyphPainter& glyph);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    _TransportGlyphPainter painter_;
    double size_;
};
