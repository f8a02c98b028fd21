#pragma once

// The classic home's scrolling column: the nothing-found row, the top cards in rows of one or two
// cells, one module section a row, the location-empty card and an end space. A row is built only
// when it scrolls into view (or near it); until then it holds its place with an estimated height.
// A built row that lies far out of view is released back to a placeholder of its height, so the
// widgets alive stay bounded however far the user scrolls. Rows are kept by key across redraws, so a
// redraw hands new data to the widgets already built.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// One cell: its key, how to build it, and how to hand new data to a built one (none: rebuild it
// when its data changed, which its key then tells).
struct HomeBodyPart {
    QString key;
    std::function<QWidget*()> build;
    std::function<void(QWidget*)> update;
};

class LazyHomeBody : public QScrollArea {
    Q_OBJECT
public:
    struct Content {
        std::optional<HomeBodyPart> loading;  // while the first module list is computed
        std::optional<HomeBodyPart> nothingFound;
        QList<HomeBodyPart> topCards;
        QList<HomeBodyPart> sections;
        std::optional<HomeBodyPart> locationEmpty;
        bool wideContent = false;  // top cards two a row
    };

    explicit LazyHomeBody(QWidget* parent = nullptr);
    void setContent(Content content);
    // New data for one section already placed (its key unchanged): only that cell is updated, the
    // rows stay where they are.
    void refreshSection(const HomeBodyPart& section);

    // The page width and gutter that the body's width gives (also for a width not laid out yet).
    static double pageWidthFor(double width);
    static double gutterFor(double width);
    static double contentWidthFor(double width);

    int rowCount() const { return int(order_.size()); }
    int builtRowCount() const;
    int topCardsPerRow() const { return content_.wideContent ? 2 : 1; }
    // The built widget of a cell; null while it is not built or not there.
    QWidget* builtCell(const QString& key) const;
    // The keys of the rows, in order ("loading", "nothing-found", "top:<cell keys>", "section:<key>",
    // "location-empty").
    QStringList rowKeys() const { return order_; }

    // Rows whose estimated place lies within this much beyond the visible part are built too.
    static constexpr int kCacheExtent = 250;
    static constexpr int kEstimatedRowHeight = 160;
    // Built rows whose place lies more than this beyond the built band are released.
    static constexpr int kReleaseExtent = 1500;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Row;
    void placeColumn();
    void buildVisibleRows();
    void scheduleBuild();

    Content content_;
    QWidget* column_;
    QVBoxLayout* layout_;
    QHash<QString, Row*> rows_;
    QStringList order_;
    bool buildScheduled_ = false;
};

// The indeterminate progress line the home shows while its first module list is computed.
class HomeLoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit HomeLoadingIndicator(QWidget* parent = nullptr);
};

// The card shown when the chosen location holds no module: a place marker, "No modules in this
// location" and the scope's label.
class LocationEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit LocationEmptyState(const QString& scopeLabel, QWidget* parent = nullptr);
    void setScopeLabel(const QString& scopeLabel);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QLabel* icon_;
    QLabel* title_;
    QLabel* subtitle_;
};
