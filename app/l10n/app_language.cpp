/*
 * Reduces an account's language value to a supported code, and reaches the app language through
 * the pointer that put() registered.
 */
#include "l10n/app_language.h"

#include <nlohmann/json.hpp>

std::optional<QString> normalizeAccountLocale(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    QString code = QString::fromStdString(value.get_ref<const std::string&>()).trimmed().toLower();
    // "fa-IR" becomes "fa_ir" and then "fa"; "farsi" has no separator, stays whole and matches
    // nothing.
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (!code.isEmpty()) code = code.section(QLatin1Char('_'), 0, 0);
    for (const char* supported : {"en", "fa", "de", "ar"})
        if (code == QLatin1String(supported)) return code;
    return std::nullopt;
}

AppLanguage& AppLanguage::to() { return *Registry::find<AppLanguage*>(); }

AppLanguage* AppLanguage::tryFind() {
    AppLanguage* const* registered = Registry::tryFind<AppLanguage*>();
    return registered ? *registered : nullptr;
}
