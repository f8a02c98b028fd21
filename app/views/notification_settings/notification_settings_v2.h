#pragma once

// A module's notification settings: the credit row, the alert rule cards (one per event type the
// module can notify over a channel it offers) with banners for a settings source that is loading or
// out of reach, the members' paid alerts, and an information card. A card opens the rule editor; a
// member row opens that member's paid alerts. The state (NotificationSettingsV2State) does the work.

#include "models/module_vm.h"
#include "services/notification_settings_state.h"
#include "wids/in_place_setters.h"

#include <QPointer>
#include <QPushButton>  // QPointer<QPushButton> members need the whole type wherever the page is made
#include <QWidget>

class AlertRuleCard;
class CScaffold;
class QLabel;
class QVBoxLayout;

class NotificationSettingsV2 : public QWidget {
    Q_OBJECT
public:
    // Without a transport the direct rules travel the app's own roads.
    explicit NotificationSettingsV2(ModuleVM module, std::shared_ptr<DirectNotifTransport> transport = nullptr,
                                    QWidget* parent = nullptr);
    ~NotificationSettingsV2() override;

    NotificationSettingsV2State* state() const { return state_; }
    CScaffold* scaffold() const { return scaffold_; }

    // What is drawn now, for tests: the banners' texts ("" when absent), the cards, the member rows'
    // two lines, the credit line (none without a credit row) and the top-up button.
    QString cloudBannerText() const;
    QString directBannerText() const;
    QPushButton* cloudRetry() const { return cloudRetry_; }
    QPushButton* directRetry() const { return directRetry_; }
    QList<AlertRuleCard*> cards() const;
    QList<QPair<QString, QString>> memberRows() const { return memberRows_; }
    QList<QWidget*> memberRowWidgets() const;
    std::optional<QString> creditText() const { return creditText_; }
    QPushButton* topUpButton() const { return topUp_; }

    // The balance line's number: rounded half away from zero, grouped as the language writes numbers.
    static QString formatCredit(double credit, const QString& language);
    static QString _bannerMessage(NotificationSourceState state);

    void _showAlertRuleEditor(const QString& typeId);
    void _openMemberAlerts(const DeviceMemberM& member);

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    // A change of language, look or direction: the texts and looks of the rows the page has.
    void refreshInPlace();
    // `textOut` keeps the banner's whole text as shown.
    QWidget* banner(std::function<QString()> label, NotificationSourceState state, std::function<void()> retry, QPushButton** retryOut,
                    QString* textOut);

    NotificationSettingsV2State* state_;
    CScaffold* scaffold_;
    QWidget* content_;
    QVBoxLayout* rows_;
    QList<QPointer<AlertRuleCard>> cards_;
    QList<QPointer<QWidget>> memberWidgets_;
    QList<QPair<QString, QString>> memberRows_;
    QString cloudBanner_, directBanner_;
    QPointer<QPushButton> cloudRetry_, directRetry_, topUp_;
    std::optional<QString> creditText_;
    bool awaitingMemberPage_ = false;
    InPlaceSetters texts_;
    InPlaceSetters looks_;
};
