#pragma once

// The parts of the classic home's app bar: the title with the scope below it, the inbox bell with its
// unread badge, and the cloud-connection indicator that the workspace and the module pages also place.

#include "models/ws_reconnect_status.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;
class ElidedLabel;

// The product name, and under it the scope label when there is one; each on one line, elided.
class HomeAppBarTitle : public QWidget {
    Q_OBJECT
public:
    explicit HomeAppBarTitle(QWidget* parent = nullptr);
    void setSubtitle(const QString& subtitle);
    QString subtitle() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    ElidedLabel* title_;
    ElidedLabel* subtitle_;
};

// The bell that opens the inbox, with the unread count of the inbox service as its badge; follows
// the count by itself.
class InboxButton : public QWidget {
    Q_OBJECT
public:
    explicit InboxButton(QWidget* parent = nullptr);
    QString badgeText() const;
    bool badgeShown() const;
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setUnread(qint64 unread);
    void restyle();
    QToolButton* button_;
    QLabel* badge_;
    qint64 unread_ = 0;
};

// What the cloud indicator shows: a mode badge, or the live state of the cloud socket.
enum class CloudIndicatorState { demo, offline, connected, connecting, disconnected };

// The cloud-connection indicator: "DEMO" or "OFFLINE" badges in the special modes, else the cloud
// socket's status as a cloud, a turning ring of dots or a crossed-out cloud. A tap explains it.
class BackendConnectionIcon : public QWidget {
    Q_OBJECT
public:
    explicit BackendConnectionIcon(QWidget* parent = nullptr);
    CloudIndicatorState state() const { return state_; }
    QSize sizeHint() const override;
    // What a click, Space or Enter does: explains the mode or the cloud's state.
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    CloudIndicatorState state_ = CloudIndicatorState::disconnected;
    QTimer* spin_;
    int phase_ = 0;  // the spinner's step, 12 a turn
};
