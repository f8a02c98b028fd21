#pragma once

// The IR code library's two files and what the client reads of them: the index that lists every
// model (type, brand, model names, number of codes, data set) and one file per model with its codes.
// The readers are strict only about the root's shape; a bad entry is skipped and a wrong optional
// value falls back to its default, so one odd model or code never hides the rest. A code's payload
// (every key but "k") is kept as it came and never interpreted here. Also the two helpers of the
// import: the default selection of codes and the cut of names to what the module stores.

#include "platform/json.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>  // Json members by value

#include <optional>

enum class IrCatalogTypeKind { ac, tv, fan };

class IrCatalogType {
    Q_DECLARE_TR_FUNCTIONS(IrCatalogType)

public:
    static const IrCatalogType ac;
    static const IrCatalogType tv;
    static const IrCatalogType fan;
    static QList<IrCatalogType> values();

    // The member whose wire text is exactly `value` ("ac", "tv", "fan"), else none.
    static std::optional<IrCatalogType> fromWire(const QString& value);
    QString wire() const;
    // "AC", "TV", "Fan" in the current language.
    QString label() const;

    IrCatalogTypeKind kind = IrCatalogTypeKind::ac;
    bool operator==(const IrCatalogType&) const = default;
};

struct IrCatalogModelM {
    QString id;
    IrCatalogType type;
    QString brand;  // trimmed; empty when the entry names none
    QStringList modelNames;
    int codeCount = 0;
    QString source;  // the data set, "smartir" for the SmartIR set

    // None for an unusable entry (no id, or a type other than "ac", "tv", "fan").
    static std::optional<IrCatalogModelM> fromMap(const Json& map);
    // The entry's keys, read back by fromMap to the same record (screens hand models on this way).
    Json toMap() const;
    // Whether the trimmed, lower-cased query is empty or found in the lower-cased brand or in one of
    // the lower-cased model names (the id is not searched).
    bool matches(const QString& query) const;

    bool operator==(const IrCatalogModelM&) const = default;
};

struct IrCatalogIndex {
    QList<IrCatalogModelM> models;  // in file order

    // Fails with FormatError("Invalid IR catalog") for a root that is not an object or a "models"
    // that is not a list, and with the JSON reader's error for text that is not JSON.
    static IrCatalogIndex fromJson(QByteArrayView text);
    // (brand, number of models of `type`) per brand, ordered by the lower-cased brand.
    QList<QPair<QString, int>> brands(const IrCatalogType& type) const;
    // The models of `type` whose brand is exactly `brand`, in index order.
    QList<IrCatalogModelM> modelsOf(const IrCatalogType& type, const QString& brand) const;

    bool operator==(const IrCatalogIndex&) const = default;
};

struct IrCatalogCodeM {
    QString key;
    Json payload;  // an object: the entry without "k"

    // None for an unusable entry: no key, or neither a non-null "pt" nor a list "pr" with a text "sy".
    static std::optional<IrCatalogCodeM> fromMap(const Json& map);
    bool operator==(const IrCatalogCodeM& other) const { return key == other.key && sameJson(payload, other.payload, NumberMatch::byValueAndKind); }
};

struct IrCatalogDeviceM {
    IrCatalogModelM model;
    QList<IrCatalogCodeM> codes;  // in file order

    // Fails with FormatError("Invalid IR catalog model") for a root that is not an object or a
    // "codes" that is not a list. The root's own model keys stand for the model when they form a
    // usable entry; otherwise `indexModel` does.
    static IrCatalogDeviceM fromJson(QByteArrayView text, const IrCatalogModelM& indexModel);
    bool operator==(const IrCatalogDeviceM&) const = default;
};

// Names go to the module in at most this many UTF-8 bytes.
inline constexpr int kIrNameBytes = 32;

// `text` unchanged when its UTF-8 form fits 32 bytes; otherwise its leading whole characters that fit,
// with the white space that ends up at the end removed.
QString truncateUtf8(const QString& text);

// The keys preselected for import: in file order, at most `limit` distinct keys; every key of an AC
// model, only the basic keys of a TV or a fan.
QSet<QString> defaultIrPresetSelection(const IrCatalogDeviceM& device, int limit);

// The keys a library payload may never carry into a module request: those that pick another stored
// code, delete, learn, send the last code, repeat, choose a blaster or name the code. The client sets
// the ones it means itself.
const QStringList& irCatalogControlKeys();
// `payload` without the control keys.
Json irCatalogCleanPayload(const Json& payload);
