// Pictures for people to look at: a classic and a redesigned module section, the pending-claim panel,
// the new-device card and the no-device hint, in English and Persian, light and dark.

#include "section_fixture.h"
#include "picture_dir.h"

#include "platform/event_stream.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/pending_enrollment_service.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"
#include "views/home/components/new_device_card.h"
#include "views/home/components/pending_enrollment_panel.h"

#include <QGridLayout>

namespace detail_home_section_grabs_test {

using namespace section_fixture;

class SectionGrabs : public SectionTest {
protected:
    // Fills the fixture's module with fixed values in the asked language, so that the pictures of
    // one language differ by theme alone.
    ModuleVM sample(bool persian, const QString& mid, ModuleType type) const {
        ModuleVM vm = module(mid);
        vm.type = type;
        vm.name = persian ? QStringLiteral("گلخانه") : QStringLiteral("Greenhouse");
        vm.part_number = QStringLiteral("TZ5-4R");
        vm.v = QStringLiteral("3.10+1");  // an update is due
        vm.network = NetworkConnection_t::Local_Remote;
        vm.status = StatusFlags(StatusFlags::WIFI_STA_CONNECTED | StatusFlags::REMOTE_ENABLED);
        vm.rssi = -61;
        // Together with the connected hub status the test sets, this makes the module reachable
        // through the cloud without a local link.
        vm.presence = CloudPresence::connected;
        const auto out = [](qint64 id, const QString& name, int state) {
            ModuleDOut o = output(id, name);
            o.state = state;
            return o;
        };
        // One output is on and two are off, so both looks of a tile are in the picture.
        vm.douts = QList<ModuleDOut>{out(0, persian ? QStringLiteral("پمپ آب") : QStringLiteral("Water pump"), 1),
                                     out(1, persian ? QStringLiteral("چراغ حیاط") : QStringLiteral("Yard light"), 0),
                                     out(2, persian ? QStringLiteral("شیر برقی") : QStringLiteral("Valve"), 0)};
        return vm;
    }
    void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        // The second pass handles events that the first one caused, such as a new layout, before
        // the picture is taken.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // A failed ASSERT leaves this helper only; the test marks the failure and goes on to the
        // next picture.
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

// Two languages by two themes give four rounds, each with one picture of the sections and one of
// the cards.
TEST_F(SectionGrabs, SectionsPanelAndCardsInEnglishAndPersianLightAndDark) {
    Registry::put(std::make_unique<WsHub>()).testing_setStatus(WSReconnectStatus::connected);
    // The order of these locals matters: the service is built on the ones before it and is
    // destroyed before them.
    Auth auth;
    CloudHttpClient client;
    RPC_Remote_Service rpc(client);
    PendingEnrollmentService service(auth, std::make_unique<EventStream>(), [] { return false; }, rpc, QStringLiteral("http://127.0.0.1:9"));
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            // Language and theme are set before the widgets are built, so each picture shows them
            // from the first drawing. The suffix names the round, for example "fa_dark".
            installAppLanguage(language);
            AppTheme::apply(mode);
            const QString suffix = language + QLatin1Char('_') + (mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));

            auto* sections = new QWidget;
            // A plain QWidget paints no background of its own as a child; this fills it with the
            // theme's colour behind the sections.
            sections->setAutoFillBackground(true);
            auto* column = new QVBoxLayout(sections);
            column->setContentsMargins(16, 8, 16, 8);
            column->addWidget(new ModuleSectionV(sample(persian, QStringLiteral("G1"), ModuleType::TZ5), false));
            ModuleVM redesigned = sample(persian, QStringLiteral("G2"), ModuleType::QELVO);
            redesigned.name = persian ? QStringLiteral("مخزن") : QStringLiteral("Tank house");
            column->addWidget(new ModuleSectionV(redesigned, true));
            // Nothing is added to the fixture's module, so this section has the least to show. Its
            // id has 25 characters, more than the 16 that remain when the id stands in for a name.
            ModuleVM empty = module(QStringLiteral("ivra-0123456789ABCDEF0123"));
            column->addWidget(new ModuleSectionV(empty, true));
            show(sections, 900, 900);
            EXPECT_EQ(sections->layoutDirection(), persian ? Qt::RightToLeft : Qt::LeftToRight);
            const QList<ModuleSectionV*> shown = sections->findChildren<ModuleSectionV*>();
            // Fatal, because the next line reads three entries by index.
            ASSERT_EQ(shown.size(), 3);
            save(window_.get(), QStringLiteral("home_section_") + suffix, {shown[0], shown[1], shown[2]});

            // Published anew in each round since the names change with the language. The two
            // entries are in different states, so the panel draws both.
            service.testing_publish({EnrollmentSetup{QStringLiteral("P1"), persian ? QStringLiteral("پمپ") : QStringLiteral("Pump"),
                                                     EnrollmentSetupState::checking},
                                     EnrollmentSetup{QStringLiteral("P2"), persian ? QStringLiteral("دروازه") : QStringLiteral("Gate"),
                                                     EnrollmentSetupState::otherOwner}},
                                    true);
            auto* cards = new QWidget;
            cards->setAutoFillBackground(true);
            auto* grid = new QGridLayout(cards);
            grid->setContentsMargins(16, 16, 16, 16);
            grid->setSpacing(12);
            // The panel takes both rows of the left column, and the two cards stand one above the
            // other on its right.
            grid->addWidget(new PendingEnrollmentPanel(service), 0, 0, 2, 1, Qt::AlignTop);
            grid->addWidget(new WNewDeviceCard(QStringLiteral("C0FFEE01"), persian ? QStringLiteral("انبار") : QStringLiteral("Barn"), [](bool) {}), 0, 1,
                            Qt::AlignTop);
            grid->addWidget(new WDeviceNotFound, 1, 1, Qt::AlignTop);
            show(cards, 960, 760);
            save(window_.get(), QStringLiteral("home_section_cards_") + suffix,
                 {cards->findChild<PendingEnrollmentPanel*>(), cards->findChild<WNewDeviceCard*>(), cards->findChild<WDeviceNotFound*>()});
        }
    }
    // The window belongs to the fixture and would outlive this function, while the panel inside it
    // refers to the local service. It has to go before the service closes and is destroyed.
    window_.reset();
    service.onClose();
}

}  // namespace detail_home_section_grabs_test
