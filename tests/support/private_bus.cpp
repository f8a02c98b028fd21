/*
 * Writes a bus configuration into the test's folder, runs dbus-daemon on it as a child process,
 * and keeps the address the daemon prints.
 */
#include "private_bus.h"

#include "test_world.h"

#include <QFile>

#include <stdexcept>

PrivateBus::PrivateBus() {
    const QString folder = testFolder(QStringLiteral("private-bus"));
    QFile config(folder + QStringLiteral("/bus.conf"));
    if (!config.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the bus configuration");
    config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                     .arg(folder)
                     .toUtf8());
    // Closing flushes the buffered text, so the daemon finds the whole file when it reads it.
    config.close();
    // Without forking, the daemon stays this QProcess's own child, which the destructor can end;
    // descriptor 1 is the standard output read below.
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                                                   QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForReadyRead(10000)) throw std::runtime_error("the private bus did not start");
    address_ = QString::fromUtf8(daemon_.readLine().trimmed());
}

PrivateBus::~PrivateBus() {
    daemon_.terminate();
    // Lets the daemon exit before daemon_ is destroyed.
    daemon_.waitForFinished();
}
