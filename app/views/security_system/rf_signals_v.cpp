/*
 * Lists the RF codes stored on a module, shows the last code heard and lets the user save, rename,
 * send and delete codes. _load fetches the list through _send, which turns a failed request into
 * an exception; _runSave loads the list again after a save or rename, while _delete takes the row
 * out locally. Codes pushed by the module arrive in _handleWsData, and timers end the flash and
 * renew the age. These paths meet in rebuild, which compares shownRows with what it drew last and
 * either updates the widgets in place or draws the column anew.
 */
#include "views/security_system/rf_signals_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "platform/registry.h"
#include "services/code_list_reply.h"
#include "services/config_edit.h"
#include "services/jrpc.h"
#include "services/rpc_reply.h"
#include "services/ws/ws_data.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/security_system/security_entries.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/vertical_scroll.h"
#include "wids/text_bounds.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_rf_signals_v {

constexpr std::chrono::milliseconds kFlashFor{900};
// How often the age line is refreshed. Below a minute the label counts seconds but moves in steps:
// with no other redraw, a code shows 30s at the first tick and 1m at the second.
constexpr std::chrono::milliseconds kAgeTick{30000};

// No reply at all from the router: it has told the user already.
class RFConnectionError : public std::runtime_error {
public:
    // The text reaches only the log; cleanError knows this error by its type and shows its own
    // wording.
    RFConnectionError() : std::runtime_error("no reply") {}
};

QString cleanError(const std::exception& e) {
    if (dynamic_cast<const RFConnectionError*>(&e)) return RFSignalsV::tr("Connection error");
    return CodeListReply::cleanError(QString::fromUtf8(e.what()));
}

// The key is the card's object name, by which row, rebuild and retranslate find it. The two
// prefixes keep numbers apart: rid 5 gives rf-row-rid-5, while code 5 without a rid gives
// rf-row-c-5.
QString rowKey(const RFCodeM& code) {
    if (code.rid) return QStringLiteral("rf-row-rid-") + QString::number(*code.rid);
    return QStringLiteral("rf-row-c-") + (code.c ? QString::number(*code.c) : QStringLiteral("none"));
}

