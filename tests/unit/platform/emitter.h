#pragma once

#include <QObject>
#include <QString>

// An object whose signals a test emits by hand.
class Emitter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void fired();
    void number(int value);
    void pair(const QString& text, int value);
};
