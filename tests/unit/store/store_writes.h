#pragma once

// The numbered writes of the kill test, shared by the test (which checks what survived) and the
// writer it kills: write n is a single document, a batch of three or a merge into one document,
// by n modulo 3.

#include "db/document_db.h"
#include "platform/json.h"
#include "platform/task.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <string>

#include <unistd.h>

namespace detail_store_writes {

enum class Kind { single, batch, merge };
inline Kind kindOf(qint64 n) { return static_cast<Kind>(n % 3); }
inline QString key(const char* prefix, qint64 n) { return QString::fromLatin1(prefix) + QString::number(n); }

// Straight to the descriptor: nothing is held in a buffer when the writer is killed.
inline void say(const QByteArray& line) {
    (void)!::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size()));
}

// Write number `n` of its kind, then "ack <n>" once the store has acknowledged it.
inline Task<bool> writeNumber(DocumentDb* db, qint64 n) {
    Json doc = Json::object();
    doc["n"] = n;
    doc["pad"] = std::string(1024, 'p');
    switch (kindOf(n)) {
    case Kind::single:
        co_await db->setData(QStringLiteral("singles"), doc, key("s", n), false);
        break;
    case Kind::batch: {
        QList<KeyedDoc> docs = {{key("b0-", n), doc}, {key("b1-", n), doc}, {key("b2-", n), doc}};
        co_await db->putDocs(QStringLiteral("batches"), std::move(docs));
        break;
    }
    case Kind::merge: {
        Json change = Json::object();
        change["n"] = n;
        co_await db->setData(QStringLiteral("states"), std::move(change), QStringLiteral("M1"), true);
        break;
    }
    }
    say("ack " + QByteArray::number(n) + '\n');
    co_return true;
}

}  // namespace detail_store_writes
