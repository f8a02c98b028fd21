#pragma once

// The card of one event type on the notification settings: its icon and title, a chip per channel
// that is on, a chip per settings source it depends on that is not loaded, else a dash; a tap (or
// Space and Enter) opens the rule editor.

#include "services/notification_settings_state.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>

class AppCard;

class AlertRuleCard : public QWidget {
    Q_OBJECT
public:
    AlertRuleCard(NotificationEventType eventType, QList<NotificationChannel> channels, NotificationSourceState cloudState,
                  NotificationSourceState directState, std::function<void()> onTap, QWidget* parent = nullptr);

    // The chip texts in their order ("—" alone when there is none).
    QStringList chipTexts() const { return chips_; }
    const QString& eventTypeId() const { return eventTypeId_; }
    AppCard* card() const { return card_; }
    // The same event type's rule in the language and look in force, or with other states: the
    // card's contents are made again inside the card, which keeps the focus and a press.
    void refresh(NotificationEventType eventType, QList<NotificationChannel> channels, NotificationSourceState cloudState,
                 NotificationSourceState directState);

    static bool _isDirect(const NotificationChannel& channel) { return channel.isDirect(); }
    // The chips' texts of the source states: the short forms.
    static QString _stateText(NotificationSourceState state);
    // The icon of a source state: a spinner while loading, a lock when forbidden, else information.
    static QString stateIcon(NotificationSourceState state);

private:
    QStringList chips_;
    QString eventTypeId_;
    QWidget* holder_;
    QWidget* content_ = nullptr;
    AppCard* card_;
};

// Puts a label's text at the start side of `direction`, whatever script the text itself is in (a
// Latin name or a phone number on a Persian page stays at the right).
void alignToReadingStart(class QLabel* label, Qt::LayoutDirection direction);

// A small rounded chip: an icon and a text.
QWidget* notificationChip(const QString& icon, const QString& text, QWidget* parent = nullptr);
