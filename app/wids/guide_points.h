#pragma once

// The points of one step of a guided walkthrough: one entry per line of a text, each marked as a tip
// ("!"), a do ("+"), a don't ("-") or plain information (any other line).

#include <QList>
#include <QString>
#include <QWidget>

enum class GuidePointKind { info, tip, doThis, dontDoThis };

struct GuidePoint {
    GuidePointKind kind;
    QString text;  // without its marker
    bool operator==(const GuidePoint&) const = default;
};

class GuidePoints : public QWidget {
    Q_OBJECT
public:
    explicit GuidePoints(const QString& text, QWidget* parent = nullptr);

    // `text` split at every line break; an empty line is an empty plain point.
    static QList<GuidePoint> parse(const QString& text);
    const QList<GuidePoint>& points() const { return points_; }
    // The symbol drawn before each point, in order.
    QStringList symbols() const;

private:
    QList<GuidePoint> points_;
};
