/*
 * Turns a theme mode into the look of the whole application. apply() resolves the mode to one of
 * two shared colour schemes, remembers it, then sets the style, the palette and the style sheet,
 * and last emits changed() on the notifier. Widgets that paint themselves listen to that signal
 * and read current(). The palette and the style sheet are both derived from the same scheme, so a
 * colour role changed there reaches both.
 */
#include "theme/app_theme.h"
#include "theme/menu_indicator.h"

#include "theme/app_icons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

namespace detail_app_theme {

// Null until the first apply(). It points at one of the static schemes of ColorScheme, which are
// neither copied nor freed, so comparing addresses is enough to tell them apart.
const ColorScheme* applied = nullptr;

// Writes the alpha as 0 to 255, a form that Qt style sheets accept: an opaque colour at opacity
// 0.08 comes out with alpha 20.
QString rgba(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Whether the desktop was dark before the app set its own palette.
bool systemIsDark() {
    // Evaluated once, at the first call, and the answer is kept. Asked afresh after apply(), it
    // would read the app's own palette. Both the application's palette and the style's standard
    // one must have a Window lightness below 128, so a single dark one still counts as light.
    static const bool dark = [] {
        const QPalette system = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
        return qGuiApp && QGuiApplication::palette().color(QPalette::Window).lightness() < 128 &&
               system.color(QPalette::Window).lightness() < 128;
    }();
    return dark;
}

// The combo boxes' arrow in `colour`, as a file in the user's cache: a style sheet draws an arrow only
// from an image it reads by path. Empty when it cannot be written (the boxes then show no arrow).
QString comboArrowImage(const QColor& colour) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    // The colour is part of the name, without its "#", as in "combo-arrow-ff404943.png", so the
    // light and dark arrows do not overwrite each other.
    const QString path = folder + QStringLiteral("/combo-arrow-%1.png").arg(colour.name(QColor::HexArgb).mid(1));
    // A file from an earlier run is used as it is. If the symbol or the size below changes, the
    // name has to change too, or the old picture stays in use.
    if (QFileInfo::exists(path)) return path;
    // 20 logical pixels at ratio 2 give a 40 x 40 image, which the style sheet shows in a 20 px
    // box.
    const QPixmap arrow = AppIcons::pixmap(QStringLiteral("keyboard_arrow_down"), colour, 20, 2.0);
    if (arrow.isNull() || !arrow.save(path, "PNG")) return {};
    return path;
}

}  // namespace detail_app_theme

// Created on first use and not deleted, so no destructor runs for it during static clean-up, after
// the application object may be gone.
AppTheme& AppTheme::notifier() {
    static AppTheme* instance = new AppTheme;  // lives until the process ends
    return *instance;
}

const ColorScheme& AppTheme::current() {
    return detail_app_theme::applied ? *detail_app_theme::applied : ColorScheme::light();
}

// The `system` case leaves the switch and is settled below by the desktop's look. There is no
// default label, so a compiler that checks enum switches can point out a mode added later.
const ColorScheme& AppTheme::schemeFor(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light: return ColorScheme::light();
    case ThemeMode::dark: return ColorScheme::dark();
    case ThemeMode::system: break;
    }
    return detail_app_theme::systemIsDark() ? ColorScheme::dark() : ColorScheme::light();
}

