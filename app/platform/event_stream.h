#pragma once

#include <QObject>

// A stream of bare events (the cloud socket connected, the inbox changed): a signal without a value.
// The service that is handed a stream owns it.
class EventStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void event();
};
