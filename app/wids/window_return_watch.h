#pragma once

// On the desktop a screen's "return to the foreground" is its window coming back from minimised or
// hidden (a mere change of focus is not). This watches the window that shows `page`, following the
// page into whichever window shows it, and calls `onReturn` at each return (and `onLeave`, when
// given, each time the window is minimised or hidden). Owned by `page`.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class WindowReturnWatch : public QObject {
public:
    WindowReturnWatch(QWidget* page, std::function<void()> onReturn, std::function<void()> onLeave = {});
    ~WindowReturnWatch() override;
    // Whether the window is minimised or hidden now, as last heard.
    bool away() const { return away_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* page_;
    std::function<void()> onReturn_;
    std::function<void()> onLeave_;
    QPointer<QWidget> window_;
    bool away_ = false;
};
