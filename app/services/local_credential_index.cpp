/*
 * Keeps the set of noted keys in memory and in one secure-storage entry holding a JSON list. The
 * first call reads that entry and later ones answer from memory. Adding and clearing change
 * storage first and memory second, so a storage call that throws leaves the remembered set as it
 * was.
 */
#include "services/local_credential_index.h"

#include "platform/json.h"
#include "platform/secure_storage.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

Task<QSet<QString>> LocalCredentialIndex::keys() {
    if (known_) co_return *known_;
    const std::optional<QString> stored = co_await SecureStorage::read(kKey);
    QSet<QString> read;
    if (stored) {
        try {
            const Json list = parseJson(stored->toUtf8());
            for (const Json& key : list.is_array() ? list : Json::array())
                if (key.is_string()) read.insert(QString::fromStdString(key.get<std::string>()));
        } catch (const std::exception&) {
            LogA::w(QStringLiteral("The index of local credentials cannot be read; it starts again"));
        }
    }
    // Set for an absent or unreadable entry too, so storage is not asked again.
    known_ = read;
    co_return read;
}

Task<> LocalCredentialIndex::note(QString key) {
    QSet<QString> known = co_await keys();
    if (known.contains(key)) co_return;
    known.insert(key);
    QStringList sorted(known.cbegin(), known.cend());
    sorted.sort();
    Json list = Json::array();
    for (const QString& name : sorted) list.push_back(name.toStdString());
    co_await SecureStorage::write(kKey, QString::fromUtf8(printJson(list)));
    known_ = std::move(known);
}

Task<> LocalCredentialIndex::clear() {
    co_await SecureStorage::remove(kKey);
    known_ = QSet<QString>();
}
