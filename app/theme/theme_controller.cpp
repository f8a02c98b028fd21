/*
 * Restores the theme mode and the language from the preference container and writes later choices
 * back. A new choice updates the member and emits its signal first and goes to the container after
 * that, so listeners hear of it before the write has finished. A language takes one further step:
 * _applyLocale makes it Qt's default locale and hands it to installAppLanguage.
 */
#include "theme/theme_controller.h"

#include "l10n/app_localizations.h"
#include "platform/preference_container.h"
#include "platform/registry.h"

#include <QLocale>

#include <nlohmann/json.hpp>

namespace detail_theme_controller {

const QString kThemeModeKey = QStringLiteral("theme_mode");
const QString kLocaleKey = QStringLiteral("locale");

}  // namespace detail_theme_controller

ThemeController::ThemeController(PreferenceContainer& container, QObject* parent) : QObject(parent), container_(container) {}

ThemeController& ThemeController::to() { return Registry::find<ThemeController>(); }

// AppLanguage takes ownership of the controller, which keeps only a reference to `defaults`: the
// container has to outlive it.
void ThemeController::registerLanguage(PreferenceContainer& defaults) {
    AppLanguage::put(std::make_unique<ThemeController>(defaults));
}

QString ThemeController::modeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
    case ThemeMode::system: break;
    }
    return QStringLiteral("system");
}

void ThemeController::onInit() {
    _loadThemeMode();
    _loadLocale();
}

void ThemeController::_loadThemeMode() {
    // A missing key reads as JSON null, which equals neither string, so it ends as system, as does
    // an unknown name.
    const Json stored = container_.read(detail_theme_controller::kThemeModeKey).value_or(Json());
    ThemeMode mode = ThemeMode::system;
    if (stored == "light") mode = ThemeMode::light;
    else if (stored == "dark") mode = ThemeMode::dark;
    setThemeModeValue(mode);
}

void ThemeController::_loadLocale() {
    const std::optional<QString> code = normalizeAccountLocale(container_.read(detail_theme_controller::kLocaleKey).value_or(Json()));
    if (!code) return;  // no language chosen yet: the app stays in English
    locale_ = code;
    emit localeChanged(*code);
    _applyLocale(*code);
}

void ThemeController::setThemeModeValue(ThemeMode mode) {
    if (themeMode_ == mode) return;
    themeMode_ = mode;
    emit themeModeChanged(mode);
}

Task<> ThemeController::setThemeMode(ThemeMode mode) {
    setThemeModeValue(mode);
    co_await container_.write(detail_theme_controller::kThemeModeKey, Json(modeName(mode)));
}

Task<> ThemeController::setLocale(QString language) {
    const QString code = normalizeAccountLocale(Json(language)).value_or(QStringLiteral("en"));
    // An unset language differs from every code, so a first choice of "en" still emits.
    if (locale_ != code) {
        locale_ = code;
        emit localeChanged(code);
    }
    co_await container_.write(detail_theme_controller::kLocaleKey, Json(code));
    _applyLocale(code);
}

Task<> ThemeController::applyAccountLocale(Json language) {
    const std::optional<QString> code = normalizeAccountLocale(language);
    // Leaves before setLocale, whose fallback would turn an unsupported account language into
    // "en".
    if (!code) co_return;
    co_await setLocale(*code);
}

void ThemeController::_applyLocale(const QString& language) {
    QLocale::setDefault(QLocale(language));
    installAppLanguage(language);
}
