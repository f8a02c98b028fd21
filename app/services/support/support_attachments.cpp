/*
 * Applies the text rules of the support screens: cleaning a file name, supplying the emoji list
 * and inserting an emoji at a selection. The functions are independent of each other, and
 * positions are counted in UTF-16 units.
 */
#include "services/support/support_attachments.h"

#include <algorithm>

QString supportAttachmentFileName(const QString& name) {
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = plain.section(QLatin1Char('/'), -1);
    plain.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    plain = plain.trimmed();
    while (plain.startsWith(QLatin1Char('.'))) plain.remove(0, 1);
    if (plain.size() > 120) {
        plain.truncate(120);
        // Never leave half of a surrogate pair at the cut.
        if (plain.back().isHighSurrogate()) plain.chop(1);
    }
    // Removing dots or cutting the length can expose new outer spaces: ". x" is " x" at this
    // point.
    plain = plain.trimmed();
    return plain.isEmpty() ? QStringLiteral("attachment") : plain;
}

const QStringList& supportEmojiSet() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QStringList set = [] {
        static const char32_t* const points[] = {
            U"\U0001F44D", U"\U0001F44E", U"\U0001F64F", U"\u2705",     U"\u274C",         U"\u26A0\uFE0F",
            U"\U0001F527", U"\U0001F4F1", U"\U0001F4F6", U"\U0001F50C", U"\U0001F4A1",     U"\U0001F50B",
            U"\U0001F642", U"\U0001F60A", U"\U0001F604", U"\U0001F605", U"\U0001F602",     U"\U0001F914",
            U"\U0001F615", U"\U0001F61F", U"\U0001F622", U"\U0001F620", U"\U0001F389",     U"\u2764\uFE0F",
            U"\U0001F49A", U"\U0001F440", U"\U0001F4CE", U"\U0001F4F7", U"\U0001F6E0\uFE0F", U"\u23F3",
            U"\U0001F550", U"\U0001F4CD", U"\U0001F504", U"\U0001F680", U"\U0001F44C",     U"\U0001F4AF"};
        QStringList list;
        for (const char32_t* p : points) list.append(QString::fromUcs4(p));
        return list;
    }();
    return set;
}

SupportEmojiInsertion insertSupportEmoji(const QString& text, std::optional<int> start, std::optional<int> end,
                                         const QString& emoji) {
    const int n = int(text.size());
    int from = start.value_or(-1);
    int to = end.value_or(-1);
    if (from < 0 || to < 0) from = to = n;
    if (from > to) std::swap(from, to);
    from = std::min(from, n);
    // `from` is already at most n, as clamp needs its lower bound not to exceed the upper. With
    // "hello", start 4 and end 1, the range becomes 1 to 4; a two-unit emoji replaces "ell" and
    // the caret lands at 3.
    to = std::clamp(to, from, n);
    QString out = text;
    out.replace(from, to - from, emoji);
    return {out, from + int(emoji.size())};
}