QPalette AppTheme::palette(const ColorScheme& s) {
    QPalette p;
    p.setColor(QPalette::Window, s[ColorRole::surface]);
    p.setColor(QPalette::WindowText, s[ColorRole::onSurface]);
    p.setColor(QPalette::Base, s[ColorRole::surfaceContainerLowest]);
    p.setColor(QPalette::AlternateBase, s[ColorRole::surfaceContainerLow]);
    p.setColor(QPalette::Text, s[ColorRole::onSurface]);
    p.setColor(QPalette::PlaceholderText, withOpacity(s[ColorRole::onSurfaceVariant], 0.72));
    p.setColor(QPalette::Button, s[ColorRole::surfaceContainerHigh]);
    p.setColor(QPalette::ButtonText, s[ColorRole::onSurface]);
    p.setColor(QPalette::BrightText, s[ColorRole::error]);
    p.setColor(QPalette::Highlight, s[ColorRole::primary]);
    p.setColor(QPalette::HighlightedText, s[ColorRole::onPrimary]);
    p.setColor(QPalette::Link, s[ColorRole::primary]);
    p.setColor(QPalette::ToolTipBase, s[ColorRole::inverseSurface]);
    p.setColor(QPalette::ToolTipText, s[ColorRole::inverseOnSurface]);
    p.setColor(QPalette::Light, s[ColorRole::surfaceBright]);
    p.setColor(QPalette::Midlight, s[ColorRole::surfaceContainerHigh]);
    p.setColor(QPalette::Mid, s[ColorRole::outlineVariant]);
    p.setColor(QPalette::Dark, s[ColorRole::outline]);
    p.setColor(QPalette::Shadow, s[ColorRole::shadow]);
    // Has to follow the calls above: setColor without a group writes the disabled group as well
    // and would undo this fading.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, withOpacity(s[ColorRole::onSurface], 0.38));
    return p;
}