QToolButton* iconButton(const QString& icon, const QString& tip, const QString& name, const QColor& colour) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(icon, colour, 22));
    button->setIconSize({22, 22});
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// The edit dialog's card.
class EditCard : public DialogCard {
public:
    // Closes with a list of code, name and device, or with an invalid QVariant on Cancel.
    // allowMissingCode is set when the stored code has a rid, by which it can be renamed without
    // its code.
    EditCard(std::optional<qint64> code, const QString& name, const QString& device, bool allowMissingCode) : DialogCard(20) {
        setObjectName(QStringLiteral("EditCard"));  // its name among the app's dialogs
        allowMissing_ = allowMissingCode;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 16);
        column->setSpacing(8);
        column->addWidget(plainLabel(RFSignalsV::tr("RF Code"), TextStyles::titleLarge, QFont::Bold));
        const auto field = [this, column](const QString& label, const QString& text, const QString& objectName) {
            column->addWidget(plainLabel(label, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
            auto* edit = new QLineEdit(text);
            boundTextField(edit, TextBounds::shortText);
            edit->setObjectName(objectName);
            edit->setMinimumHeight(40);
            // Enter in any field saves, as in every form.
            QObject::connect(edit, &QLineEdit::returnPressed, this, [this] { submit(); });
            column->addWidget(edit);
            return edit;
        };
        // A known code is shown but cannot be changed. An unknown one that is needed gets an empty
        // field to type in. An unknown one that may be missing gets no field, and code_ stays
        // null.
        if (code || !allowMissingCode) {
            code_ = field(RFSignalsV::tr("Code"), code ? QString::number(*code) : QString(), QStringLiteral("rfCodeField"));
            code_->setLayoutDirection(Qt::LeftToRight);
            // A hint to on-screen keyboards, which does not stop other characters; submit checks
            // the text itself.
            code_->setInputMethodHints(Qt::ImhDigitsOnly);
            code_->setReadOnly(code.has_value());
        }
        name_ = field(RFSignalsV::tr("Name"), name, QStringLiteral("rfNameField"));
        device_ = field(RFSignalsV::tr("Device"), device, QStringLiteral("rfDeviceField"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = new AppButton(RFSignalsV::tr("Cancel"), [this] { ModalFrame::finishFrom(this, QVariant()); }, AppButtonVariant::text);
        cancel->setObjectName(QStringLiteral("rfCancel"));
        auto* save = new AppButton(RFSignalsV::tr("Save"), [this] { submit(); }, AppButtonVariant::primary);
        save->setObjectName(QStringLiteral("rfSave"));
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        column->addLayout(buttons);
    }

    // Text that is not a whole decimal number counts as no code. When a code is needed, an empty
    // field, abc, 0 or -5 brings the error, and the dialog stays open with its fields as typed.
    void submit() {
        std::optional<qint64> code;
        if (code_) {
            bool ok = false;
            const qint64 value = code_->text().trimmed().toLongLong(&ok, 10);
            if (ok) code = value;
        }
        if (!allowMissing_ && !(code && *code > 0)) {
            Snackbars::error(RFSignalsV::tr("RF code is required"));
            return;
        }
        // _showEditDialog reads these by position, so a missing code holds its place as an invalid
        // QVariant.
        QVariantList values{code ? QVariant(*code) : QVariant(), name_->text().trimmed(), device_->text().trimmed()};
        ModalFrame::finishFrom(this, values);
    }

private:
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* device_ = nullptr;
    bool allowMissing_ = false;
};

}  // namespace detail_rf_signals_v

using namespace detail_rf_signals_v;

// The first rebuild draws the page without codes while the load is still to come. The stream is
// connected before that, so a code heard during the load is shown too.
RFSignalsV::RFSignalsV(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)) {
    scaffold_ = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    scaffold_->appBar()->setTitle(tr("RF Signals"));
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(10);
    scaffold_->setBody(verticalScroll(content));
    if (WsHub* hub = Registry::tryFind<WsHub>())
        _wsSub = connect(hub->wsStream(), &WsDataStream::received, this, [this](const WSData& data) { _handleWsData(data); });
    rebuild();
    detach(_load(), "RFSignalsV::load");
}

// The connection and both timers call back into this page, so they end here, before the members
// they use are destroyed.
RFSignalsV::~RFSignalsV() {
    disconnect(_wsSub);
    flashTimer_.cancel();
    ageTimer_.cancel();
}

bool RFSignalsV::isLoading() const { return loading_; }

void RFSignalsV::setLoading(bool loading) {
    loading_ = loading;
    scaffold_->setLoading(loading);
}

// Each division drops the remainder, so ages are rounded down: 119 seconds read as 1m, and 90000
// seconds as 1d (1500 minutes, 25 hours). An unknown age and one under 10 seconds read as just
// now.
QString RFSignalsV::ageLabel(std::optional<qint64> s) {
    if (!s || *s < 10) return tr("Received just now");
    if (*s < 60) return tr("Received %1s ago").arg(localNumber(*s));
    const qint64 m = *s / 60;
    if (m < 60) return tr("Received %1m ago").arg(localNumber(m));
    const qint64 h = m / 60;
    if (h < 24) return tr("Received %1h ago").arg(localNumber(h));
    return tr("Received %1d ago").arg(localNumber(h / 24));
}

QString RFSignalsV::_lastReceivedLabel() const {
    if (!lastCode_) return tr("No RF code received yet");
    if (!receivedAt_) return ageLabel(std::nullopt);
    // The division takes the clock's count as microseconds and gives whole seconds, as ageLabel
    // expects: 12500000 becomes 12.
    return ageLabel((Clock::I().now() - *receivedAt_).count() / 1000000);
}

// Either part may be missing. Device Garage with code 1234 gives "Garage - Code 1234"; a blank
// device leaves "Code 1234"; with neither the line is empty and buildRow leaves it out.
QString RFSignalsV::_detailLine(const RFCodeM& code) {
    QStringList parts;
    const QString device = code.dev.value_or(QString()).trimmed();
    if (!device.isEmpty()) parts.append(device);
    if (code.c) parts.append(tr("Code %1").arg(*code.c));
    return parts.join(QStringLiteral(" - "));
}

std::optional<RFCodeM> RFSignalsV::_savedLastCode() const {
    // Without this test an empty lastCode_ would equal the empty c of a stored entry that has no
    // code, and that entry would pass for the last one heard.
    if (!lastCode_) return std::nullopt;
    for (const RFCodeM& code : codes_)
        if (code.c == lastCode_) return code;
    return std::nullopt;
}

QString RFSignalsV::bodyText() const { return body_ ? body_->text() : QString(); }

// Gives back the params of the module's reply. No reply throws RFConnectionError and a reported
// failure throws with its text, so callers handle both in one catch. Without params the result is
// a null Json, which _load reads as an empty list.
Task<Json> RFSignalsV::_send(Json request, SendOptions options) {
    const PageGuard self(this);
    options.mid = module_.mid;
    const std::optional<Json> reply = co_await CommunicationService::send_v2(std::move(request), self->module_.localStatus == WSReconnectStatus::connected,
                                                                            true, self->module_.localIp.value_or(QString()), std::move(options));
    if (!reply) throw RFConnectionError();
    if (std::optional<QString> failure = CodeListReply::failure(*reply)) {
        // A local request the module never answered reads as the router's time-out text.
        if (*failure == QLatin1String("timeout")) failure = CommunicationService::rpcFailureMessage(reply);
        throw std::runtime_error(failure->toStdString());
    }
    co_return reply->value("params", Json());
}

Task<> RFSignalsV::_load() {
    const PageGuard self(this);
    if (!module_.hasRfCodeLibraryCapability()) {
        unsupported_ = true;
        rebuild();
        co_return;
    }
    setLoading(true);
    error_.reset();
    unsupported_ = false;
    try {
        const Json params = co_await self->_send(JRPC::rf_codes_get_all());
        QList<RFCodeM> codes;
        if (params.is_array())
            for (const Json& item : params)
                if (item.is_object()) {
                    RFCodeM code = RFCodeM::fromMap(item);
                    if (!code.rh) codes.append(code);
                }
        // The list is replaced in one step, after a good reply. A failure leaves codes_ as it was,
        // though rebuild then shows the error text alone.
        if (self) self->codes_ = codes;
    } catch (const std::exception& e) {
        if (self) self->error_ = cleanError(e);
    }
    if (!self) co_return;
    self->setLoading(false);
    self->rebuild();
}

void RFSignalsV::_handleWsData(const WSData& data) {
    if (data.method != QStringLiteral("NotifyRFCode")) return;
    if (!SecurityEntries::isFromModule(data, module_)) return;
    const std::optional<qint64> code = SecurityEntries::pushedCode(data);
    if (!code) return;
    lastCode_ = code;
    receivedAt_ = Clock::I().now();
    flashing_ = code;
    // The earlier timer has to go, or it would end the new flash too soon: with codes at 0 and 500
    // ms the highlight lasts until 1400 ms, not 900.
    flashTimer_.cancel();
    flashTimer_ = Clock::I().after(kFlashFor, this, [this] {
        flashing_.reset();
        rebuild();
    });
    if (!ageTimer_.isActive()) armAgeTimer();
    rebuild();
}

void RFSignalsV::armAgeTimer() {
    // Keeps the age line current while a code is shown.
    ageTimer_ = Clock::I().after(kAgeTick, this, [this] {
        rebuild();
        // The timer fires once, so its own callback arms it again. This goes on until the page is
        // destroyed.
        armAgeTimer();
    });
}

Task<> RFSignalsV::_sendCode(RFCodeM code) {
    // A send names its code by rid, so one without a rid, or with 0, cannot be sent. sending_
    // allows one send at a time for the whole page, and the rebuild below disables the send
    // buttons meanwhile.
    if (!code.rid || *code.rid == 0 || sending_) co_return;
    const PageGuard self(this);
    sending_ = code.rid;
    rebuild();
    auto kept = std::make_shared<std::optional<Json>>();
    SendOptions options;
    options.mid = module_.mid;
    options.prompt_device_errors = false;
    options.on_device_error = [kept](const Json& error) { *kept = error; };
    std::optional<Json> reply;
    try {
        reply = co_await CommunicationService::send_v2(JRPC::rf_code_send(*code.rid), self->module_.localStatus == WSReconnectStatus::connected, true,
                                                       self->module_.localIp.value_or(QString()), options);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("RF code send failed: ") + QString::fromUtf8(e.what()));
        AppNotice::error(CodeListReply::cleanError(QString::fromUtf8(e.what())));
    }
    if (!self) co_return;
    if (CommunicationService::rpcResultOk(reply)) {
        Snackbars::info(tr("RF code sent"));
    } else {
        // The error kept by the callback comes first, then an error object in the reply itself. A
        // busy transmitter has its own message; otherwise a reply is worded by rpcFailureMessage,
        // and an error without a reply by its own message or a general text.
        std::optional<DeviceErrorReply> error = *kept ? DeviceErrorReply::read(**kept) : std::nullopt;
        if (!error && reply && reply->is_object() && reply->value("error", Json()).is_object()) error = DeviceErrorReply::of(*reply);
        if (error && error->busy()) {
            Snackbars::error(tr("RF transmitter busy, try again"));
        } else if (reply) {
            if (const std::optional<QString> text = CommunicationService::rpcFailureMessage(reply)) Snackbars::error(*text);
        } else if (error) {
            Snackbars::error(error->message.value_or(tr("Error sending data")));
        }
    }
    self->sending_.reset();
    self->rebuild();
}

