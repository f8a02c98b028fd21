#pragma once

// Reading stored documents into records, one bad document never costing the others.

#include "platform/json.h"
#include "utils/log_a.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

// `read` of `doc`, or none when it throws (logged, naming `what`).
template <typename Reader>
auto readOrSkip(const Json& doc, const char* what, Reader read) -> std::optional<decltype(read(doc))> {
    try {
        return read(doc);
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("[%1] skipped a stored document that cannot be read: %2")
                    .arg(QLatin1String(what), QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

// Every document of `docs` that `read` can read, in order.
template <typename Reader>
auto readEach(const QList<Json>& docs, const char* what, Reader read) {
    QList<std::decay_t<decltype(read(docs.front()))>> records;
    records.reserve(docs.size());
    for (const Json& doc : docs) {
        if (auto record = readOrSkip(doc, what, read)) records.append(std::move(*record));
    }
    return records;
}

// The filter that selects the documents of one module.
Json midFilter(const QString& mid);
