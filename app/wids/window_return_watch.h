#pragma once

// On the desktop a screen's "return to the foreground" is its window coming back from minimised or
// hidden (a mere change of focus is not). This watches the window that shows `page`, following the
// page into whichever window shows it, and calls `onReturn` at each return. Owned by `page`.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class WindowReturnWatch : public QObject {
public:
    WindowReturnWatch(QWidget* page, std::function<void()> onReturn);
    ~WindowReturnWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* page_;
    std::function<void()> onReturn_;
    QPointer<QWidget> window_;
    bool away_ = false;
};