// Both checks repeat what the button shows, because the page may have changed since it was drawn.
// The dialog gets a copy of lastCode_, so a code heard while it is open does not replace the one
// being saved.
Task<> RFSignalsV::_saveLast() {
    if (!lastCode_) {
        Snackbars::info(tr("No RF code received yet"));
        co_return;
    }
    if (const std::optional<RFCodeM> saved = _savedLastCode()) {
        Snackbars::info(tr("RF code already saved as %1").arg(saved->displayName()));
        co_return;
    }
    const PageGuard self(this);
    const std::optional<EditValues> values = co_await self->_showEditDialog(self->lastCode_, QString(), QString(), false);
    if (!self || !values || !values->code) co_return;
    co_await self->_runSave(JRPC::rf_code_upsert(*values->code, values->name, values->device));
}

Task<> RFSignalsV::_rename(RFCodeM code) {
    const PageGuard self(this);
    const std::optional<EditValues> values =
        co_await self->_showEditDialog(code.c, code.n.value_or(QString()), code.dev.value_or(QString()), code.rid.has_value());
    if (!self || !values) co_return;
    // One key goes out: the rid, or the code when there is no rid.
    co_await self->_runSave(JRPC::rf_code_rename(code.rid, code.rid ? std::nullopt : code.c, heldLabel(values->name, code.n).value_or(QString()),
                                                 heldLabel(values->device, code.dev).value_or(QString())));
}

