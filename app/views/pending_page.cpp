#include "views/pending_page.h"

#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/task.h"
#include "views/workspace/workspace_prefs.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "views/screen_routes.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/settings_section_card.h"
#include "wids/value_text.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_pending_page {

// The route constants are tried first, then the table, and a name found in neither gets "Coming
// soon". So "DevicesV" gives "Device list", while an unlisted name never reaches the user.
QString titleOf(const QString& screen) {
    if (screen == ScreenRoutes::kLoginGetPhoneV) return PendingPage::tr("Sign in");
    if (screen == ScreenRoutes::kDeviceWorkspaceV) return PendingPage::tr("Devices");
    if (screen == ScreenRoutes::kHomeView) return PendingPage::tr("Home");
    // The screens the landed ones open by name before they are built: a human title, never the name.
    static const std::pair<const char*, const char*> titles[] = {
        {"NotificationsV", QT_TRANSLATE_NOOP("PendingPage", "Notifications")},
        {"DeviceInvitesV", QT_TRANSLATE_NOOP("PendingPage", "Device invites")},
        {"ModuleDoutsEV", QT_TRANSLATE_NOOP("PendingPage", "Output settings")},
        {"ModuleDinsEV", QT_TRANSLATE_NOOP("PendingPage", "Input settings")},
        {"VirtualSensorSettingsV", QT_TRANSLATE_NOOP("PendingPage", "Virtual sensor settings")},
        {"FlowSensorSettingsV", QT_TRANSLATE_NOOP("PendingPage", "Flow meter settings")},
        {"QELvoSettingsV", QT_TRANSLATE_NOOP("PendingPage", "Tank sensor settings")},
        {"ModuleUpdateV", QT_TRANSLATE_NOOP("PendingPage", "Firmware update")},
        {"DevicesV", QT_TRANSLATE_NOOP("PendingPage", "Device list")},
        {"SupportHubV", QT_TRANSLATE_NOOP("PendingPage", "Contact support")},
    };
    // The static table holds only the marked source texts. Translating at each call lets the title
    // follow a language change, which a table of translated strings could not.
    for (const auto& [name, title] : titles)
        if (screen == QLatin1String(name)) return PendingPage::tr(title);
    return PendingPage::tr("Coming soon");
}

bool isHome(const QString& screen) { return screen == ScreenRoutes::kDeviceWorkspaceV || screen == ScreenRoutes::kHomeView; }

QWidget* scrolling(QWidget* content) {
    auto* scroll = adaptivePageScroll(content, 840, 1040, 1120);
    return scroll;
}

}  // namespace detail_pending_page

// The closing retranslate call must stay after the app bar, the note and the menu button are in
// place, because it writes to all three.
PendingPage::PendingPage(const QString& screen, QWidget* parent)
    : QWidget(parent), screen_(screen), scaffold_(new CScaffold(this)), note_(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    auto* bar = new CAppBar2;
    scaffold_->setAppBar(bar);
    if (detail_pending_page::isHome(screen)) {
        auto* menu = new QToolButton;
        // retranslate and resizeEvent find the button by this name among the scaffold's
        // descendants. On pages that are not home screens the lookup gives null and both skip the
        // button.
        menu->setObjectName(QStringLiteral("openNavigation"));
        menu->setFixedSize(40, 40);
        menu->setIconSize({24, 24});
        connect(menu, &QToolButton::clicked, scaffold_, &CScaffold::openNavigationPanel);
        bar->setLeading(menu);
        scaffold_->setNavigationPanel(buildNavigation());
        scaffold_->setGradient(true);
        // Rebuilt on a later turn: the row that asked for the change may still be handling its tap.
        const auto rebuild = [this] { scaffold_->setNavigationPanel(buildNavigation()); };
        // The page is the context of both connections, so a queued rebuild is dropped if the page
        // is destroyed before its turn comes.
        connect(&AppTheme::notifier(), &AppTheme::changed, this, rebuild, Qt::QueuedConnection);
        connect(&DeviceWorkspaceSwitch::I(), &DeviceWorkspaceSwitch::enabledChanged, this, rebuild, Qt::QueuedConnection);
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 0);
    note_->setObjectName(QStringLiteral("pendingNote"));
    // Plain text keeps a translated title from being read as markup.
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignCenter);
    column->addWidget(new AppCard(note_, {}, {24, 28, 24, 28}));
    column->addStretch(1);
    scaffold_->setBody(detail_pending_page::scrolling(content));
    scaffold_->setBodyPadding({0, 8, 0, 0});
    // This connection can run at once, unlike the rebuild above: retranslate only changes texts
    // and an icon and destroys no widget that may be handling a tap.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &PendingPage::retranslate);
    retranslate();
}

