#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// One tappable settings entry: a tinted icon tile, the title (at most 2 lines) and a chevron to the
// end edge. A locked row looks unavailable and shows a lock badge, but still calls its handler (the
// screen tells the user why the entry is unavailable).
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    SettingsRow(const QString& icon, const QColor& accent, const QString& title, std::function<void()> onTap, bool locked = false,
                QWidget* parent = nullptr);
    bool isLocked() const { return locked_; }
    QString title() const;
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QString icon_;
    QColor accent_;
    std::function<void()> onTap_;
    bool locked_;
    QLabel* tile_;
    QLabel* title_;
    QLabel* lock_;
    QLabel* chevron_;
    bool pressed_ = false;
    bool hovered_ = false;
};

// A card of settings rows under a small upper-case header with an icon; a divider between rows.
class SettingsSectionCard : public QWidget {
    Q_OBJECT
public:
    SettingsSectionCard(const QString& title, const QString& icon, const QList<QWidget*>& rows, QWidget* parent = nullptr);
    int dividerCount() const { return dividers_; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    QString icon_;
    QLabel* headerIcon_;
    QLabel* header_;
    int dividers_ = 0;
};
