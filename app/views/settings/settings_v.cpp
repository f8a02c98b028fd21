/*
 * Builds the settings screen, a grid of cards whose rows open a picker, another route or a dialog,
 * and the bottom sheet that picks theme or language. The sheet sends a choice to ThemeController
 * or Auth and closes once it is stored. Screen and sheet both read the value in force from
 * ThemeController and refresh on its signals, so neither keeps a copy. Texts are set apart from
 * construction, so a language change rewrites them in place.
 */
#include "views/settings/settings_v.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "globals.h"
#include "platform/json.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/update_notices.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "views/app_lock/app_lock_settings_section.h"
#include "views/screen_routes.h"
#include "views/settings/settings_tiles.h"
#include "views/workspace/device_workspace_switch_tile.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/settings_section_card.h"
#include "wids/sheet_drag_handle.h"
#include "wids/value_text.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_settings_v {

// Null when no controller is registered; the callers then fall back to the system theme and to
// English.
ThemeController* controller() { return Registry::tryFind<ThemeController>(); }

// Gives a code that languages() contains. An unset locale or one outside the list, such as "fr",
// becomes "en", so the subtitle and the ticked row agree.
QString currentLanguage() {
    ThemeController* c = controller();
    const QString code = c && c->locale() ? *c->locale() : QString();
    return SettingsV::languages().contains(code) ? code : QStringLiteral("en");
}

// These keys serve as the object names of the sheet's radio buttons and as the value handed to
// choose(); modeOf() turns them back, so the two functions must change together.
QString modeKey(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
    case ThemeMode::system: break;
    }
    return QStringLiteral("system");
}

ThemeMode modeOf(const QString& key) {
    if (key == QLatin1String("light")) return ThemeMode::light;
    if (key == QLatin1String("dark")) return ThemeMode::dark;
    return ThemeMode::system;
}

}  // namespace detail_settings_v

// build() has to run before the signals are connected, because refreshSubtitles() uses the rows it
// creates.
SettingsV::SettingsV(QWidget* parent) : QWidget(parent), scaffold_(new CScaffold(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    build();
    if (ThemeController* c = detail_settings_v::controller()) {
        connect(c, &ThemeController::themeModeChanged, this, &SettingsV::refreshSubtitles);
        connect(c, &ThemeController::localeChanged, this, &SettingsV::refreshSubtitles);
    }
}

// The order here is the order of the rows in the language sheet. A new code also needs its name in
// languageName(), which otherwise answers "English", and a right-to-left one needs adding to the
// direction test in the sheet.
QStringList SettingsV::languages() { return {QStringLiteral("en"), QStringLiteral("fa"), QStringLiteral("de"), QStringLiteral("ar")}; }

// Each name is written in its own language and not translated, so that people can find theirs
// whichever language is in force.
QString SettingsV::languageName(const QString& locale) {
    if (locale == QLatin1String("fa")) return QStringLiteral("فارسی");
    if (locale == QLatin1String("de")) return QStringLiteral("Deutsch");
    if (locale == QLatin1String("ar")) return QStringLiteral("العربية");
    return QStringLiteral("English");
}

QString SettingsV::_themeModeLabel(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::dark: return tr("Dark mode");
    case ThemeMode::light: return tr("Light mode");
    case ThemeMode::system: break;
    }
    return tr("System");
}

