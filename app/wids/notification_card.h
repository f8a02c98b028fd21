#pragma once

// A tappable banner asking the user to do something about a module (such as updating its software):
// a warning triangle and the text, centred in one row on the tertiary container colour; the text
// wraps onto further lines and the icon stays centred beside it. A tap anywhere runs the action once.

#include <QString>
#include <QWidget>

#include <functional>

class NotificationCard : public QWidget {
    Q_OBJECT
public:
    NotificationCard(std::function<void()> onTap, const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }
    // A new text in the same card (a change of language).
    void setText(const QString& text);
    void tap();

private:
    std::function<void()> onTap_;
    QString text_;
};
