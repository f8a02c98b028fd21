// Pictures for people to look at: the dashboard with alerts, favourites, a room, the security, water
// and watering cards, home control and the folded classic list, in English and Persian, light and
// dark, at 400 and 1280 px; and the sections sheet.

#include "dashboard_world.h"
#include "picture_dir.h"

#include "l10n/app_localizations.h"

namespace detail_dashboard_grabs_test {

using namespace dashboard_world;

// Stores a small house of four modules per language, opens the dashboard on it and saves pictures
// named after language, theme and width. storeSample writes the modules, links two of them and
// sets the preferences; the test then reads the views back, keeps those of the language in hand
// and opens them at both widths. The two languages run in one test against the same store, so the
// mid prefix E or F is what keeps them apart. The checks go no further than that a picture was
// saved and the sheet came up; the look is judged by eye.
class DashboardGrabs : public DashboardWorld {
protected:
    void storeSample(bool persian) {
        const auto text = [persian](const char* en, const char* fa) { return persian ? QString::fromUtf8(fa) : QString::fromUtf8(en); };
        // Each language its own modules (a state is stored once per module).
        const QString p = persian ? QStringLiteral("F") : QStringLiteral("E");
        // Turns a short id into the language's own as a std::string, the form the JSON below
        // takes: "G1" gives "EG1" or "FG1".
        const auto mid = [&p](const char* id) { return (p + QString::fromLatin1(id)).toStdString(); };
        StoredModule living{p + QStringLiteral("G1"), text("Living room", "پذیرایی")};
        living.douts = Json::array({item(0, text("Ceiling light", "چراغ سقف").toUtf8().constData()),
                                    item(1, text("Fan", "پنکه").toUtf8().constData()),
                                    item(2, text("Heater", "بخاری").toUtf8().constData(), Json::object({{"ul", 1}}))});
        // Bit n is output n, so 0b001 has the ceiling light on and the other two off.
        living.outputBits = 0b001;
        living.scenes = Json::array({item(1, text("Evening", "عصر").toUtf8().constData(), Json::object({{"o", Json::array()}}))});
        store(living);
        StoredModule tank{p + QStringLiteral("T1"), text("Roof tank", "مخزن پشت‌بام"), 51};
        tank.douts = Json::array({item(0, "Pump 1"), item(1, "Inlet valve")});
        tank.sensors = Json::array({item(1, "", Json::object({{"values", Json::array({Json::object({{"t", 5}})})}}))});
        // The reading is matched to the sensor by "i" and to its type by position, so 72.5 belongs
        // to the one value of type 5 declared above.
        tank.state = Json::object({{"sensors", Json::array({Json::object({{"i", 1}, {"values", Json::array({72.5})}})})}});
        store(tank);
        StoredModule garden{p + QStringLiteral("W1"), text("Garden", "باغچه"), 7};
        garden.douts = Json::array({item(0, text("Lawn", "چمن").toUtf8().constData()), item(1, text("Roses", "گل‌ها").toUtf8().constData())});
        garden.scheds = Json::array({item(1, text("Morning", "صبح").toUtf8().constData(), Json::object({{"e", true}})),
                                     item(2, text("Evening", "عصر").toUtf8().constData(), Json::object({{"e", false}}))});
        garden.config = Json::object({{"cf", 4}});
        store(garden);
        StoredModule alarm{p + QStringLiteral("S1"), text("Alarm", "دزدگیر")};
        alarm.dp = 1;
        alarm.dins = Json::array({item(0, text("Front door", "در ورودی").toUtf8().constData()), item(1, "PIR")});
        alarm.inputBits = 1;
        alarm.state = Json::object({{"sss", 2}});
        store(alarm);
        // The living room and the garden are reachable; the others not.
        WsHub::I().testing_putLocalClient(p + QStringLiteral("G1"), QStringLiteral("127.0.0.61"), WSReconnectStatus::connected, true);
        WsHub::I().testing_putLocalClient(p + QStringLiteral("W1"), QStringLiteral("127.0.0.62"), WSReconnectStatus::connected, true);
        // The references carry the prefixed mids, or they would find nothing among the modules
        // opened. "id2" picks the value within the tank's sensor, here the first.
        writePrefs(Json::object(
            {{"favorites", Json::array({Json::object({{"type", "output"}, {"mid", mid("G1")}, {"id", 0}}),
                                        Json::object({{"type", "sensor"}, {"mid", mid("T1")}, {"id", 1}, {"id2", 0}}),
                                        Json::object({{"type", "security"}, {"mid", mid("S1")}})})},
             {"rooms", Json::array({Json::object({{"id", "1"}, {"name", text("Kitchen", "آشپزخانه").toStdString()},
                                                  {"items", Json::array({Json::object({{"type", "output"}, {"mid", mid("G1")}, {"id", 1}}),
                                                                         Json::object({{"type", "scene"}, {"mid", mid("G1")}, {"id", 1}})})}})})}}));
    }
    // Gives the page 80 ms to settle before the picture is taken. A failed ASSERT_TRUE returns
    // from this helper alone, so the test still goes on to the next picture.
    void save(const QString& name, const QList<const QWidget*>& shows) {
        settle(80ms);
        ASSERT_TRUE(savePicture(*host_, name, shows));
    }
};

TEST_F(DashboardGrabs, TheDashboardInTwoLanguagesTwoThemesAndTwoWidths) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        installAppLanguage(language);
        storeSample(persian);
        QList<ModuleVM> modules = this->modules();
        // On the second pass the store also holds the English modules of the first; without this
        // filter both houses would be on one page.
        modules.removeIf([persian](const ModuleVM& vm) { return !vm.mid.startsWith(persian ? QLatin1Char('F') : QLatin1Char('E')); });
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            for (const int width : {400, 1280}) {
                open(modules, width, width < 720 ? 2600 : 1500);
                host_->setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
                save(QStringLiteral("dashboard-%1-%2-%3").arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                         .arg(width),
                     {dashboard_});
            }
        }
        // The theme loop ends on dark. Without this the sheet's picture, whose name gives no
        // theme, would be dark.
        AppTheme::apply(ThemeMode::light);
        open(modules, 1280, 900);
        host_->setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
        // Started without waiting for its result, since the sheet is needed while it is still
        // open; the wait below lets it appear before it is grabbed.
        detach(dashboard_->_showSectionsSheet(), "grab");
        ASSERT_TRUE(waitUntil([this] { return sheet<_SectionsSheet>() != nullptr; }, 5s));
        save(QStringLiteral("dashboard-sections-sheet-%1").arg(language), {sheet<_SectionsSheet>()});
    }
}

}  // namespace detail_dashboard_grabs_test
