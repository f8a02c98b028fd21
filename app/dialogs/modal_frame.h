#pragma once

// The frame every dialog of the app opens in: a dimmed barrier over the root navigator's window and,
// above it, the dialog's card, centred or as a sheet from the bottom edge. A tap on the barrier, the
// Escape key (and, for a sheet, a downward swipe) dismiss it; the card's own actions finish it with
// a value. Dialog entry functions (dConfirmation, dPicker, ...) build their card, open it here and
// wait: they need no widget of the caller, so services can open dialogs too.

#include "platform/task.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class ModalFrame : public QWidget {
    Q_OBJECT
public:
    enum class Placement { centred, bottomSheet };
    struct Options {
        int maxWidth = 400;   // the card is at most this wide (and 24 clear of each window edge)
        int maxHeight = 0;    // 0: as high as the card wants, within the window
        Placement placement = Placement::centred;
        bool barrierDismissible = true;  // false: a tap on the barrier leaves the dialog open
    };

    ModalFrame(QWidget* host, QWidget* card, Options options);

    // Ends the dialog with `value`; an invalid QVariant ends it with none. Only the first call counts.
    void finish(QVariant value);
    // Ends the dialog with none, as Escape, the barrier and a swipe do; nothing while it is held open.
    void dismiss();
    // Finishes the frame that holds `inside` (any widget of a card); nothing when none does.
    static void finishFrom(QWidget* inside, QVariant value);
    // While false, the dialog stays open against Escape, the barrier and a swipe: only the card's own
    // actions end it (a dialog whose request is on its way). The frame that holds `inside`.
    static void setDismissibleFrom(QWidget* inside, bool dismissible);
    bool isDismissible() const { return dismissible_; }

    QWidget* card() const { return card_; }

    // The window of the root navigator, or null while it shows no page (very early in start-up).
    static QWidget* rootHost();
    // Opens `card` over the root navigator's window; null (and `card` deleted) when there is none.
    static ModalFrame* openOnRoot(QWidget* card, Options options);
    // Waits for `frame` to finish: its value, or none when it was dismissed, was never opened (null)
    // or went away with its window.
    static Task<std::optional<QVariant>> result(QPointer<ModalFrame> frame);
    // openOnRoot, then result.
    static Task<std::optional<QVariant>> open(QWidget* card, Options options);
    // Dismisses the dialog or sheet on top of `host` (the last one opened that still shows), as
    // Escape does; false when none is open.
    static bool dismissTop(QWidget* host);

signals:
    void finished(QVariant value);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();

    QWidget* card_;
    Options options_;
    bool finished_ = false;
    bool dismissible_ = true;
    std::optional<int> dragStartY_;  // a sheet being swiped down
    int dragOffset_ = 0;
};
