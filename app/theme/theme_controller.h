#pragma once

#include "l10n/app_language.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QObject>
#include <QString>

#include <optional>

class PreferenceContainer;

enum class ThemeMode { system, light, dark };

// The user's theme mode and app language: kept in the default preference container ("theme_mode",
// "locale") and applied to the running app. The language stays unset (the app in English) until one
// is chosen, restored or taken from the account. Services see the language as AppLanguage; start-up
// registers the controller with AppLanguage::put.
class ThemeController : public QObject, public AppLanguage {
    Q_OBJECT
    Q_PROPERTY(ThemeMode themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString locale READ localeOrEmpty NOTIFY localeChanged)

public:
    // `container`: the default preference container, open.
    explicit ThemeController(PreferenceContainer& container, QObject* parent = nullptr);

    // Run by the registry when the controller is registered: the stored mode and language are applied
    // before any screen exists.
    void onInit();

    ThemeMode themeMode() const { return themeMode_; }
    const std::optional<QString>& locale() const override { return locale_; }

    // The value changes at once; then it is stored (a failed write reaches the caller) and applied.
    Task<> setThemeMode(ThemeMode mode);
    // Any language text; one that is not supported is taken as "en".
    Task<> setLocale(QString language);
    // The account's language, when it is one of the four; anything else changes nothing.
    Task<> applyAccountLocale(Json language) override;

    static ThemeController& to();
    // Registers a controller over `defaults` as the app language: what the widget side's start-up
    // hands to the service registration.
    static void registerLanguage(PreferenceContainer& defaults);

    static QString modeName(ThemeMode mode);

signals:
    void themeModeChanged(ThemeMode mode);
    void localeChanged(const QString& locale);

private:
    QString localeOrEmpty() const { return locale_.value_or(QString()); }
    void _loadThemeMode();
    void _loadLocale();
    void _applyLocale(const QString& language);
    void setThemeModeValue(ThemeMode mode);

    PreferenceContainer& container_;
    ThemeMode themeMode_ = ThemeMode::system;
    std::optional<QString> locale_;
};
