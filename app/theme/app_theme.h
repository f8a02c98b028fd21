#pragma once

// The two looks of the app, light and dark: the Fusion style with a palette and a style sheet made
// from the generated Material 3 scheme, and the bundled Vazirmatn font in all four languages.

#include "theme/color_scheme.h"
#include "theme/theme_controller.h"

#include <QObject>
#include <QPalette>
#include <QString>

class AppTheme : public QObject {
    Q_OBJECT
public:
    static QPalette palette(const ColorScheme& scheme);
    static QString styleSheet(const ColorScheme& scheme);

    // The scheme that `mode` gives on this system (system: the look the desktop had at start).
    static const ColorScheme& schemeFor(ThemeMode mode);
    // Applies the look of `mode` to the whole application.
    static void apply(ThemeMode mode);
    // The scheme applied last (light before any).
    static const ColorScheme& current();

    // Tells when the applied scheme changed, for widgets that paint themselves.
    static AppTheme& notifier();

signals:
    void changed();

private:
    using QObject::QObject;
};

// Text sizes of the app (logical pixels).
struct TextStyles {
    static constexpr int headline7 = 18;
    static constexpr int caption = 14;
    static constexpr int titleLarge = 20;
    static constexpr int titleMedium = 16;
    static constexpr int bodyMedium = 14;
    static constexpr int bodySmall = 12;
    static constexpr int labelSmall = 11;
};
