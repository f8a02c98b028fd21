/*
 * Builds the light and dark schemes from the generated ARGB tables and does the arithmetic for
 * translucent colours. Each scheme is made on first use and lives until exit, so references to it
 * can be kept and compared by address.
 */
#include "theme/color_scheme.h"

#include "theme/color_schemes_generated.h"

namespace detail_color_scheme {

constexpr std::size_t kRoles = static_cast<std::size_t>(ColorRole::count);
// Only the length is checked; the order of the entries must match the enum too.
static_assert(generated_schemes::kLight.size() == kRoles, "the generated schemes follow ColorRole");

std::array<QColor, kRoles> colorsOf(const std::array<std::uint32_t, kRoles>& argb) {
    std::array<QColor, kRoles> colors;
    // fromRgba keeps the alpha byte, which QColor's QRgb constructor ignores.
    for (std::size_t i = 0; i < kRoles; ++i) colors[i] = QColor::fromRgba(argb[i]);
    return colors;
}

}  // namespace detail_color_scheme

const ColorScheme& ColorScheme::light() {
    static const ColorScheme scheme(detail_color_scheme::colorsOf(generated_schemes::kLight), false);
    return scheme;
}

const ColorScheme& ColorScheme::dark() {
    static const ColorScheme scheme(detail_color_scheme::colorsOf(generated_schemes::kDark), true);
    return scheme;
}

QColor withOpacity(QColor color, double opacity) {
    // Scales the existing alpha: 0.5 at opacity 0.5 becomes 0.25.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QColor colorOver(const QColor& top, const QColor& bottom) {
    // Half-transparent white over opaque black gives a = 0.5 + 1 * 0.5 = 1 and channels of 0.5, an
    // opaque mid grey.
    const double a = top.alphaF() + bottom.alphaF() * (1 - top.alphaF());
    // Two fully transparent colours would otherwise divide by zero.
    if (a <= 0) return Qt::transparent;
    const auto channel = [&](double t, double b) { return (t * top.alphaF() + b * bottom.alphaF() * (1 - top.alphaF())) / a; };
    return QColor::fromRgbF(float(channel(top.redF(), bottom.redF())), float(channel(top.greenF(), bottom.greenF())),
                            float(channel(top.blueF(), bottom.blueF())), float(a));
}

QColor AppSurfaces::card(const ColorScheme& s) {
    return s.isDark() ? s[ColorRole::surfaceContainer] : s[ColorRole::surfaceContainerLowest];
}

QColor AppSurfaces::pageTop(const ColorScheme& s) {
    return s.isDark() ? s[ColorRole::surfaceContainerLowest] : s[ColorRole::surface];
}

QColor AppSurfaces::pageBottom(const ColorScheme& s) {
    return s.isDark() ? s[ColorRole::surfaceContainerLow] : s[ColorRole::surfaceContainerHighest];
}
