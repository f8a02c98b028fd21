/*
 * Gives the app's texts in four languages and switches the running app between them. A locale is
 * first reduced to its language code; lookupAppLocalizations then returns one lasting catalogue
 * per language, whose methods read through text(), while installAppLanguage sets the app's
 * translators, its layout direction and the language that l10n() follows. The two paths load
 * separate translators from the same resources, so texts of one language can be read while the app
 * runs in another.
 */
#include "l10n/app_localizations.h"

#include "platform/errors.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <map>

namespace detail_app_localizations {

const QString kEnglish = QStringLiteral("en");

// "de-AT" and "DE_at" both give "de". Blanks are not trimmed, so " de" keeps its blank and is not
// a supported language.
QString languageOf(QStringView locale) {
    QString code = locale.toString().toLower();
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    return code.section(QLatin1Char('_'), 0, 0);
}

// The app's catalogue of `language` from the resources; none for English, whose texts are the sources.
std::unique_ptr<QTranslator> appTranslator(const QString& language) {
    if (language == kEnglish) return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // For "de" this loads ":/i18n/app_de.qm". A failed load throws, so missing texts are noticed
    // and not silently replaced by English.
    if (!translator->load(QStringLiteral(":/i18n/app_%1.qm").arg(language)))
        throw AppError("the texts of \"" + language.toStdString() + "\" are missing from the resources");
    return translator;
}

// Starts as English with no translators, so l10n() works before any language is installed.
struct Installed {
    QString language = kEnglish;
    std::unique_ptr<QTranslator> app;
    std::unique_ptr<QTranslator> toolkit;  // the toolkit's own texts, where the system has them
};

Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace detail_app_localizations

// The name goes straight into the resource path, so it must already be a bare code such as "fa".
// The translator is loaded from localeName_, which must therefore be declared before it.
AppLocalizations::AppLocalizations(QString localeName)
    : localeName_(std::move(localeName)), translator_(detail_app_localizations::appTranslator(localeName_)) {}

AppLocalizations::~AppLocalizations() = default;

// Falls back to the source text when there is no translator (English) or the catalogue has no
// entry, so a gap shows English and not a blank.
QString AppLocalizations::text(const char* context, const char* source, const char* disambiguation, int n) const {
    if (translator_) {
        const QString translated = translator_->translate(context, source, disambiguation, n);
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(source);
}

// In these methods QT_TRANSLATE_NOOP only marks the text for the translation tools; its context
// must equal the first argument, or the lookup finds nothing.
QString AppLocalizations::id() const { return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "ID")); }
QString AppLocalizations::code() const { return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "Code")); }
QString AppLocalizations::type() const { return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "Type")); }
QString AppLocalizations::status() const { return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "Status")); }
QString AppLocalizations::name() const { return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "Name")); }
QString AppLocalizations::call() const { return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "Call")); }

QString AppLocalizations::controllerTypeNA() const {
    return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "N/A"));
}

QString AppLocalizations::controllerTypeBangBang() const {
    return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "Bang-Bang"));
}

QString AppLocalizations::controllerTypePID() const {
    return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "PID"));
}

// The value is put in after translation, so a language can place %1 where it needs it. The leading
// blank lets the phrase follow other text directly.
QString AppLocalizations::acWhenValueAbove(const QString& value) const {
    return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", " when the value is above %1")).arg(value);
}

QString AppLocalizations::acWhenValueBelow(const QString& value) const {
    return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", " when the value is below %1")).arg(value);
}

QStringList AppLocalizations::supportedLanguages() {
    return {QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fa")};
}

bool AppLocalizations::isSupported(QStringView locale) {
    return supportedLanguages().contains(detail_app_localizations::languageOf(locale));
}

Qt::LayoutDirection AppLocalizations::directionOf(QStringView language) {
    const QString code = detail_app_localizations::languageOf(language);
    return code == QLatin1String("fa") || code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
}

// Each catalogue is loaded at its first use and never removed, so the returned reference stays
// valid. If loading throws, the entry stays null and the next call tries again.
const AppLocalizations& lookupAppLocalizations(QStringView locale) {
    static std::map<QString, std::unique_ptr<AppLocalizations>> catalogues;
    const QString language = detail_app_localizations::languageOf(locale);
    if (!AppLocalizations::supportedLanguages().contains(language))
        throw AppError("unsupported locale \"" + locale.toString().toStdString() + "\"");
    auto& catalogue = catalogues[language];
    if (!catalogue) catalogue.reset(new AppLocalizations(language));
    return *catalogue;
}

const AppLocalizations& l10n() { return lookupAppLocalizations(detail_app_localizations::installed().language); }

void installAppLanguage(const QString& language) {
    using namespace detail_app_localizations;
    const QString code = languageOf(language);
    if (!AppLocalizations::supportedLanguages().contains(code))
        throw AppError("unsupported locale \"" + language.toStdString() + "\"");
    Installed& state = installed();
    // Loaded before the state is touched: if the catalogue is missing, this throws and the old
    // language stays in force.
    std::unique_ptr<QTranslator> app = appTranslator(code);
    std::unique_ptr<QTranslator> toolkit;
    if (code != kEnglish) {
        toolkit = std::make_unique<QTranslator>();
        // Unlike the app's own catalogue, a missing toolkit one is no error; it is dropped and the
        // toolkit keeps its built-in texts.
        if (!toolkit->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            toolkit.reset();
    }
    // The old translators leave the app as they are destroyed.
    state.toolkit = std::move(toolkit);
    state.app = std::move(app);
    state.language = code;
    // Qt asks the translator installed last first, so the app's goes in after the toolkit's and
    // wins where both have a text.
    if (state.toolkit) QCoreApplication::installTranslator(state.toolkit.get());
    if (state.app) QCoreApplication::installTranslator(state.app.get());
    if (code == kEnglish && QCoreApplication::instance()) {
        // Nothing was installed, so nobody has been told yet.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    // The cast gives null without an application or with one that has no GUI, and the direction is
    // then left alone.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(AppLocalizations::directionOf(code));
}