// Used for a new code and for a rename; the reload makes the rows show what the module now holds.
// _load catches its own failures, so one there appears on the page and does not count as a failed
// save.
Task<> RFSignalsV::_runSave(Json request) {
    const PageGuard self(this);
    setLoading(true);
    try {
        (void)co_await self->_send(std::move(request));
        if (self) co_await self->_load();
        Snackbars::info(tr("RF code saved"));
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("RF code not saved: ") + QString::fromUtf8(e.what()));
        Snackbars::error(cleanError(e));
    }
    if (self) self->setLoading(false);
}

Task<> RFSignalsV::_delete(RFCodeM code) {
    const PageGuard self(this);
    ConfirmationOptions options;
    options.destructive = true;
    const std::optional<bool> yes = co_await dConfirmation(tr("Delete %1?").arg(code.displayName()), options);
    if (!self || yes != true) co_return;
    self->setLoading(true);
    try {
        (void)co_await self->_send(JRPC::rf_code_delete(code.rid, code.rid ? std::nullopt : code.c));
        if (self) {
            // The row is taken out by the same key that was sent, without a reload. After a failed
            // request this is not reached, and the rows stay.
            self->codes_.removeIf([&code](const RFCodeM& item) { return code.rid ? item.rid == code.rid : item.c == code.c; });
            Snackbars::info(tr("RF code deleted"));
        }
    } catch (const std::exception& e) {
        Snackbars::error(cleanError(e));
    }
    if (!self) co_return;
    self->setLoading(false);
    self->rebuild();
}

