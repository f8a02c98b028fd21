/*
 * Turns plain text into a column of icon and text rows, one for each line. parse() reads the first
 * character of a line as its kind and strips it; the constructor then picks icon, colours and box
 * by that kind. The parsed points are kept, so symbols() reports from the same list and the same
 * mapping that the rows were built from.
 */
#include "wids/guide_points.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"
#include "wids/rounded_box.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace detail_guide_points {

// Info leaves the switch and shares the final return, which also covers a value outside the
// enumeration.
const char* symbolOf(GuidePointKind kind) {
    switch (kind) {
    case GuidePointKind::tip: return "lightbulb";
    case GuidePointKind::doThis: return "check_circle-fill";
    case GuidePointKind::dontDoThis: return "cancel-fill";
    case GuidePointKind::info: break;
    }
    return "info";
}


}  // namespace detail_guide_points

GuidePoints::GuidePoints(const QString& text, QWidget* parent) : QWidget(parent), points_(parse(text)) {
    setObjectName(QStringLiteral("guidePoints"));
    const ColorScheme& s = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const GuidePoint& point : points_) {
        // These are the colours of an info point; the branches below change what differs for the
        // other kinds.
        QColor iconColour = s[ColorRole::onSurfaceVariant];
        ColorRole textColour = ColorRole::onSurface;
        if (point.kind == GuidePointKind::tip) {
            iconColour = s[ColorRole::tertiary];
            textColour = ColorRole::onTertiaryContainer;
        } else if (point.kind == GuidePointKind::doThis) {
            iconColour = s[ColorRole::primary];
        } else if (point.kind == GuidePointKind::dontDoThis) {
            iconColour = s[ColorRole::error];
        }
        // A tip stands out in a tinted, bordered box and needs inner margins; the other kinds get
        // a bare widget with none, so their icons start at the column's edge.
        QWidget* host = point.kind == GuidePointKind::tip
                            ? new RoundedBox(12, RoundedBox::role(ColorRole::tertiaryContainer, 0.55),
                                             RoundedBox::role(ColorRole::tertiary, 0.35), this)
                            : new QWidget(this);
        host->setObjectName(QStringLiteral("guidePoint"));
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(point.kind == GuidePointKind::tip ? QMargins(12, 10, 12, 10) : QMargins());
        row->setSpacing(10);
        // The icon lines up with the first line of its text.
        auto* icon = new QLabel(host);
        icon->setObjectName(QStringLiteral("guidePointIcon"));
        icon->setFixedSize(20, 20);
        icon->setPixmap(AppIcons::pixmap(QString::fromLatin1(detail_guide_points::symbolOf(point.kind)), iconColour, 20, 2.0));
        row->addWidget(icon, 0, Qt::AlignTop);
        QLabel* label = plainLabel(point.text, TextStyles::bodyMedium, point.kind == GuidePointKind::tip ? QFont::Medium : QFont::Normal,
                                   textColour, true, host);
        label->setObjectName(QStringLiteral("guidePointText"));
        alignToStart(label, Qt::AlignTop);
        // The stretch gives the text all the width the fixed icon leaves.
        row->addWidget(label, 1);
        column->addWidget(host);
    }
}

// Each line becomes a point, blank ones too, so an empty text gives one empty info point. "!Rest",
// a blank line and "-Run" give a tip "Rest", an info point with no text and a dontDoThis "Run".
QList<GuidePoint> GuidePoints::parse(const QString& text) {
    QList<GuidePoint> points;
    // The two-character line break comes first in the pattern, or it would match as two breaks and
    // add an empty point.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        GuidePointKind kind = GuidePointKind::info;
        if (line.startsWith(QLatin1Char('!'))) kind = GuidePointKind::tip;
        else if (line.startsWith(QLatin1Char('+'))) kind = GuidePointKind::doThis;
        else if (line.startsWith(QLatin1Char('-'))) kind = GuidePointKind::dontDoThis;
        // Just the marker goes: a space after it stays in the text, and an info line is kept
        // whole.
        points.append({kind, kind == GuidePointKind::info ? line : line.mid(1)});
    }
    return points;
}

// One name for each point, in the order of the rows; repeated kinds repeat their name.
QStringList GuidePoints::symbols() const {
    QStringList names;
    for (const GuidePoint& point : points_) names << QString::fromLatin1(detail_guide_points::symbolOf(point.kind));
    return names;
}
