#pragma once

#include <QWidget>

class VeilOverlay;

// The veil over a control whose state is unknown (the module cannot be reached): the child at half
// opacity with the hint "Not reachable: state unknown"; unchanged when the state is known.
class IoStateUnknown : public QWidget {
    Q_OBJECT
public:
    IoStateUnknown(bool unknown, QWidget* child, QWidget* parent = nullptr);
    void setUnknown(bool unknown);
    bool isUnknown() const { return unknown_; }
    QWidget* child() const { return child_; }
    // The veil over the child: shown while the state is unknown.
    VeilOverlay* veil() const { return veil_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();
    bool unknown_;
    QWidget* child_;
    VeilOverlay* veil_ = nullptr;
};
