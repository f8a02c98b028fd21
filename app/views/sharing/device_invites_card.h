#pragma once

// The home's call to action while invites wait: "Device invites waiting: " and the count, "Accept or
// decline", a chevron; a tap anywhere opens the invites screen.

#include <QWidget>

class QLabel;

class DeviceInvitesCard : public QWidget {
    Q_OBJECT
public:
    explicit DeviceInvitesCard(int count, QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return count_; }
    QString title() const;
    QString subtitle() const;
    // Opens the invites screen, as a tap does.
    void open();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    int count_;
    QLabel* title_;
    QLabel* subtitle_;
};
