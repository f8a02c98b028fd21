#pragma once

#include "platform/navigator.h"
#include "platform/task.h"

#include <QString>
#include <QWidget>

#include <optional>

// A dialog over the whole window: a dimmed barrier that closes it when tapped, and a centred card.
// Escape closes it too. `finished` carries the result: 0 dismissed, 1 confirmed, 2 cancelled.
class DialogOverlay : public QWidget {
    Q_OBJECT
public:
    DialogOverlay(QWidget* host, QWidget* card);
    void done(int result);

signals:
    void finished(int result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* card_;
    bool done_ = false;
};

class AppDialog {
public:
    // The generic confirmation over `context`'s window (the root navigator's when null): the title,
    // the message, "Cancel" and the confirm label. True confirmed, false cancelled, none dismissed
    // (tapped outside, Escape, or its window went away). Callers act only on true.
    static Task<std::optional<bool>> confirm(QWidget* context, QString title, QString message, QString confirmLabel);
};
