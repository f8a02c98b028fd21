#pragma once

// A module found on the LAN that the user has not decided about yet: add it or reject it. What
// happens after the decision is the callback's business.

#include "platform/task.h"
#include "platform/page_guard.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppButton;
class InfoRow;
class QLabel;

class WNewDeviceCard : public QWidget {
    Q_OBJECT
public:
    // `name` may be empty; `onDecision` gets true for "Add", false for a confirmed "Reject".
    WNewDeviceCard(QString mid, QString name, std::function<void(bool add)> onDecision, QWidget* parent = nullptr);

    QString subtitle() const;
    QString badgeText() const;
    InfoRow* nameRow() const { return nameRow_; }
    InfoRow* idRow() const { return idRow_; }
    AppButton* addButton() const { return add_; }
    AppButton* rejectButton() const { return reject_; }

protected:
    // A new language or direction: the card's own words in place, keeping the focus on its buttons.
    void changeEvent(QEvent* event) override;

private:
    Task<> confirmReject(PageGuard<WNewDeviceCard> self);
    void retranslate();

    QString mid_;
    QString name_;
    std::function<void(bool)> onDecision_;
    QWidget* title_ = nullptr;
    QWidget* subtitle_ = nullptr;
    QWidget* badge_ = nullptr;
    InfoRow* nameRow_ = nullptr;
    InfoRow* idRow_ = nullptr;
    AppButton* add_ = nullptr;
    AppButton* reject_ = nullptr;
};

// The hint shown while no new module has been found, with a short checklist.
class WDeviceNotFound : public QWidget {
    Q_OBJECT
public:
    explicit WDeviceNotFound(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QLabel* title_ = nullptr;
    QLabel* lead_ = nullptr;
    QList<QLabel*> points_;
};
