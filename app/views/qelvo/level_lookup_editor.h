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
class QLabel;
class QLineEdit;
class QTableWidget;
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

    const QList<Point>& points() const { return points_; }
    std::optional<int> editIndex() const { return editIndex_; }
    QLineEdit* xField() const { return xField_; }
    QLineEdit* yField() const { return yField_; }
    QLabel* xError() const { return xError_; }
    QLabel* yError() const { return yError_; }
    AppButton* addButton() const { return add_; }
    AppButton* cancelButton() const { return cancel_; }
    QTableWidget* table() const { return table_; }
    QLabel* emptyLabel() const { return empty_; }
    // The edit and delete icons of row `row` (null when there is no such row).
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
    QTableWidget* table_;
    QLabel* empty_;
};
