#pragma once

// A module found on the LAN that the user has not decided about yet: add it or reject it. What
// happens after the decision is the callback's business.

#include <QString>
#include <QWidget>

#include <functional>

class WNewDeviceCard : public QWidget {
    Q_OBJECT
public:
    // `name` may be empty; `onDecision` gets true for "Add", false for a confirmed "Reject".
    WNewDeviceCard(QString mid, QString name, std::function<void(bool add)> onDecision, QWidget* parent = nullptr);

private:
    QString mid_;
    QString name_;
    std::function<void(bool)> onDecision_;
};

// The hint shown while no new module has been found, with a short checklist.
class WDeviceNotFound : public QWidget {
    Q_OBJECT
public:
    explicit WDeviceNotFound(QWidget* parent = nullptr);
};
