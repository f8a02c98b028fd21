#pragma once

// The sheet that explains how the app reaches one module: the reach in one headline, the module's
// own connections, the two legs of the path (this phone to the device, the device to the internet),
// the cellular chain step by step and, when the module cannot be reached, what was last known and
// four things to check. It only reads: the module's data as it was when the sheet opened, the hub's
// link state live.

#include "models/module_vm.h"
#include "platform/task.h"
#include "views/home/components/device_link_status.h"
#include "views/home/components/link_inputs.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AppButton;
class QLabel;
class QVBoxLayout;

enum class _Reach { cloud, local, localOnly, unreachable };
enum class _StepState { ok, fail, unknown };

struct _ChainStep {
    QString label;
    QString value;
    _StepState state = _StepState::unknown;
    bool operator==(const _ChainStep&) const = default;
};

struct _TransportRow {
    GlyphSlot glyph;
    QString title;
    QString subtitle;
    bool warningTone = false;
    bool operator==(const _TransportRow&) const = default;
};

enum class _ReachTone { working, neutral, warning };

struct _ReachRow {
    QString icon;
    QString title;
    QString status;
    _ReachTone tone = _ReachTone::neutral;
};

class _ConnectivitySheet : public QWidget {
    Q_OBJECT
public:
    explicit _ConnectivitySheet(const ModuleVM& module, QWidget* parent = nullptr);

    static _Reach _reachFor(const ModuleVM& module, const LinkInputs& link);
    static std::optional<QString> _lastReportedReason(const ModuleVM& module);
    static bool _hasSim(const ModuleVM& module);
    static QString headline(_Reach reach);
    static QString explanation(_Reach reach, const ModuleVM& module);
    static QList<_TransportRow> _transportRows(const ModuleVM& module, bool direct);
    static _TransportRow _cellularRows(const ModuleVM& module);
    static QString _cellularSummary(const ModuleVM& module);
    static QList<_ReachRow> _reachRows(const ModuleVM& module, const LinkInputs& link);
    // Empty without a SIM status word.
    static QList<_ChainStep> _cellularChain(const ModuleVM& module);

    _Reach reach() const { return reach_; }
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void refreshLastReported();
    QWidget* section(const QString& label);
    QWidget* _glyphRow(const _TransportRow& row);
    QWidget* _reachRow(const _ReachRow& row);
    QWidget* _chainRow(const _ChainStep& step);
    static QWidget* _lastKnown(QWidget* part, bool lastKnown);

    ModuleVM module_;
    _Reach reach_ = _Reach::unreachable;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QLabel* lastReported_ = nullptr;
    // Kept across drawings: a live change keeps the focus and a press on it.
    AppButton* confirm_ = nullptr;
};

// Opens the sheet for `module` from the bottom edge; completes when it closes.
Task<> showDeviceConnectivitySheet(ModuleVM module);
