#pragma once

// The classic home's scrolling column: the nothing-found row, the top cards in rows of one or two
// cells, one module section a row, the location-empty card and an end space. The rows are the kit's
// lazy rows: built as they scroll into view, released far out of it, kept by key across redraws.

#include "wids/lazy_rows.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>

class QLabel;
class QVBoxLayout;

// One cell of the body: its key, how to build it, and how to hand new data to a built one.
using HomeBodyPart = LazyCell;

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

    // The width a section's row gives it: the column's, as the rows are built.
    int sectionWidth() const { return rows_->width(); }

    int rowCount() const { return rows_->rowCount(); }
    int builtRowCount() const { return rows_->builtRowCount(); }
    int topCardsPerRow() const { return content_.wideContent ? 2 : 1; }
    // The built widget of a cell; null while it is not built or not there.
    QWidget* builtCell(const QString& key) const { return rows_->builtCell(key); }
    // The keys of the rows, in order ("loading", "nothing-found", "top:<cell keys>", "section:<key>",
    // "location-empty").
    QStringList rowKeys() const { return rows_->rowKeys(); }

    static constexpr int kEstimatedRowHeight = 160;
    static constexpr int kReleaseExtent = LazyRows::kReleaseExtent;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeColumn();

    Content content_;
    QWidget* column_;
    QVBoxLayout* layout_;
    LazyRows* rows_;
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