// Gives nullopt both when the dialog closed without a value and when Cancel passed an invalid one.
// A missing code leaves result.code empty, where converting the invalid value would give 0.
Task<std::optional<RFSignalsV::EditValues>> RFSignalsV::_showEditDialog(std::optional<qint64> code, QString name, QString device,
                                                                         bool allowMissingCode) {
    const std::optional<QVariant> value = co_await ModalFrame::open(new EditCard(code, name, device, allowMissingCode), ModalFrame::Options{});
    if (!value || !value->isValid()) co_return std::nullopt;
    const QVariantList values = value->toList();
    EditValues result;
    if (values.value(0).isValid()) result.code = values.value(0).toLongLong();
    result.name = values.value(1).toString();
    result.device = values.value(2).toString();
    co_return result;
}

QWidget* RFSignalsV::row(const RFCodeM& code) const { return findChild<QWidget*>(rowKey(code)); }

QAbstractButton* RFSignalsV::sendButton(const RFCodeM& code) const {
    QWidget* found = row(code);
    return found ? found->findChild<QAbstractButton*>(QStringLiteral("rfSend")) : nullptr;
}

QAbstractButton* RFSignalsV::editButton(const RFCodeM& code) const {
    QWidget* found = row(code);
    return found ? found->findChild<QAbstractButton*>(QStringLiteral("rfEdit")) : nullptr;
}

QAbstractButton* RFSignalsV::deleteButton(const RFCodeM& code) const {
    QWidget* found = row(code);
    return found ? found->findChild<QAbstractButton*>(QStringLiteral("rfDelete")) : nullptr;
}

// A text that stands for how the rows look. A row gives its key, name, detail and two digits:
// whether this row is sending, and whether a send is under way at all. While rid 7 is sending, its
// row ends in 11 and another row with a rid ends in 01.
QString RFSignalsV::shownRows() const {
    QStringList rows;
    if (unsupported_) rows << QStringLiteral("unsupported");
    if (error_) rows << QStringLiteral("error:") + *error_;
    for (const RFCodeM& code : codes_)
        rows << rowKey(code) + QLatin1Char(':') + code.displayName() + QLatin1Char(':') + _detailLine(code) + QLatin1Char(':') +
                    QString::number(sending_ == code.rid) + QString::number(sending_.has_value());
    return rows.join(QLatin1Char('|'));
}

// Stands for what the top card cannot update in place: 0:- with no code, 1:- with an unsaved one,
// 1:Gate with one saved as Gate. The number itself is left out, since rebuild sets that label
// directly.
QString RFSignalsV::lastCardKey() const {
    const std::optional<RFCodeM> saved = _savedLastCode();
    return QStringLiteral("%1:%2").arg(lastCode_.has_value()).arg(saved ? saved->displayName() : QStringLiteral("-"));
}

