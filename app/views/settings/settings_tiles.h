#pragma once

// The rows of the app's settings cards: an icon, a title with an optional subtitle and an optional
// control at the end. A row with a tap action is reachable with Tab and runs with Space or Enter.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class WSwitch;

class SettingsTile : public QWidget {
    Q_OBJECT
public:
    SettingsTile(const QString& icon, const QString& title, const QString& subtitle, QWidget* trailing = nullptr,
                 std::function<void()> onTap = {}, QWidget* parent = nullptr);
    QString title() const;
    QString subtitle() const;
    QWidget* trailing() const { return trailing_; }
    void setSubtitle(const QString& subtitle);
    // Both texts in the language in force; the row, its control and its focus stay.
    void setTexts(const QString& title, const QString& subtitle);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* trailing_;
    std::function<void()> onTap_;
};

// "News and offers": the account's marketing preference, locked while it is being saved.
class MarketingNotificationsTile : public SettingsTile {
    Q_OBJECT
public:
    explicit MarketingNotificationsTile(QWidget* parent = nullptr);
    WSwitch* toggle() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void sync();
    void flip(bool enabled);
};
