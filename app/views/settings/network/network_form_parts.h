#pragma once

// What the network and local-configuration screens share: the reads and writes of a module's local
// configuration over its verified route (bodies never logged), the page frame, the eye button of a
// password field, and the form look that stays left to right in every language.

#include "models/lconfig.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/local_rpc_client.h"
#include "wids/page_frame.h"

#include <QString>

#include <chrono>

class CScaffold;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace NetworkForms {

// "lconfig.get" through `rest`, given up after `limit` when one is given. The client is held by the
// read itself, so a page that goes away meanwhile leaves nothing behind.
Task<LConfigM> readLconfig(RestService rest, std::optional<std::chrono::milliseconds> limit = std::nullopt);
// The same read as the module gave it ("params" of the reply, which reads as LConfigM), given up
// after `limit`: for a page that writes back what it holds.
Task<Json> readLconfigMap(RestService rest, std::chrono::milliseconds limit);
// Posts `request` through `rest` with its body kept out of every log line; the module's reply map.
Task<Json> postRedacted(RestService rest, Json request);
// The keys of a request's params, for a log line that must not carry their values.
QString keysOf(const Json& request);

// The page: the kit's page frame with its app bar titled `title` and `actions`, and a scrolling column
// in the adaptive widths that the caller fills. The column's content is laid out left to right in
// every language.
PageFrame::Built pageFrame(QWidget* page, const QString& title, const QList<QWidget*>& actions = {});

// The eye at the end of a password field: shows or masks `field`, with the tooltip "Show password"
// while masked and "Hide password" while shown.
QToolButton* eyeButton(QLineEdit* field, const QString& objectName);
// Masks `field` again and puts the eye back.
void maskAgain(QLineEdit* field, QToolButton* eye);

}  // namespace NetworkForms
