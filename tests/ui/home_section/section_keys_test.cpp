// The module section from the keyboard and in right to left: the link pill opens the connectivity
// sheet alone, Tab reaches the header, the pill and the tiles and Space or Enter runs each, and the
// state dot of every output and input tile stands beside its text in Persian and Arabic as in English.

#include "section_fixture.h"

#include "l10n/app_localizations.h"
#include "views/home/components/device_card.h"
#include "views/home/components/device_link_status.h"
#include "wids/app_card.h"
#include "wids/key_activation.h"
#include "views/workspace/redesigned_output_tile.h"

#include <QApplication>

namespace detail_section_keys_test {

using namespace section_fixture;

class SectionKeys : public SectionTest {
protected:
    // A module with a wired link (so the pill shows), two outputs and one input.
    ModuleVM linked(const QString& mid) const {
        ModuleVM vm = module(mid);
        vm.status = StatusFlags(StatusFlags::WIRED);
        vm.douts = QList<ModuleDOut>{output(0, QStringLiteral("Pump")), output(1, QStringLiteral("Lamp"))};
        (*vm.douts)[0].state = 1;
        ModuleDIn input;
        input.id = 0;
        input.name = QStringLiteral("Door");
        input.state = 1;
        vm.dins = {input};
        return vm;
    }
    bool sheetOpen() const {
        ModalFrame* frame = dialogFrame();
        return frame && frame->findChild<QWidget*>(QStringLiteral("connectivitySheetCard"));
    }
    void closeSheet() {
        if (ModalFrame* frame = dialogFrame()) frame->dismiss();
        QCoreApplication::processEvents();
    }
};

TEST_F(SectionKeys, ThePillOpensTheSheetAloneInBothForms) {
    for (const bool redesign : {false, true}) {
        SCOPED_TRACE(redesign ? "redesigned" : "classic");
        opened_.clear();
        auto* section = show(new ModuleSectionV(linked(QStringLiteral("P1")), redesign), 700);
        auto* pill = section->findChild<DeviceLinkStatus*>();
        ASSERT_TRUE(pill);
        ASSERT_FALSE(pill->row().isEmpty());
        // The press and the release as the window delivers them: both to the pill.
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        ASSERT_TRUE(waitFor([this] { return sheetOpen(); }));
        QTest::qWait(50);
        EXPECT_TRUE(opened_.isEmpty()) << "the module page opened too";
        closeSheet();
        // The header around it still opens the module.
        auto* header = section->findChild<AppCard*>(QStringLiteral("sectionHeader"));
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_TRUE(waitFor([this] { return opened_.size() == 1; }));
        EXPECT_FALSE(sheetOpen());
    }
}

TEST_F(SectionKeys, TabReachesTheHeaderThePillAndTheTilesAndSpaceOrEnterRunsThem) {
    // The classic form: the redesigned one veils its body while no hub reaches the module.
    auto* section = show(new ModuleSectionV(linked(QStringLiteral("K1")), false), 700);
    QApplication::setActiveWindow(window_.get());
    QCoreApplication::processEvents();
    auto* header = section->findChild<AppCard*>(QStringLiteral("sectionHeader"));
    auto* pill = section->findChild<DeviceLinkStatus*>();
    QList<DeviceCard*> tiles;
    for (DeviceCard* tile : section->findChildren<DeviceCard*>())
        if (tile->takesTap() || tile->takesLongPress()) tiles.append(tile);
    ASSERT_GE(tiles.size(), 2) << "the outputs";

    QSet<QWidget*> reached;
    header->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 12; ++i) {
        QWidget* focus = QApplication::focusWidget();
        reached.insert(focus);
        if (i > 0) {
            EXPECT_TRUE(FocusRing::on(focus)) << focus->metaObject()->className();
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_TRUE(reached.contains(header));
    EXPECT_TRUE(reached.contains(pill));
    for (DeviceCard* tile : tiles) EXPECT_TRUE(reached.contains(tile->card())) << tile->title().toStdString();

    // Space on the header opens the module, Enter on the pill the sheet alone.
    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Space);
    ASSERT_TRUE(waitFor([this] { return opened_.size() == 1; }));
    pill->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pill, Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return sheetOpen(); }));
    QTest::qWait(20);
    EXPECT_EQ(opened_.size(), 1);
    closeSheet();
}

// The dot is laid out at the text's start edge: left of it in English, right of it in Persian and
// Arabic, and never over it.
TEST_F(SectionKeys, TheStateDotStandsBesideTheStateTextInEveryDirection) {
    for (const char* language : {"en", "fa", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        const bool rtl = QLatin1String(language) != "en";
        auto* section = show(new ModuleSectionV(linked(QStringLiteral("D1")), true), 700);
        int checked = 0;
        for (_DeviceCardValue* value : section->findChildren<_DeviceCardValue*>()) {
            if (!value->dot()) continue;
            const QRect dot = value->dot()->geometry();
            const QRect text = value->label()->geometry();
            if (rtl) {
                EXPECT_GE(dot.left(), text.right()) << language << " " << value->text().toStdString();
                EXPECT_LE(dot.left() - text.right(), 8) << language;
            } else {
                EXPECT_LE(dot.right(), text.left()) << language << " " << value->text().toStdString();
                EXPECT_LE(text.left() - dot.right(), 8) << language;
            }
            ++checked;
        }
        // The output tiles are the redesigned switch tiles: no dot, the state in the tile's own text.
        const QList<RedesignedOutputTile*> outputs = section->findChildren<RedesignedOutputTile*>();
        EXPECT_GE(outputs.size() + checked, 2) << language << ": the output tiles";
        for (RedesignedOutputTile* tile : outputs) EXPECT_EQ(tile->layoutDirection() == Qt::RightToLeft, rtl) << language;
    }
}

}  // namespace detail_section_keys_test
