/*
 * Turns module records into picker entries whose labels can be told apart, filters those entries
 * by a search text and paints the avatar that stands for a module. Labelling takes two passes over
 * the records: the first settles which names are usable and counts the fallbacks per type label,
 * the second builds the labels from both results. The functions keep no state between calls; the
 * avatar takes its values at construction and reads the theme at each paint.
 */
#include "views/workspace/workspace_picker_entry.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace detail_workspace_picker_entry {

// Only the first "ivra-" is cut, wherever it stands, and after lower-casing, so its case does not
// matter: a name "IVRA-12ab" and an id "12AB" both become "12ab", and such a name counts as the id
// repeated.
QString comparable(QString text) {
    text = text.trimmed().toLower();
    const qsizetype at = text.indexOf(QLatin1String("ivra-"));
    if (at >= 0) text.remove(at, 5);
    return text;
}

}  // namespace detail_workspace_picker_entry

QList<WorkspacePickerEntry> workspaceLabelled(const QList<WorkspacePickerSource>& records) {
    using detail_workspace_picker_entry::comparable;
    QList<std::optional<QString>> named;
    QHash<QString, int> fallbacks;  // type label -> how many records fall back to it
    for (const WorkspacePickerSource& record : records) {
        const QString name = record.name.value_or(QString()).trimmed();
        if (!name.isEmpty() && comparable(name) != comparable(record.mid)) {
            named.append(name);
        } else {
            named.append(std::nullopt);
            // Whether a type label needs a suffix is known only once all records are counted, so
            // no label is built in this pass.
            ++fallbacks[record.typeLabel];
        }
    }
    QList<WorkspacePickerEntry> entries;
    entries.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const WorkspacePickerSource& record = records[i];
        QString label;
        if (named[i]) {
            label = *named[i];
        } else if (fallbacks.value(record.typeLabel) >= 2) {
            // Two unnamed records of type "Relay" whose ids end in 12ab and 34cd become "Relay
            // ·12ab" and "Relay ·34cd".
            label = record.typeLabel + QStringLiteral(" ·") + record.mid.right(4);
        } else {
            label = record.typeLabel;
        }
        entries.append({record.mid, label, record.typeLabel, record.reachable});
    }
    return entries;
}

bool workspaceEntryMatches(const WorkspacePickerEntry& entry, const QString& query) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return true;
    return entry.label.toLower().contains(q) || entry.mid.toLower().contains(q) || entry.typeLabel.toLower().contains(q);
}

WorkspaceDeviceAvatar::WorkspaceDeviceAvatar(bool reachable, int size, bool highlighted, QWidget* parent)
    : QWidget(parent), reachable_(reachable), size_(size), highlighted_(highlighted) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WorkspaceDeviceAvatar::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size_, size_);
    QPainterPath square;
    square.addRoundedRect(box, size_ * 0.28, size_ * 0.28);
    painter.fillPath(square, highlighted_ ? s[ColorRole::primaryContainer] : s[ColorRole::surfaceContainerHighest]);
    const int glyph = qRound(size_ * 0.56);
    const QColor ink = highlighted_ ? s[ColorRole::onPrimaryContainer] : s[ColorRole::onSurfaceVariant];
    painter.drawPixmap(QRect((size_ - glyph) / 2, (size_ - glyph) / 2, glyph, glyph),
                       AppIcons::pixmap(QStringLiteral("developer_board"), ink, glyph, devicePixelRatioF()));
    // The dot sits at the lower end corner: right in left-to-right pages, left in right-to-left ones.
    const double dot = std::max(6.0, size_ * 0.26);
    const double x = layoutDirection() == Qt::RightToLeft ? 0 : size_ - dot;
    const QRectF dotBox(x, size_ - dot, dot, dot);
    painter.setPen(QPen(s[ColorRole::surface], 1.5));
    painter.setBrush(reachable_ ? s[ColorRole::primary] : s[ColorRole::outline]);
    // The 1.5 wide pen straddles the outline, so half of it, 0.75, is taken off each side to keep
    // the ring inside dotBox.
    painter.drawEllipse(dotBox.adjusted(0.75, 0.75, -0.75, -0.75));
}
