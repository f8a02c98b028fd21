/*
 * Reads and writes a module's local configuration through a RestService, and builds the page frame
 * and password-field parts its forms share. A read with a time limit moves the client into a
 * coroutine that owns it and ties one cancel token to both the client and the time-out, so running
 * out of time can abort the request. The eye button keeps no state of its own: the field's echo
 * mode says whether the password is visible, and icon and tooltip follow it.
 */
#include "views/settings/network/network_form_parts.h"

#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/with_timeout.h"
#include "services/cloud_http_client.h"
#include "services/jrpc.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_network_form_parts {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(NetworkForms)
};

// The icon shows what a press will do, not the present state. The tooltip is escaped because Qt
// may render tooltips as rich text; the accessible name stays plain.
void showEye(QToolButton* eye, bool shown) {
    eye->setIcon(AppIcons::icon(shown ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    const QString tip = shown ? Texts::tr("Hide password") : Texts::tr("Show password");
    eye->setToolTip(tip.toHtmlEscaped());
    eye->setAccessibleName(tip);
}

// The read in a frame of its own that holds the client: a time-out may end the waiter first.
Task<LConfigM> readOnce(RestService rest) { co_return co_await rest.jrpc_lconfig_get(); }

// The same, as the module gave it: the reply's "params", checked to read as a local configuration.
Task<Json> readMapOnce(RestService rest) {
    const Json reply = co_await NetworkForms::postRedacted(std::move(rest), JRPC::lconfig_get());
    // The model is built just for its check and then dropped: the caller gets the raw params, so
    // keys that LConfigM does not read are still there to be written back.
    Json params = jsonMap(jsonField(reply, "params"), "params");
    (void)LConfigM::fromMap(params);
    co_return params;
}

}  // namespace detail_network_form_parts

using namespace detail_network_form_parts;

Task<LConfigM> NetworkForms::readLconfig(RestService rest, std::optional<std::chrono::milliseconds> limit) {
    if (!limit) co_return co_await rest.jrpc_lconfig_get();
    auto abort = std::make_shared<CancelToken>();
    // The token has to be in the client before the client is moved into the read on the next line.
    rest.setAbort(abort);
    co_return co_await withTimeout(readOnce(std::move(rest)), *limit, QStringLiteral("lconfig.get"), cancelling(abort));
}

Task<Json> NetworkForms::readLconfigMap(RestService rest, std::chrono::milliseconds limit) {
    auto abort = std::make_shared<CancelToken>();
    rest.setAbort(abort);
    co_return co_await withTimeout(readMapOnce(std::move(rest)), limit, QStringLiteral("lconfig.get"), cancelling(abort));
}

Task<Json> NetworkForms::postRedacted(RestService rest, Json request) {
    const HttpResponse response = co_await rest._postRpc(std::move(request), true, true);
    // A reply that is valid JSON but not an object, such as an array, throws here, so callers can
    // look up its fields directly.
    if (!response.data.is_object()) throw FormatError("The module's reply is not a JSON object");
    co_return response.data;
}

QString NetworkForms::keysOf(const Json& request) {
    QStringList keys;
    const Json& params = jsonField(request, "params");
    // Params {"a": 1, "b": 2} give "a, b"; params that are not an object give an empty string.
    if (params.is_object())
        for (auto it = params.begin(); it != params.end(); ++it) keys.append(QString::fromStdString(it.key()));
    return keys.join(QStringLiteral(", "));
}

PageFrame::Built NetworkForms::pageFrame(QWidget* page, const QString& title, const QList<QWidget*>& actions) {
    const PageFrame::Built frame = PageFrame::build(page, title, actions, QMargins(0, 12, 0, 16), 12, std::array<double, 3>{840, 960, 1040});
    QWidget* content = frame.column->parentWidget();
    content->setObjectName(QStringLiteral("networkFormContent"));
    // Network values (names, addresses, passwords, numbers) read left to right in every language.
    content->setLayoutDirection(Qt::LeftToRight);
    return frame;
}

QToolButton* NetworkForms::eyeButton(QLineEdit* field, const QString& objectName) {
    // A bullet the app's font has: the style's default circle would send the font lookup elsewhere.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    auto* eye = new QToolButton;
    eye->setObjectName(objectName);
    eye->setAutoRaise(true);
    eye->setCursor(Qt::PointingHandCursor);
    eye->setFocusPolicy(Qt::StrongFocus);
    eye->setIconSize(QSize(20, 20));
    eye->setFixedSize(36, 36);
    showEye(eye, false);
    // The eye is the connection's context, so the handler goes with it. The field is held as a raw
    // pointer and must live as long as the eye can be clicked.
    QObject::connect(eye, &QToolButton::clicked, eye, [field, eye] {
        // This is the state after the press: a masked field yields true, becomes Normal and gets
        // the "Hide password" eye.
        const bool shown = field->echoMode() == QLineEdit::Password;
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        showEye(eye, shown);
    });
    return eye;
}

void NetworkForms::maskAgain(QLineEdit* field, QToolButton* eye) {
    field->setEchoMode(QLineEdit::Password);
    showEye(eye, false);
}
