#pragma once

#include "engine/engine_export.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Reports the first frame in which the content of a window was painted. The start-up benchmark and
// the host tests switch it on with the environment variable IVRA_ENGINE_FIRST_FRAME, a comma list:
// "print" writes "first-frame <steady clock in ns>" to standard output, "close" then closes the window.
class ENGINE_EXPORT FirstFrameProbe : public QObject {
    Q_OBJECT
public:
    static constexpr char kEnvironmentVariable[] = "IVRA_ENGINE_FIRST_FRAME";

    // Installs a probe on `content` when the environment asks for one.
    static void installFromEnvironment(QWidget* content);

    FirstFrameProbe(QWidget* content, bool print, bool close);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QPointer<QWidget> content_;
    bool print_;
    bool close_;
    bool seen_ = false;
};
