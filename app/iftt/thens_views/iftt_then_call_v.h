#pragma once

// "Make a call": the number the module calls through its SIM and how the call behaves: kept
// connected until the called person hangs up, or a missed-call alert that rings 1 to 3600 seconds.
// "Save" checks the number, then the ring time, and hands back the action filled in.

#include "models/then_actions.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;

class IFTT_thenCallV : public QWidget {
    Q_OBJECT
public:
    enum class CallMode { keepConnected, missedCall };

    IFTT_thenCallV(ThenCall action, QString linkKey, QWidget* parent = nullptr);

    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* ringField() const { return ring_; }
    CallMode mode() const { return mode_; }
    void setMode(CallMode mode);
    QAbstractButton* modeOption(CallMode mode) const;
    bool ringShown() const;
    QString phoneError() const;
    QString ringError() const;
    QString previewNumber() const;
    QString previewMode() const;

    bool _onSave();

private:
    void updatePreview();

    ThenCall action_;
    QString linkKey_;
    CallMode mode_ = CallMode::keepConnected;
    QLineEdit* phone_ = nullptr;
    QLineEdit* ring_ = nullptr;
    QWidget* ringBox_ = nullptr;
    QLabel* phoneError_ = nullptr;
    QLabel* ringError_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* modeLine_ = nullptr;
};
