#pragma once

// The app's own settings: titled cards for appearance, app protection, the home screen,
// notifications, the account and the app's version. The screen keeps no data: every row shows and
// changes a value held by a service.

#include "dialogs/dialog_card.h"
#include "platform/task.h"
#include "theme/theme_controller.h"

#include <QWidget>

class AdaptiveGrid;
class CScaffold;
class SettingsSectionCard;
class SettingsTile;

class SettingsV : public QWidget {
    Q_OBJECT
public:
    explicit SettingsV(QWidget* parent = nullptr);

    // Each language named in itself; "English" for any other code.
    static QString languageName(const QString& locale);
    static QString _themeModeLabel(ThemeMode mode);
    // The languages of the picker, in their order.
    static QStringList languages();

    void _showThemePicker();
    void _showLanguagePicker();
    void showAbout();

    AdaptiveGrid* grid() const { return grid_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    // Every text of the cards in the language in force; the cards, rows and focus stay.
    void retranslate();
    void refreshSubtitles();
    CScaffold* scaffold_;
    AdaptiveGrid* grid_ = nullptr;
    SettingsTile* theme_ = nullptr;
    SettingsTile* language_ = nullptr;
    SettingsTile* guide_ = nullptr;
    SettingsTile* locations_ = nullptr;
    SettingsTile* account_ = nullptr;
    SettingsTile* about_ = nullptr;
    SettingsSectionCard* appearanceCard_ = nullptr;
    SettingsSectionCard* protectionCard_ = nullptr;
    SettingsSectionCard* homeCard_ = nullptr;
    SettingsSectionCard* notificationsCard_ = nullptr;
    SettingsSectionCard* accountCard_ = nullptr;
    SettingsSectionCard* aboutCard_ = nullptr;
};

// The two bottom sheets of the settings: radio rows that follow the value in force. Choosing a row
// stores it; the sheet closes once it is stored and stays open (showing the value in force) when it
// is not.
class SettingsChoiceSheet : public DialogCard {
    Q_OBJECT
public:
    enum class Kind { theme, language };
    SettingsChoiceSheet(Kind kind, QPointer<QWidget> screen, QWidget* parent = nullptr);
    // The row of `value` ("system", "light", "dark" or a language code).
    class QRadioButton* row(const QString& value) const;
    QString selected() const;

private:
    void sync();
    Task<> choose(QString value);
    Kind kind_;
    QPointer<QWidget> screen_;
    class QButtonGroup* group_;
    bool busy_ = false;
};
