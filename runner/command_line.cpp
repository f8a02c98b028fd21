#include "runner/command_line.h"

#include <QStringDecoder>

QString toUtf8(const char* argument) {
    if (!argument) return {};
    // The decoder would drop a leading byte order mark; an argument keeps every character it has.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(argument));
    if (decoder.hasError()) return {};
    return text;
}

QStringList commandLineArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(toUtf8(argv[i]));
    return arguments;
}
