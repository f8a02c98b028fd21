/*
 * Orders firmware versions by their runs of digits, ignoring all other characters. parts() strips
 * leading zeros, and compareRuns depends on that to judge size by length. Nothing is converted to
 * an integer, so long build numbers cannot overflow.
 */
#include "models/firmware_version.h"

namespace detail_firmware_version {

// Numbers as digit texts without leading zeros: the longer is the larger, equal lengths compare as text.
int compareRuns(const QString& a, const QString& b) {
    // "9" against "61" is decided by length alone; comparing as text would put "9" last.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int order = QString::compare(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace detail_firmware_version

QStringList FirmwareVersion::parts(const std::optional<QString>& version) {
    QStringList runs;
    if (!version) return runs;
    const QString& text = *version;
    // Only ASCII digits count; digits of other scripts separate runs like any other character.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype k = 0; k < text.size();) {
        if (!isDigit(text.at(k))) {
            ++k;
            continue;
        }
        qsizetype end = k;
        while (end < text.size() && isDigit(text.at(end))) ++end;
        qsizetype first = k;
        while (first < end - 1 && text.at(first) == u'0') ++first;  // leading zeros, keeping one digit
        runs.append(text.mid(first, end - first));
        k = end;
    }
    return runs;
}

int FirmwareVersion::compare(const std::optional<QString>& a, const std::optional<QString>& b) {
    const QStringList left = parts(a);
    const QStringList right = parts(b);
    if (left.isEmpty() || right.isEmpty()) {
        // Handled before the padding below, which would otherwise make a version without parts
        // equal to "0".
        if (left.isEmpty() && right.isEmpty()) return 0;
        return left.isEmpty() ? -1 : 1;
    }
    const QString zero = QStringLiteral("0");
    for (qsizetype k = 0; k < qMax(left.size(), right.size()); ++k) {
        // The shorter list is padded with zeros: "4.1" against "4.1+2" compares "0" with "2" and
        // gives -1.
        const int order = detail_firmware_version::compareRuns(k < left.size() ? left.at(k) : zero,
                                                               k < right.size() ? right.at(k) : zero);
        if (order != 0) return order;
    }
    return 0;
}
