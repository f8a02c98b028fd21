#pragma once

// The device methods the app writes into a request anywhere in its source: through the request
// builders (jrpcCall, jrpcById) or as a "method" key of its own. The sweeps take their lists of
// methods from here, so a method added to the app is named by the test that has no row for it.
// IVRA_SOURCE_DIR is the checkout the test program was built from.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

inline QStringList builtMethods() {
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral(R"re(jrpc(?:Call|ById)\(\s*"([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re(\{\s*"method"\s*,\s*"([^"]+)"\s*\})re")),
        QRegularExpression(QStringLiteral(R"re(obj\(\s*"method"\s*,\s*"([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re(\["method"\]\s*=\s*"([^"]+)")re")),
    };
    QStringList methods;
    QDirIterator it(QStringLiteral(IVRA_SOURCE_DIR "/app"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        if (!source.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(source.readAll());
        for (const QRegularExpression& form : forms)
            for (auto match = form.globalMatch(text); match.hasNext();) methods << match.next().captured(1);
    }
    methods.removeDuplicates();
    methods.sort();
    return methods;
}
