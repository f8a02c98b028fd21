#pragma once

// Children in equal columns whose count follows the width of another widget (the page's editor
// column), laid out again whenever that width crosses a step, so the grid follows the window.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGridLayout;

class WidthColumns : public QWidget {
    Q_OBJECT
public:
    // `columnsFor` gives the column count for the measured widget's width.
    WidthColumns(QWidget* measured, std::function<int(int width)> columnsFor, int spacing = 12, QWidget* parent = nullptr);

    void addWidget(QWidget* child);
    int columns() const { return columns_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();

    QPointer<QWidget> measured_;
    std::function<int(int)> columnsFor_;
    QGridLayout* grid_;
    QList<QWidget*> children_;
    int columns_ = 0;
};
