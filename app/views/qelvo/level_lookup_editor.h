#pragma once

// The level lookup table of a tank with no regular shape: points of a measured distance x (metres) and
// the fill percent y at that distance. The editor keeps the points sorted by distance, checks each
// entry when it is added, and hands every new table to its owner. Enter in either field adds or
// updates the point; the row icons are reached with Tab.

#include "models/lut_data.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class LazyRows;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

class LevelLookupEditor : public QWidget {
    Q_OBJECT
public:
    struct Point {
        double x;
        double y;  // NaN for a missing coordinate
    };

    LevelLookupEditor(std::optional<LutData> initial, std::function<void(const LutData&)> onChanged, bool enabled = true,
                      QWidget* parent = nullptr);

    void setEditorEnabled(bool enabled);
    bool editorEnabled() const { return enabled_; }

    // A row's height, and the most of the page the rows take before they scroll on their own.
    static constexpr int kRowHeight = 36;
    static constexpr int kMaxRowsHeight = 10 * kRowHeight;

    const QList<Point>& points() const { return points_; }
    std::optional<int> editIndex() const { return editIndex_; }
    QLineEdit* xField() const { return xField_; }
    QLineEdit* yField() const { return yField_; }
    QLabel* xError() const { return xError_; }
    QLabel* yError() const { return yError_; }
    AppButton* addButton() const { return add_; }
    AppButton* cancelButton() const { return cancel_; }
    // The table: its header and the rows, which are built as they scroll into view.
    QWidget* table() const { return table_; }
    LazyRows* rows() const { return rows_; }
    QLabel* emptyLabel() const { return empty_; }
    // "x/y" of each row built now, in order.
    QStringList builtRowTexts() const;
    // The edit and delete icons of row `row` (null when there is no such row, or it is not built).
    QToolButton* editIcon(int row) const;
    QToolButton* deleteIcon(int row) const;

    void _addOrUpdate();
    void _cancel();
    void _edit(int row);
    void _delete(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _publish();
    void retranslate();
    void rebuildTable();
    QWidget* buildRow(int row);
    void fillRow(QWidget* built, int row);
    void clearMessages();

    QList<Point> points_;
    std::function<void(const LutData&)> onChanged_;
    bool enabled_;
    bool publishOnShow_ = false;
    bool shown_ = false;
    std::optional<int> editIndex_;
    std::optional<QString> xMessage_, yMessage_;

    QLabel* title_;
    QLabel* help_;
    QLabel* xLabel_;
    QLabel* yLabel_;
    QLineEdit* xField_;
    QLineEdit* yField_;
    QLabel* xError_;
    QLabel* yError_;
    AppButton* add_;
    AppButton* cancel_;
    QWidget* table_;
    QLabel* xHeader_;
    QScrollArea* scroll_;
    LazyRows* rows_;
    QLabel* empty_;
};
