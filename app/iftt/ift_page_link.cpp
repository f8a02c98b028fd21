#include "iftt/ift_page_link.h"

#include "platform/navigator.h"
#include "views/route_args.h"

#include <QHash>
#include <QPointer>

namespace detail_ift_page_link {

struct Waiting {
    QPointer<QObject> context;
    std::any given;
    std::function<void(std::any)> onResult;
};

QHash<QString, Waiting>& waiting() {
    static QHash<QString, Waiting> open;
    return open;
}

}  // namespace detail_ift_page_link


void IftPageLink::open(const QString& name, ModuleVM module, std::any given, QObject* context, std::function<void(std::any)> onResult) {
    static quint64 next = 0;
    // Openers that closed without an answer leave nothing behind.
    detail_ift_page_link::waiting().removeIf([](const auto& entry) { return entry.value().context.isNull(); });
    const QString key = QStringLiteral("ift-link-%1").arg(++next);
    detail_ift_page_link::waiting().insert(key, detail_ift_page_link::Waiting{context, std::move(given), std::move(onResult)});
    Navigator::pushNamed(name, RouteArgs{std::move(module), key, Json()});
}

std::optional<std::any> IftPageLink::given(const QString& key) {
    const auto found = detail_ift_page_link::waiting().constFind(key);
    if (found == detail_ift_page_link::waiting().constEnd() || found->context.isNull()) return std::nullopt;
    return found->given;
}

void IftPageLink::handBack(const QString& key, std::any result) {
    const auto found = detail_ift_page_link::waiting().find(key);
    if (found == detail_ift_page_link::waiting().end()) return;
    const detail_ift_page_link::Waiting entry = found.value();
    detail_ift_page_link::waiting().erase(found);
    if (entry.context) entry.onResult(std::move(result));
}
