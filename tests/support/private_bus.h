#pragma once

// PrivateBus: a D-Bus session bus of the test's own, started for it, with nothing on it and nothing it
// could start. Anyone may own any name there.

#include <QProcess>
#include <QString>

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};
