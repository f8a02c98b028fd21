#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class QTranslator;

// The app's texts in one of its four languages: English (the source texts), Persian, German and
// Arabic. The messages that other parts reach by name are members; any other message of the app's
// Qt Linguist catalogue is reached with text(). Screens use tr(), which follows the language the app
// runs in (installAppLanguage).
class AppLocalizations {
    Q_DECLARE_TR_FUNCTIONS(AppLocalizations)

public:
    ~AppLocalizations();
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // "en", "fa", "de" or "ar".
    const QString& localeName() const { return localeName_; }

    QString id() const;
    QString code() const;
    QString type() const;
    QString status() const;
    QString name() const;
    QString call() const;
    QString controllerTypeNA() const;
    QString controllerTypeBangBang() const;
    QString controllerTypePID() const;
    // Phrases appended to a preceding one; they start with a blank (an Arabic comma in Persian).
    QString acWhenValueAbove(const QString& value) const;
    QString acWhenValueBelow(const QString& value) const;

    // A message of the catalogue in this language; the English source text when it has none.
    QString text(const char* context, const char* source, const char* disambiguation = nullptr, int n = -1) const;

    // "ar", "de", "en", "fa".
    static QStringList supportedLanguages();
    // Whether the language of a locale name ("fa", "fa_IR", "fa-IR") is one of the four; country and
    // script are ignored.
    static bool isSupported(QStringView locale);
    // Persian and Arabic are laid out right to left.
    static Qt::LayoutDirection directionOf(QStringView language);

private:
    explicit AppLocalizations(QString localeName);
    friend const AppLocalizations& lookupAppLocalizations(QStringView locale);

    QString localeName_;
    std::unique_ptr<QTranslator> translator_;
};

// The catalogue of a locale's language; any language but the four is an error (AppError) that names
// the locale.
const AppLocalizations& lookupAppLocalizations(QStringView locale);

// The catalogue of the language the app runs in: English until a language is installed. Never fails.
const AppLocalizations& l10n();

// Switches the running app to `language` (one of the four): its texts (every widget gets a
// LanguageChange event), the catalogue of l10n() and the layout direction.
void installAppLanguage(const QString& language);