// Rows and cards are created with empty titles and stored in members; retranslate() at the end
// fills them. It touches each of those members, so it must stay after the last of them is created.
void SettingsV::build() {
    // Under 720 of inner width one column, 12 apart; wider, at most two columns of 380 or more.
    grid_ = new AdaptiveGrid(2, 380, 14, 14);
    // The row actions capture this guard by value and test it before use, so an action that runs
    // after the screen is gone does nothing.
    const PageGuard self(this);
    theme_ = new SettingsTile(QStringLiteral("dark_mode"), {}, {}, nullptr, [self] {
        if (self) self->_showThemePicker();
    });
    theme_->setObjectName(QStringLiteral("settings-theme"));
    language_ = new SettingsTile(QStringLiteral("language"), {}, {}, nullptr, [self] {
        if (self) self->_showLanguagePicker();
    });
    language_->setObjectName(QStringLiteral("settings-language"));
    appearanceCard_ = new SettingsSectionCard({}, QStringLiteral("tune"), {theme_, language_});
    grid_->addTile(appearanceCard_);
    protectionCard_ = new SettingsSectionCard({}, QStringLiteral("lock"), {new AppLockSettingsSection});
    grid_->addTile(protectionCard_);

    guide_ = new SettingsTile(QStringLiteral("help"), {}, {}, nullptr, [self] {
        if (self) detach(showWorkspaceIntro(QPointer<QObject>(self.get()), false), "SettingsV::homeGuide");
    });
    guide_->setObjectName(QStringLiteral("home-guide-tile"));
    // No guard is needed here: the action only pushes a route and doesn't touch the screen.
    locations_ = new SettingsTile(QStringLiteral("location_on"), {}, {}, nullptr, [] { Navigator::pushNamed(ScreenRoutes::kHomeLocationsV); });
    locations_->setObjectName(QStringLiteral("settings-locations"));
    homeCard_ = new SettingsSectionCard({}, QStringLiteral("home"), {new DeviceWorkspaceSwitchTile, guide_, locations_});
    grid_->addTile(homeCard_);
    notificationsCard_ = new SettingsSectionCard({}, QStringLiteral("notifications"), {new MarketingNotificationsTile});
    grid_->addTile(notificationsCard_);

    // One glyph in both directions: it is a mirrored character, which right to left draws pointing left.
    auto* chevron = new QLabel(QStringLiteral("›"));
    account_ = new SettingsTile(QStringLiteral("person"), {}, {}, chevron, [] { Navigator::pushNamed(ScreenRoutes::kAccountSettingsV); });
    account_->setObjectName(QStringLiteral("settings-account"));
    accountCard_ = new SettingsSectionCard({}, QStringLiteral("person"), {account_});
    grid_->addTile(accountCard_);
    about_ = new SettingsTile(QStringLiteral("info"), {}, {}, nullptr, [self] {
        if (self) self->showAbout();
    });
    about_->setObjectName(QStringLiteral("settings-about"));
    aboutCard_ = new SettingsSectionCard({}, QStringLiteral("info"), {about_});
    grid_->addTile(aboutCard_);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 12);
    column->addWidget(grid_);
    // The stretch takes the spare height, which keeps the cards at the top of a tall window.
    column->addStretch(1);
    scaffold_->setBody(adaptivePageScroll(content, 840, 1040, 1120));
    retranslate();
}

void SettingsV::retranslate() {
    scaffold_->appBar()->setTitle(tr("Settings"));
    appearanceCard_->setTitle(tr("Appearance"));
    protectionCard_->setTitle(tr("App protection"));
    // The empty subtitle clears and hides the current value for both pickers; refreshSubtitles()
    // at the end puts it back, so that call must come after these two.
    theme_->setTexts(tr("Theme"), {});
    language_->setTexts(tr("Language"), {});
    homeCard_->setTitle(tr("Home"));
    guide_->setTexts(tr("About the new home"), tr("What changed and how to use it"));
    locations_->setTexts(tr("Locations"), tr("Group modules by home, workplace, customer, or any location. This is optional and works offline."));
    notificationsCard_->setTitle(tr("Notifications"));
    accountCard_->setTitle(tr("Account"));
    account_->setTexts(tr("Account management"), tr("View sign-in details and account deletion options"));
    aboutCard_->setTitle(tr("About app"));
    // The version is isolated as left-to-right so that its digits and dots keep their order inside
    // a Persian or Arabic line.
    about_->setTexts(tr("About app"), tr("Version") + QStringLiteral(": ") + ltrIsolate(appVersion()));
    refreshSubtitles();
}

// Serves both controller signals and retranslate(). The theme label is translated text, so it has
// to be made again after a language change even when the mode stays the same.
void SettingsV::refreshSubtitles() {
    ThemeController* c = detail_settings_v::controller();
    theme_->setSubtitle(_themeModeLabel(c ? c->themeMode() : ThemeMode::system));
    language_->setSubtitle(languageName(detail_settings_v::currentLanguage()));
}

void SettingsV::_showThemePicker() {
    // The sheet receives this screen as a QPointer, and uses it only to decide whether a failed
    // save is still worth a notice.
    ModalFrame::openOnRoot(new SettingsChoiceSheet(SettingsChoiceSheet::Kind::theme, this),
                           {.maxWidth = 560, .placement = ModalFrame::Placement::bottomSheet});
}

void SettingsV::_showLanguagePicker() {
    ModalFrame::openOnRoot(new SettingsChoiceSheet(SettingsChoiceSheet::Kind::language, this),
                           {.maxWidth = 560, .placement = ModalFrame::Placement::bottomSheet});
}

