#pragma once

// The home's module section, the pending-claim panel and the new-device card offscreen: the app shell
// in one window (its navigator opens the dialogs, menus and pages), the component under test in a
// window of its own at the width a case needs, a FakeClock, and the module pages recorded instead of
// opened.

#include "dialogs/modal_frame.h"
#include "l10n/app_localizations.h"
#include "models/module_vm.h"
#include "my_app.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "theme/app_theme.h"
#include "views/home/module_section_layout.h"
#include "views/home/module_section_v.h"
#include "recorded_module_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace section_fixture {

using namespace std::chrono_literals;

class SectionTest : public testing::Test {
protected:
    void SetUp() override {
        shell_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(shell_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        app_ = new MyApp;
        layout->addWidget(app_);
        shell_->resize(900, 700);
        shell_->show();
        QCoreApplication::processEvents();
        while (app_->canPop()) app_->pop();  // the first-start language screen
        QCoreApplication::processEvents();
        recordModulePages(opened_);  // the module pages: recorded, not opened
    }
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top)) menu->close();
        window_.reset();
        shell_.reset();
        QCoreApplication::processEvents();
        Handlers::setModulePages({});
        DeviceControlLayout::setTextScaler(1);
        ModuleSectionV::_tapPos.reset();
        Registry::reset();
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
    }

    // `widget` alone in a window `width` wide, laid out.
    template <typename W>
    W* show(W* widget, int width, int height = 600) {
        window_ = std::make_unique<QWidget>();
        window_->setObjectName(QStringLiteral("sectionWindow"));
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget);
        layout->addStretch(1);
        window_->resize(width, height);
        window_->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return widget;
    }

    // A current module seen a moment ago, with no outputs, sensors or security.
    ModuleVM module(const QString& mid = QStringLiteral("M1")) const {
        ModuleVM vm;
        vm.mid = mid;
        vm.schema = 1;
        vm.type = ModuleType::QD6M;
        vm.v = QStringLiteral("4.110+500");
        vm.observedAt = clock_.now() - 5s;
        vm.receivedAt = clock_.now() - 5s;
        vm.douts = QList<ModuleDOut>();
        return vm;
    }
    static ModuleDOut output(qint64 id, const QString& name) {
        ModuleDOut out;
        out.id = id;
        out.name = name;
        return out;
    }
    static GroupM groupOf(const QList<qint64>& outputs) {
        GroupM group;
        group.i = 1;
        group.n = QStringLiteral("Garden");
        for (qint64 id : outputs) {
            GroupItemM item;
            item.i = id;
            item.t = GroupItemM::output;
            group.items.append(item);
        }
        return group;
    }

    // The page on top of the shell's navigator.
    QString topPage() const { return app_->currentPage() ? app_->currentPage()->objectName() : QString(); }
    // The dialog open over the shell now (null when none).
    ModalFrame* dialogFrame() const {
        QCoreApplication::processEvents();
        for (ModalFrame* frame : shell_->findChildren<ModalFrame*>())
            if (frame->isVisible()) return frame;
        return nullptr;
    }
    // The pop-up menu open now (null when none).
    static QMenu* openMenu() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) return menu;
        return nullptr;
    }
    // Chooses the entry labelled `label` of the open menu.
    static void choose(QMenu* menu, const QString& label) {
        for (QAction* action : menu->actions())
            if (action->text() == label) {
                action->trigger();
                menu->hide();
                return;
            }
        ADD_FAILURE() << "no menu entry " << label.toStdString();
    }
    // Waits for `condition` while the event loop runs.
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    FakeClock clock_;
    ScopedClock installed_{clock_};
    std::unique_ptr<QWidget> shell_;
    MyApp* app_ = nullptr;
    std::unique_ptr<QWidget> window_;
    QStringList opened_;
};

}  // namespace section_fixture