// Returns a fresh panel that reflects the theme and the workspace switch as they are now. The rows
// capture those values, so a panel is right only until the next change, when the queued rebuild in
// the constructor puts a new one in its place.
QWidget* PendingPage::buildNavigation() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pendingNavigation"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 20, 12, 12);
    column->setSpacing(12);
    auto* name = new QLabel(QStringLiteral("IVRA"));
    QFont font = name->font();
    font.setPixelSize(22);
    font.setWeight(QFont::Bold);
    name->setFont(font);
    name->setContentsMargins(8, 0, 8, 8);
    alignToStart(name);
    column->addWidget(name);
    const ColorScheme& s = AppTheme::current();
    const bool dark = s.isDark();
    // Icon and label name the theme a tap leads to, not the current one: under a dark theme the
    // row shows "Light theme" and asks for ThemeMode::light.
    auto* theme = new SettingsRow(dark ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), s[ColorRole::tertiary],
                                  dark ? tr("Light theme") : tr("Dark theme"), [dark] {
                                      // Without a registered controller the tap does nothing.
                                      if (auto* controller = Registry::tryFind<ThemeController>())
                                          detach(controller->setThemeMode(dark ? ThemeMode::light : ThemeMode::dark), "PendingPage::theme");
                                  });
    // As with the theme, the row offers the other choice: with the workspace enabled it reads
    // "Classic home" and a tap calls setEnabled(false).
    const bool workspace = DeviceWorkspaceSwitch::I().enabled();
    auto* home = new SettingsRow(workspace ? QStringLiteral("home") : QStringLiteral("dashboard"), s[ColorRole::primary],
                                 workspace ? tr("Classic home") : tr("Device workspace"), [workspace] {
                                     detach(DeviceWorkspaceSwitch::I().setEnabled(!workspace), "PendingPage::home");
                                 });
    column->addWidget(new SettingsSectionCard(tr("Display"), QStringLiteral("tune"), {theme, home}));
    column->addStretch(1);
    return panel;
}

// Serves theme changes as well as language changes, because the menu icon is drawn in a colour of
// the current scheme.
void PendingPage::retranslate() {
    const QString title = detail_pending_page::titleOf(screen_);
    scaffold_->appBar()->setTitle(title);
    note_->setText(tr("%1 is on its way. This page will show it once it is ready.").arg(title));
    if (auto* menu = scaffold_->findChild<QToolButton*>(QStringLiteral("openNavigation"))) {
        menu->setIcon(AppIcons::icon(QStringLiteral("menu"), AppTheme::current()[ColorRole::onSurface]));
    }
}

void PendingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Beside a fixed panel there is nothing to open.
    if (auto* menu = scaffold_->findChild<QToolButton*>(QStringLiteral("openNavigation"))) {
        const bool hide = width() >= CScaffold::kWide;
        // isHidden reads the button's own flag. isVisible would also be false while the page
        // itself is not shown, and the comparison would then go wrong. Acting only on a difference
        // spares the app bar work on every step of a resize.
        if (menu->isHidden() != hide) {
            menu->setHidden(hide);
            scaffold_->appBar()->setLeading(menu);
        }
    }
}

void PendingPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