void SettingsV::showAbout() {
    QMessageBox::about(window(), tr("About app"),
                       QStringLiteral("IVRA\n") + tr("Version") + QStringLiteral(": ") + ltrIsolate(appVersion()) + QStringLiteral("\n\n") +
                           tr("© IVRA. All rights reserved."));
}

void SettingsV::changeEvent(QEvent* event) {
    // Qt sends LanguageChange to widgets when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Builds one radio button per value, with the value as its object name. That name is the key for
// the whole sheet: the "dark" row is found by row("dark"), reported by selected() and saved by
// choose("dark").
SettingsChoiceSheet::SettingsChoiceSheet(Kind kind, QPointer<QWidget> screen, QWidget* parent)
    : DialogCard(28, true, parent), kind_(kind), screen_(std::move(screen)), group_(new QButtonGroup(this)) {
    setObjectName(kind == Kind::theme ? QStringLiteral("theme-picker") : QStringLiteral("language-picker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->addWidget(new SheetDragHandle);
    QList<std::pair<QString, QString>> rows;
    if (kind == Kind::theme) {
        for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
            rows.append({detail_settings_v::modeKey(mode), SettingsV::_themeModeLabel(mode)});
    } else {
        for (const QString& code : SettingsV::languages()) rows.append({code, SettingsV::languageName(code)});
    }
    for (const auto& [value, label] : rows) {
        auto* radio = new QRadioButton(label);
        radio->setObjectName(value);
        // Language rows follow the direction of their own script, not that of the app, so the
        // Persian and Arabic names read right to left even in an English interface.
        if (kind == Kind::language)
            radio->setLayoutDirection(value == QLatin1String("fa") || value == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        group_->addButton(radio);
        column->addWidget(radio);
        // clicked comes from the user and not from setChecked(), so sync() can move the tick
        // without starting a save. A click on the row already ticked also arrives here, and closes
        // the sheet once it is stored.
        connect(radio, &QRadioButton::clicked, this, [this, value] { detach(choose(value), "SettingsChoiceSheet::choose"); });
    }
    if (ThemeController* c = detail_settings_v::controller()) {
        connect(c, &ThemeController::themeModeChanged, this, &SettingsChoiceSheet::sync);
        connect(c, &ThemeController::localeChanged, this, &SettingsChoiceSheet::sync);
    }
    sync();
}

// Null when no row carries this value.
QRadioButton* SettingsChoiceSheet::row(const QString& value) const { return findChild<QRadioButton*>(value); }

QString SettingsChoiceSheet::selected() const {
    QAbstractButton* checked = group_->checkedButton();
    return checked ? checked->objectName() : QString();
}

// Ticks the row of the value in force; the button group is exclusive, so the earlier tick goes by
// itself.
void SettingsChoiceSheet::sync() {
    ThemeController* c = detail_settings_v::controller();
    const QString value = kind_ == Kind::theme ? detail_settings_v::modeKey(c ? c->themeMode() : ThemeMode::system)
                                               : detail_settings_v::currentLanguage();
    if (QRadioButton* radio = row(value)) radio->setChecked(true);
}

// Saves one choice, then closes the sheet, or on failure restores the tick. The value is taken by
// copy because the coroutine still needs it after its caller has returned.
Task<> SettingsChoiceSheet::choose(QString value) {
    // One save at a time: while "dark" is being stored, a click on "light" returns here and is not
    // queued.
    if (busy_) co_return;
    ThemeController* c = detail_settings_v::controller();
    if (!c) co_return;
    // Taken before the first wait, since the sheet can be destroyed while the save is running;
    // after it, members are reached only once the guard has been tested.
    const PageGuard self(this);
    busy_ = true;
    bool stored = false;
    try {
        // The two kinds are stored in different places: the theme by the controller, the language
        // by Auth. Either one reports failure by throwing, which skips the line that sets the
        // flag.
        if (kind_ == Kind::theme)
            co_await c->setThemeMode(detail_settings_v::modeOf(value));
        else
            co_await Auth::I().updateLocale(Json(value.toStdString()));
        stored = true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("settings: choice not saved: ") + QString::fromUtf8(e.what()));
    }
    if (!self) co_return;
    // Cleared before the outcome is handled, so that after a failure the sheet accepts another
    // choice.
    self->busy_ = false;
    if (stored) {
        ModalFrame::finishFrom(self.get(), QVariant(value));
        co_return;
    }
    // The value in force is back; the sheet stays open to choose again.
    self->sync();
    // The notice is left out when the settings screen behind the sheet no longer exists.
    if (self->screen_) AppNotice::info(tr("Error saving changes"));
}
