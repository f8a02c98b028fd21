// A change of language on the pages of the local walk that draw their texts in code: the legacy
// module page (with its notes, readings and tank card), the security entries list and the virtual
// sensor form. Each is opened in English, the language is switched to Persian, German and Arabic, and
// the page must keep every control it had (the form its unsaved edit and the focus in it), read in the
// new direction, and show what the same page opened in that language shows: no text stays English.
// The live sweep checks that the controls stay; this checks that the texts really change.

#include "live_sweep_local.h"
#include "shown_texts.h"

#include "daos/config_dao.h"
#include "theme/theme_controller.h"

#include <QLineEdit>
#include <QTest>

namespace detail_retranslate_local_test {

using namespace live_sweep_local;

class RetranslateLocal : public LocalSweepWorld {
protected:
    // W1 with its sensors, and L7 with two relays under automatic control (a temperature note under
    // the outputs, a water-level note on the tank card), its readings and a tank without limits.
    void buildWorld() {
        localModule();
        withSensors();
        legacyModule();
        const Json relays = Json::array({Json::object({{"n", "Heater"}, {"ac", 2}, {"thr", 25}, {"hys", 1.5}}),
                                         Json::object({{"ac", 1}, {"thr", 40}, {"hys", 5}})});
        runTask(ConfigDao::I().set(ConfigM::fromMap2(Json::object({{"mid", kLegacyMid.toStdString()}, {"type", 20}, {"nodeName", "Shed"},
                                                                    {"rc", 2}, {"ic", 0}, {"ss", 1}, {"rs", 1}, {"relays", relays},
                                                                    {"ssc", Json::object({{"is", 0}, {"ad", 90}, {"tc", 120}, {"ae", 1}})}}))),
                10s);
        storeState(kLegacyMid, Json::object({{"douts", 0}, {"tmpr", 21.5}, {"hmdt", 40}, {"sensor0", 80}}));
        HomeModules::setModules({vmOf(kLocalMid), vmOf(kLegacyMid)});
        waitUntil([] { return false; }, 300ms);
    }

    void setLanguage(const QString& language) {
        runTask(Registry::find<ThemeController>().setLocale(language), 10s);
        settle(50ms);
    }

    // The page `screen` opened from its first page as the walk opens it, in a shell of its own.
    std::unique_ptr<ShellHost> open(const QString& screen) {
        auto shell = std::make_unique<ShellHost>(1280, 800);
        control_sweep::activate(shell->window());
        for (const LocalOpener& opener : localOpeners()) {
            if (opener.screen != screen) continue;
            ModuleVM vm = vmOf(opener.mid);
            for (const ModuleVM& listed : HomeModules::modules())
                if (listed.mid == opener.mid) vm = listed;
            EXPECT_TRUE(opener.open(*shell, vm) && shell->top()->objectName() == screen) << screen.toStdString();
            settle(100ms);
            return shell;
        }
        ADD_FAILURE() << "no opener for " << screen.toStdString();
        return shell;
    }
};

// What the page shows: its labels and buttons, every entry its choices offer and every tooltip.
QStringList pageTexts(QWidget* page) {
    return shownTextsAndChoices(page, [](QWidget* widget, QStringList& texts) {
        if (!widget->toolTip().isEmpty()) texts << widget->toolTip();
    });
}

// The controls a Tab reaches on the page.
QList<QPointer<QWidget>> controlsOf(QWidget* page) {
    QList<QPointer<QWidget>> controls;
    for (QWidget* widget : page->findChildren<QWidget*>())
        if (widget->isVisibleTo(page) && (widget->focusPolicy() & Qt::TabFocus)) controls.append(widget);
    return controls;
}

// The first shown field named `name` on the page.
QLineEdit* shownField(QWidget* page, const QString& name) {
    for (QLineEdit* field : page->findChildren<QLineEdit*>(name))
        if (field->isVisibleTo(page)) return field;
    return nullptr;
}

TEST_F(RetranslateLocal, TheLegacyPageEntriesAndVirtualSensorTakeTheNewLanguageInPlace) {
    buildWorld();
    struct Row {
        QString screen;
        // English texts the page shows that every other language writes otherwise.
        QStringList translated;
        // English texts that only Persian writes otherwise (an automatic-control note's sentence).
        QStringList persianOnly;
    };
    const QList<Row> rows = {
        {ModuleRoutes::kModuleDetailsV,
         // An unnamed output's note names it in every language.
         {"Outputs", "Sensors", "Temperature", "Reservoir sensor", "Please enter reservoir specifications", "Settings", "General settings",
          "Output 2: on when the water is over 45 cm away, off under 35 cm"},
         {"Heater: On above 26.5°C, off below 23.5°C."}},
        {ModuleRoutes::kRFSensorsV, {"Security Zones & Keyfobs", "Wireless", "Delete"}, {}},
        {VirtualSensorSettingsV::kName, {"Virtual sensor", "Runtime flags", "Generated values", "Value 1", "Linear bounce", "Save definition"}, {}},
    };
    for (const char* language : {"fa", "de", "ar"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.screen.toStdString() + " in " + language);
            setLanguage(QStringLiteral("en"));
            std::unique_ptr<ShellHost> shell = open(row.screen);
            QWidget* page = shell->top();
            // The page reads its module or sensor first: it is compared once it has drawn.
            const QStringList expected = row.translated + row.persianOnly;
            waitUntil([&] {
                const QStringList shown = pageTexts(page);
                return std::all_of(expected.begin(), expected.end(), [&](const QString& text) { return shown.contains(text); });
            }, 5s);
            settle(50ms);
            const QStringList english = pageTexts(page);
            for (const QString& text : expected) EXPECT_TRUE(english.contains(text)) << "not shown: " << text.toStdString();
            const QList<QPointer<QWidget>> controls = controlsOf(page);
            // The form: a name typed and not saved, the focus in it.
            QLineEdit* name = shownField(page, QStringLiteral("virtualSensorName"));
            if (name) {
                name->setFocus(Qt::TabFocusReason);
                name->end(false);
                QTest::keyClicks(name, QStringLiteral(" edited"));
            }

            setLanguage(QString::fromLatin1(language));
            const QStringList changed = pageTexts(page);
            EXPECT_EQ(shell->top(), page);
            EXPECT_FALSE(controls.isEmpty());
            EXPECT_EQ(controlsOf(page), controls) << "a control was made anew";
            EXPECT_EQ(page->layoutDirection(), QString::fromLatin1(language) == QLatin1String("de") ? Qt::LeftToRight : Qt::RightToLeft);
            if (name) {
                EXPECT_EQ(name->text(), QStringLiteral("Bench edited"));
                EXPECT_TRUE(name->hasFocus());
                auto* form = qobject_cast<VirtualSensorSettingsV*>(page);
                ASSERT_TRUE(form && form->sensor());
                EXPECT_EQ(form->sensor()->n, QStringLiteral("Bench edited"));
            }
            const QStringList stayEnglish = QString::fromLatin1(language) == QLatin1String("fa") ? QStringList() : row.persianOnly;
            for (const QString& text : expected) EXPECT_EQ(changed.contains(text), stayEnglish.contains(text)) << text.toStdString();
            shell.reset();

            // The same page opened in the new language shows the same texts.
            std::unique_ptr<ShellHost> freshShell = open(row.screen);
            QWidget* fresh = freshShell->top();
            waitUntil([&] { return pageTexts(fresh) == changed; }, 5s);
            EXPECT_EQ(pageTexts(fresh), changed);
            freshShell.reset();
        }
    }
    setLanguage(QStringLiteral("en"));
}

}  // namespace detail_retranslate_local_test
