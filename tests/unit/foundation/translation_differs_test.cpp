// A translation marked finished that is its English source word for word was most often never
// translated: every finished translation differs from its source, but for texts whose every word is
// the same in that language ("Name", "Status", "OK" in German; "PID" everywhere) and the few messages
// the app shows in English in that language on purpose.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

namespace detail_translation_differs_test {

struct Language {
    const char* code;
    QSet<QString> sameWords;        // words written the same in this language
    QSet<QString> englishMessages;  // whole messages shown in English here on purpose
};

// The messages of one catalogue whose finished translation equals the source, as "context: source".
QStringList sameAsSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot read ") + path};
    QXmlStreamReader xml(&file);
    QStringList found;
    QString context;
    QString source;
    QString text;
    QStringList forms;
    bool inTranslation = false;
    bool finished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // Unfinished or vanished ones are the other check's business.
                finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                inTranslation = true;
                text.clear();
                forms.clear();
            } else if (inTranslation && xml.name() == QLatin1String("numerusform")) {
                forms.append(xml.readElementText());
            }
        } else if (inTranslation && xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("translation")) {
            inTranslation = false;
            if (forms.isEmpty()) forms.append(text);
            if (finished && forms.contains(source)) found.append(context + QStringLiteral(": ") + source);
        }
    }
    if (xml.hasError()) found.append(path + QStringLiteral(": ") + xml.errorString());
    return found;
}

// Whether every word of `source` (placeholders, digits and signs left out) is one of `words`.
bool onlySameWords(const QString& source, const QSet<QString>& words) {
    QString text = source;
    text.remove(QRegularExpression(QStringLiteral("%L?n|%L?\\d+")));
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
    for (const QString& word : parts)
        if (!words.contains(word)) return false;
    return true;
}

TEST(Translations, AFinishedTranslationDiffersFromItsSource) {
    // Names, abbreviations and units that stay as they are.
    const QSet<QString> everywhere = {"IVRA", "PID", "Hash", "kHz", "Wi", "Fi"};
    const QSet<QString> german = everywhere + QSet<QString>{
        "Alarm", "App", "Bang", "Bits", "Cloud", "Code", "Demo", "Details", "Emoji", "Ethernet", "Filter", "Fr", "ID",
        "in", "Internet", "Liter", "Max", "Minute", "Mo", "Modem", "Name", "Offline", "OK", "Online", "Optional", "Roaming",
        "Sa", "Sensor", "Server", "Signal", "SIM", "SMS", "Standard", "Start", "Status", "System", "Tank", "Test", "Toman",
        "Ultra", "Version", "Watchdog", "Zone", "X", "m", "h", "s", "min", "MHz"};
    // Shown in English to German and Arabic users: the controller editor's value conditions, the
    // water-level sensor's signal words and the update notice's button.
    const QSet<QString> keptEnglish = {"AppLocalizations:  when the value is above %1", "AppLocalizations:  when the value is below %1",
                                       "QelvoSignalQuality: Signal quality", "QelvoSignalQuality: Low", "QelvoSignalQuality: Fair",
                                       "QelvoSignalQuality: Good", "UpdateNoticeSheet: Got it"};
    const Language languages[] = {{"fa", everywhere, {}}, {"de", german, keptEnglish}, {"ar", everywhere, keptEnglish}};
    for (const Language& language : languages) {
        const QString path = QStringLiteral(IVRA_SOURCE_DIR "/assets/translations/app_%1.ts").arg(QLatin1String(language.code));
        QStringList untranslated;
        for (const QString& message : sameAsSource(path)) {
            const QString source = message.section(QStringLiteral(": "), 1);
            if (!language.englishMessages.contains(message) && !onlySameWords(source, language.sameWords)) untranslated.append(message);
        }
        EXPECT_TRUE(untranslated.isEmpty()) << "app_" << language.code << ".ts: the translation is the English source:\n  "
                                            << untranslated.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(Translations, OnlyWordsTheSameInTheLanguagePassAsTheSource) {
    const QSet<QString> words = {"Sensor", "Name", "kHz"};
    EXPECT_TRUE(onlySameWords(QStringLiteral("Sensor %1"), words));
    EXPECT_TRUE(onlySameWords(QStringLiteral(" %L1 kHz"), words));
    EXPECT_FALSE(onlySameWords(QStringLiteral("Sensor name"), words));
    EXPECT_FALSE(onlySameWords(QStringLiteral("Signal quality"), words));
}

}  // namespace detail_translation_differs_test
