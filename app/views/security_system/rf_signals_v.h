#pragma once

// "RF Signals": the RF codes a module has stored, the last code its receiver heard (pushed live),
// saving that code under a name, sending, renaming and deleting stored codes. The list lives on the
// module and is read again after every save. Saving a heard code, and renaming or deleting a code
// without a record id, go only over the local road: the router keeps raw codes off the cloud.

#include "models/module_vm.h"
#include "models/rf_code.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "services/communication_service.h"

#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <optional>

class AppButton;
class CScaffold;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
struct WSData;

class RFSignalsV : public QWidget {
    Q_OBJECT
public:
    explicit RFSignalsV(ModuleVM module, QWidget* parent = nullptr);
    ~RFSignalsV() override;

    struct EditValues {
        std::optional<qint64> code;
        QString name;
        QString device;
    };

    // The age line of the last code received `ageSeconds` ago (none: no receive time).
    static QString ageLabel(std::optional<qint64> ageSeconds);
    // The subtitle of a row: device and "Code <c>", joined by " - ".
    static QString _detailLine(const RFCodeM& code);

    const QList<RFCodeM>& codes() const { return codes_; }
    std::optional<qint64> lastCode() const { return lastCode_; }
    std::optional<qint64> flashingCode() const { return flashing_; }
    QString bodyText() const;
    QString _lastReceivedLabel() const;
    bool isLoading() const;
    AppButton* saveLastButton() const { return saveLast_; }
    // The row of a stored code by record id (else by code), and its buttons.
    QWidget* row(const RFCodeM& code) const;
    QAbstractButton* sendButton(const RFCodeM& code) const;
    QAbstractButton* editButton(const RFCodeM& code) const;
    QAbstractButton* deleteButton(const RFCodeM& code) const;

    Task<> _load();
    void _handleWsData(const WSData& data);
    Task<> _sendCode(RFCodeM code);
    Task<> _saveLast();
    Task<> _rename(RFCodeM code);
    Task<> _delete(RFCodeM code);

    // The edit dialog: "RF Code" with "Code", "Name" and "Device".
    static Task<std::optional<EditValues>> _showEditDialog(std::optional<qint64> code, QString name, QString device, bool allowMissingCode);

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<Json> _send(Json request, SendOptions options = {});
    Task<> _runSave(Json request);
    std::optional<RFCodeM> _savedLastCode() const;
    void rebuild();
    void retranslate();
    // What decides the rows: the same rows are updated in place.
    QString shownRows() const;
    // What decides the top card of the last code heard.
    QString lastCardKey() const;
    QWidget* buildLastCard();
    QWidget* buildRow(const RFCodeM& code);
    void setLoading(bool loading);
    void armAgeTimer();

    ModuleVM module_;
    CScaffold* scaffold_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QLabel* body_ = nullptr;
    QString drawnRows_;
    AppButton* saveLast_ = nullptr;
    QWidget* lastCard_ = nullptr;
    QString drawnLastCard_;
    QList<RFCodeM> codes_;
    std::optional<QString> error_;
    bool unsupported_ = false;
    bool loading_ = false;
    std::optional<qint64> lastCode_;
    std::optional<Instant> receivedAt_;
    std::optional<qint64> flashing_;
    std::optional<qint64> sending_;
    ClockTimer flashTimer_;
    ClockTimer ageTimer_;
    QMetaObject::Connection _wsSub;
};