void RFSignalsV::rebuild() {
    // A pushed code and the age tick change what the rows say, not which rows there are: those are
    // updated where they stand, so a focused or pressed button survives them.
    const QString rows = shownRows();
    // The count test serves the first call: without codes shownRows is empty and so is drawnRows_,
    // yet nothing has been drawn.
    if (rows == drawnRows_ && column_->count() > 0) {
        // Whether the last code is stored decides the top card's lines and button: that card alone
        // is drawn again.
        if (lastCard_ && lastCardKey() != drawnLastCard_) {
            QWidget* fresh = buildLastCard();
            delete column_->replaceWidget(lastCard_, fresh);
            lastCard_->hide();
            // The old card leaves the tree at once, or the findChild calls below could find its
            // labels instead of the new ones. The delete waits for the event loop, as a click on
            // the card may still be running.
            lastCard_->setParent(nullptr);
            lastCard_->deleteLater();
            lastCard_ = fresh;
        }
        if (auto* value = findChild<QLabel*>(QStringLiteral("rfLastCode")))
            value->setText(lastCode_ ? QString::number(*lastCode_) : tr("No capture"));
        if (auto* age = findChild<QLabel*>(QStringLiteral("rfAge"))) age->setText(_lastReceivedLabel());
        const ColorScheme& scheme = AppTheme::current();
        for (const RFCodeM& code : codes_) {
            auto* card = findChild<AppCard*>(rowKey(code));
            if (!card) continue;
            // flashing_ must hold a value first: an empty one would equal the empty c of a row
            // without a code and highlight it.
            const bool flash = flashing_ && code.c == flashing_;
            if (card->property("flashing").toBool() == flash) continue;
            card->setProperty("flashing", flash);
            card->setFillColor(flash ? std::optional<QColor>(scheme[ColorRole::primaryContainer]) : std::nullopt);
        }
        return;
    }
    drawnRows_ = rows;
    clearLayout(column_);
    // clearLayout discards the widgets behind these pointers, and the error page below sets only
    // body_ again. bodyText and retranslate take null as not drawn.
    body_ = nullptr;
    saveLast_ = nullptr;
    lastCard_ = nullptr;
    if (unsupported_ || error_) {
        body_ = plainLabel(unsupported_ ? tr("RF receiver is not configured") : *error_, TextStyles::bodyMedium, QFont::Normal,
                           ColorRole::onSurfaceVariant);
        body_->setObjectName(QStringLiteral("rfBody"));
        body_->setAlignment(Qt::AlignCenter);
        column_->addStretch(1);
        column_->addWidget(body_);
        column_->addStretch(1);
        return;
    }
    lastCard_ = buildLastCard();
    column_->addWidget(lastCard_);

    if (codes_.isEmpty()) {
        body_ = plainLabel(tr("No RF codes saved. Receive a code and save it."), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        body_->setObjectName(QStringLiteral("rfBody"));
        body_->setAlignment(Qt::AlignCenter);
        column_->addWidget(body_);
    }
    for (const RFCodeM& code : codes_) column_->addWidget(buildRow(code));
    column_->addStretch(1);
}

// The last code heard, with the button that stores it.
QWidget* RFSignalsV::buildLastCard() {
    auto* last = new QWidget;
    auto* lastRow = new QHBoxLayout(last);
    lastRow->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* heading = plainLabel(tr("Last RF"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    heading->setObjectName(QStringLiteral("rfLastHeading"));
    texts->addWidget(heading);
    auto* value = plainLabel(lastCode_ ? QString::number(*lastCode_) : tr("No capture"), TextStyles::titleLarge, QFont::Bold, std::nullopt, false);
    value->setObjectName(QStringLiteral("rfLastCode"));
    value->setLayoutDirection(Qt::LeftToRight);
    texts->addWidget(value);
    auto* age = plainLabel(_lastReceivedLabel(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    age->setObjectName(QStringLiteral("rfAge"));
    texts->addWidget(age);
    const std::optional<RFCodeM> saved = _savedLastCode();
    if (saved) {
        QLabel* savedAs = plainLabel(tr("Saved as %1").arg(saved->displayName()), TextStyles::bodySmall, QFont::Bold, ColorRole::primary);
        savedAs->setObjectName(QStringLiteral("rfSavedAs"));
        texts->addWidget(savedAs);
    }
    lastRow->addLayout(texts, 1);
    // With no code heard the button reads Save last and has no action, an unsaved code gives it
    // the action, and a saved code turns it into Saved with a check mark and no action.
    const bool canSave = lastCode_ && !saved;
    saveLast_ = new AppButton(canSave || !lastCode_ ? tr("Save last") : tr("Saved"),
                              canSave ? std::function<void()>([this] { detach(_saveLast(), "RFSignalsV::saveLast"); }) : std::function<void()>(),
                              AppButtonVariant::primary, canSave || !lastCode_ ? QStringLiteral("save") : QStringLiteral("check"));
    saveLast_->setObjectName(QStringLiteral("rfSaveLast"));
    lastRow->addWidget(saveLast_, 0, Qt::AlignVCenter);
    // Recorded here so that it holds for the full draw and for the swap of this card alone.
    drawnLastCard_ = lastCardKey();
    return new AppCard(last);
}

QWidget* RFSignalsV::buildRow(const RFCodeM& code) {
    const ColorScheme& scheme = AppTheme::current();
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::icon(QStringLiteral("settings_remote"), scheme[ColorRole::primary], 24).pixmap(24, 24));
    line->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new ElidedLabel(code.displayName(), TextStyles::titleMedium, QFont::Bold);
    title->setObjectName(QStringLiteral("rfTitle"));
    texts->addWidget(title);
    const QString detail = _detailLine(code);
    if (!detail.isEmpty()) {
        auto* detailLine = new ElidedLabel(detail, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        detailLine->setObjectName(QStringLiteral("rfDetail"));
        texts->addWidget(detailLine);
    }
    line->addLayout(texts, 1);
    // The rid is tested as at the top of _sendCode, so a row whose code could not be sent has no
    // button for it.
    if (module_.supportsRfCodeSend() && code.rid && *code.rid != 0) {
        auto* send = iconButton(QStringLiteral("send"), tr("Send RF code"), QStringLiteral("rfSend"), scheme[ColorRole::primary]);
        send->setEnabled(!sending_);
        if (sending_ == code.rid) send->setText(QStringLiteral("…"));
        connect(send, &QToolButton::clicked, this, [this, code] { detach(_sendCode(code), "RFSignalsV::send"); });
        line->addWidget(send);
    }
    auto* edit = iconButton(QStringLiteral("edit"), tr("Edit"), QStringLiteral("rfEdit"), scheme[ColorRole::onSurfaceVariant]);
    connect(edit, &QToolButton::clicked, this, [this, code] { detach(_rename(code), "RFSignalsV::rename"); });
    line->addWidget(edit);
    auto* remove = iconButton(QStringLiteral("delete"), tr("Delete"), QStringLiteral("rfDelete"), scheme[ColorRole::error]);
    connect(remove, &QToolButton::clicked, this, [this, code] { detach(_delete(code), "RFSignalsV::delete"); });
    line->addWidget(remove);
    auto* card = new AppCard(inner, {}, {12, 10, 8, 10});
    card->setObjectName(rowKey(code));
    // A full draw can fall inside a flash, so the highlight is set here as well; the property
    // tells rebuild what the card shows at present.
    const bool flash = flashing_ && code.c == flashing_;
    card->setProperty("flashing", flash);
    if (flash) card->setFillColor(scheme[ColorRole::primaryContainer]);
    return card;
}

void RFSignalsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// A new language: the texts of the rows there are set where they stand, so a focused or pressed
// button keeps its focus and press.
void RFSignalsV::retranslate() {
    scaffold_->appBar()->setTitle(tr("RF Signals"));
    // The text in error_ was worded when the load failed and cannot be put into another language
    // here, so it stays.
    if (body_ && !error_) body_->setText(unsupported_ ? tr("RF receiver is not configured") : tr("No RF codes saved. Receive a code and save it."));
    if (lastCard_) {
        if (auto* heading = lastCard_->findChild<QLabel*>(QStringLiteral("rfLastHeading"))) heading->setText(tr("Last RF"));
        if (auto* value = lastCard_->findChild<QLabel*>(QStringLiteral("rfLastCode")))
            value->setText(lastCode_ ? QString::number(*lastCode_) : tr("No capture"));
        if (auto* age = lastCard_->findChild<QLabel*>(QStringLiteral("rfAge"))) age->setText(_lastReceivedLabel());
        const std::optional<RFCodeM> saved = _savedLastCode();
        if (auto* savedAs = lastCard_->findChild<QLabel*>(QStringLiteral("rfSavedAs")); savedAs && saved)
            savedAs->setText(tr("Saved as %1").arg(saved->displayName()));
        if (saveLast_) saveLast_->setText(lastCode_ && saved ? tr("Saved") : tr("Save last"));
    }
    // A row may have no send button, so null is passed over.
    const auto retip = [](QWidget* button, const QString& tip) {
        if (!button) return;
        button->setToolTip(tip.toHtmlEscaped());
        button->setAccessibleName(tip);
    };
    for (const RFCodeM& code : codes_) {
        auto* card = findChild<AppCard*>(rowKey(code));
        if (!card) continue;
        if (auto* detail = card->findChild<ElidedLabel*>(QStringLiteral("rfDetail"))) detail->setText(_detailLine(code));
        retip(card->findChild<QToolButton*>(QStringLiteral("rfSend")), tr("Send RF code"));
        retip(card->findChild<QToolButton*>(QStringLiteral("rfEdit")), tr("Edit"));
        retip(card->findChild<QToolButton*>(QStringLiteral("rfDelete")), tr("Delete"));
    }
}
