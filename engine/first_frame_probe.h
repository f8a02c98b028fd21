#pragma once

#include "engine/engine_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Reports the first frame in which the content of a window was painted. The start-up benchmark and
// the host tests switch it on with the environment variable IVRA_ENGINE_FIRST_FRAME, a comma list:
// "print" writes "first-frame <steady clock in ns>" to standard output, "close" then closes the window,
// and "wait=NAME" counts only a frame that paints a widget whose object name starts with NAME (or a
// widget inside one) while it takes input: enabled, and no modal window above it. Without "wait=" any
// widget inside the content counts.
class ENGINE_EXPORT FirstFrameProbe : public QObject {
    Q_OBJECT
public:
    static constexpr char kEnvironmentVariable[] = "IVRA_ENGINE_FIRST_FRAME";

    // Installs a probe on `content` when the environment asks for one.
    static void installFromEnvironment(QWidget* content);

    FirstFrameProbe(QWidget* content, bool print, bool close, QString waitFor = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool counts(QWidget* painted) const;
    void report();

    QPointer<QWidget> content_;
    bool print_;
    bool close_;
    QString waitFor_;  // an object name's beginning; empty: any widget of the content
    bool seen_ = false;
};