// Builds the sheet piece by piece, each with its own numbering of the %n places. When adding a
// colour to a piece, extend that piece's arg() list in the same order.
QString AppTheme::styleSheet(const ColorScheme& s) {
    using detail_app_theme::rgba;
    const auto c = [&s](ColorRole role) { return rgba(s[role]); };
    // Multiplies the role's own alpha by `opacity`, as withOpacity does, and does not replace it.
    const auto a = [&s](ColorRole role, double opacity) { return rgba(withOpacity(s[role], opacity)); };
    // Order matters between selectors of equal weight, where the later rule wins: the disabled
    // rule for the "text" variant comes after the one for all variants, and so keeps its
    // background transparent.
    QString css;
    // No rule names the family: every widget takes it from the application's font (registerBundledFonts).
    // A rule for every widget would override the fixed-pitch face of codes and typed numbers, and make
    // the style sheet set a font on each widget whenever it is styled, as again when a page is placed.
    css += QStringLiteral("QToolTip { background: %1; color: %2; border: none; border-radius: 6px; padding: 6px 8px; }\n")
               .arg(c(ColorRole::inverseSurface), c(ColorRole::inverseOnSurface));
    // Buttons of the kit: filled (primary), outlined (secondary) and text-only.
    css += QStringLiteral(
               "QPushButton { border-radius: 12px; padding: 14px 16px; font-weight: 600; font-size: 14px; }\n"
               "QPushButton[variant=\"primary\"] { background: %1; color: %2; border: none; }\n"
               "QPushButton[variant=\"primary\"]:hover { background: %3; }\n"
               "QPushButton[variant=\"primary\"]:pressed { background: %4; }\n"
               "QPushButton[variant=\"secondary\"] { background: transparent; color: %1; border: 1px solid %5; }\n"
               "QPushButton[variant=\"secondary\"]:hover, QPushButton[variant=\"text\"]:hover { background: %6; }\n"
               "QPushButton[variant=\"text\"] { background: transparent; color: %1; border: none; padding: 10px 12px; }\n"
               "QPushButton[variant]:disabled { background: %7; color: %8; border-color: %7; }\n"
               "QPushButton[variant=\"text\"]:disabled { background: transparent; }\n")
               .arg(c(ColorRole::primary), c(ColorRole::onPrimary), rgba(s[ColorRole::primary].lighter(s.isDark() ? 110 : 115)),
                    rgba(s[ColorRole::primary].darker(115)), c(ColorRole::outline), a(ColorRole::primary, 0.08),
                    a(ColorRole::onSurface, 0.12), a(ColorRole::onSurface, 0.38));
    // The save button at the foot of settings forms keeps its own green.
    css += QStringLiteral(
        "QPushButton#ceButton { background: #369638; color: white; border: none; border-radius: 6px; font-size: 14px;"
        " font-weight: 700; padding: 0 16px; min-height: 44px; max-height: 44px; }\n"
        "QPushButton#ceButton:hover { background: #3FA641; }\n"
        "QPushButton#ceButton:disabled { background: rgba(54,150,56,0.38); color: rgba(255,255,255,0.7); }\n");
    // Icon buttons of bars and cards.
    css += QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; padding: 8px; }\n"
                          "QToolButton:hover { background: %1; }\nQToolButton:pressed { background: %2; }\n")
               .arg(a(ColorRole::onSurface, 0.08), a(ColorRole::onSurface, 0.12));
    // Pairs with hideMenuIndicator(): the property name and the value "none" must be the same in
    // both places.
    css += QStringLiteral("QToolButton[menuIndicator=\"none\"]::menu-indicator { image: none; width: 0; }\n");
    // Input fields: filled, rounded 14, outline-variant borders, primary when focused.
    css += QStringLiteral(
               "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QComboBox { background: %1; color: %2; border: 1px solid %3;"
               " border-radius: 14px; padding: 12px 14px; selection-background-color: %4; selection-color: %5; }\n"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus { border: 2px solid %4; }\n"
               "QLineEdit:disabled { border-color: %6; color: %7; }\n"
               // The drop-down arrow sits inside the rounded field, at its end, without a frame of its own.
               "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 24px;"
               " border: none; background: transparent; }\n")
               .arg(s.isDark() ? a(ColorRole::surfaceContainerHighest, 0.46) : c(ColorRole::surface), c(ColorRole::onSurface),
                    a(ColorRole::outlineVariant, 0.9), c(ColorRole::primary), c(ColorRole::onPrimary),
                    a(ColorRole::outlineVariant, 0.45), a(ColorRole::onSurface, 0.38));
    // A drop-down styled so draws its arrow only from an image.
    if (const QString arrow = detail_app_theme::comboArrowImage(s[ColorRole::onSurfaceVariant]); !arrow.isEmpty())
        css += QStringLiteral("QComboBox::down-arrow { image: url(\"%1\"); width: 20px; height: 20px; }\n").arg(arrow);
    // The child selectors reach the viewport and the widget inside it, so the page behind a scroll
    // area shows through. The minimum handle length of 32 px keeps the handle easy to grab on long
    // pages, and the zero-sized line controls remove the arrow buttons.
    css += QStringLiteral(
               "QScrollArea { background: transparent; border: none; }\n"
               "QScrollArea > QWidget > QWidget { background: transparent; }\n"
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n"
               "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 32px; }\n"
               "QScrollBar::handle:vertical:hover { background: %2; }\n"
               "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n"
               "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 32px; }\n"
               "QScrollBar::handle:horizontal:hover { background: %2; }\n"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }\n"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
               .arg(a(ColorRole::onSurfaceVariant, 0.35), a(ColorRole::onSurfaceVariant, 0.6));
    css += QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 6px 0; }\n"
                          "QMenu::item { padding: 8px 20px; }\nQMenu::item:selected { background: %4; }\n")
               .arg(c(ColorRole::surfaceContainer), c(ColorRole::onSurface), c(ColorRole::outlineVariant),
                    a(ColorRole::onSurface, 0.08));
    // Sets dialogs apart from pages, whose Window colour in the palette is `surface`.
    css += QStringLiteral("QDialog { background: %1; }\n").arg(c(ColorRole::surfaceContainerHigh));
    return css;
}

// Qt evaluates property selectors when it styles a widget. Call this before the button is first
// shown; one already styled needs to be polished again before the change is seen.
void hideMenuIndicator(QToolButton* button) { button->setProperty("menuIndicator", QStringLiteral("none")); }

void AppTheme::apply(ThemeMode mode) {
    detail_app_theme::systemIsDark();  // the desktop's look is taken before the app's palette replaces it
    const ColorScheme& scheme = schemeFor(mode);
    // Two modes can lead to the same scheme: going from `dark` to `system` on a dark desktop ends
    // here, with no restyling and no signal. The size check lets the work run again if the
    // application's style sheet is empty.
    if (detail_app_theme::applied == &scheme && qApp->styleSheet().size() > 0) return;
    // Stored before the calls below, which send change events to widgets; a handler that reads
    // current() then already gets the new scheme.
    detail_app_theme::applied = &scheme;
    // The style goes before the palette, because changing the style can reset the application's
    // palette. QApplication takes ownership of the new style.
    if (!qApp->style() || qApp->style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette(scheme));
    qApp->setStyleSheet(styleSheet(scheme));
    // Comes last, so that listeners find the style, the palette and the style sheet already in
    // place.
    emit notifier().changed();
}
