#pragma once

// The app's look for the programs that show widgets: its bundled fonts and its light theme (Fusion,
// the palette and the style sheet), so that what they measure is what users see.

#include "theme/app_fonts.h"
#include "theme/app_theme.h"

namespace bench {

inline void useAppLook() {
    registerBundledFonts();
    AppTheme::apply(ThemeMode::light);
}

}  // namespace bench
