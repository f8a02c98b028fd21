#pragma once

// The app's Material 3 colour schemes, light and dark, generated from its seed colour (see
// color_schemes_generated.h), and the shared surface colours.

#include <QColor>

#include <array>

enum class ColorRole {
    primary, onPrimary, primaryContainer, onPrimaryContainer,
    secondary, onSecondary, secondaryContainer, onSecondaryContainer,
    tertiary, onTertiary, tertiaryContainer, onTertiaryContainer,
    error, onError, errorContainer, onErrorContainer,
    background, onBackground, surface, onSurface, surfaceVariant, onSurfaceVariant,
    surfaceDim, surfaceBright, surfaceContainerLowest, surfaceContainerLow, surfaceContainer,
    surfaceContainerHigh, surfaceContainerHighest, outline, outlineVariant, shadow, scrim,
    inverseSurface, inverseOnSurface, inversePrimary, surfaceTint,
    count
};

class ColorScheme {
public:
    static const ColorScheme& light();
    static const ColorScheme& dark();

    bool isDark() const { return dark_; }
    QColor operator[](ColorRole role) const { return colors_[static_cast<std::size_t>(role)]; }

private:
    ColorScheme(const std::array<QColor, static_cast<std::size_t>(ColorRole::count)>& colors, bool dark)
        : colors_(colors), dark_(dark) {}
    std::array<QColor, static_cast<std::size_t>(ColorRole::count)> colors_;
    bool dark_;
};

// `color` at `opacity` (0..1).
QColor withOpacity(QColor color, double opacity);

// `top` laid over `bottom` (both may be translucent).
QColor colorOver(const QColor& top, const QColor& bottom);

// Surfaces that page frames, cards and tiles share.
struct AppSurfaces {
    static QColor card(const ColorScheme& scheme);
    static QColor pageTop(const ColorScheme& scheme);
    static QColor pageBottom(const ColorScheme& scheme);
};
