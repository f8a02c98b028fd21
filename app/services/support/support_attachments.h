#pragma once

// What the support screens do with attachment bytes and typed text, kept apart from the widgets so
// the rules can be checked on their own: the download limit, the name a saved attachment gets, and
// where an emoji lands in a text.

#include <QString>
#include <QStringList>

#include <optional>

// Downloads larger than this are refused (20 MiB).
inline constexpr qint64 kSupportAttachmentMaxBytes = 20LL * 1024 * 1024;

// The name an attachment is saved under: its base name (no folders, either slash), without control
// or format characters and leading dots, at most 120 UTF-16 units; "attachment" when nothing is left.
QString supportAttachmentFileName(const QString& name);

// The 36 emoji the pickers offer, in order.
const QStringList& supportEmojiSet();

struct SupportEmojiInsertion {
    QString text;
    int caret = 0;  // UTF-16 units
    bool operator==(const SupportEmojiInsertion&) const = default;
};

// `emoji` put in place of the selection start..end of `text` (UTF-16 units, either order). A negative
// or absent end means no selection: the emoji goes to the end. Bounds past the text are cut to it.
SupportEmojiInsertion insertSupportEmoji(const QString& text, std::optional<int> start, std::optional<int> end,
                                         const QString& emoji);
