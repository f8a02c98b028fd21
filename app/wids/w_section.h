#pragma once

// A titled section of a settings form. Holding form controls, it lays its children out as a column
// with gaps (form mode); holding only rows, as a list with dividers (list mode).

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

class WSection : public QWidget {
    Q_OBJECT
public:
    // `title` none: no caption. `textDirection` none: the surrounding direction.
    WSection(std::optional<QString> title, QList<QWidget*> children, std::optional<Qt::LayoutDirection> textDirection = std::nullopt,
             QWidget* parent = nullptr);

    // Whether `widget` is or holds a form control: a form field (text field, toggle) or a labelled
    // field, itself or inside plain containers at any depth; a Wtile row is none.
    static bool containsFormControl(const QWidget* widget);

    bool isFormMode() const { return formMode_; }
    QLabel* titleLabel() const { return title_; }
    int dividerCount() const { return dividers_; }
    // The gap between consecutive children in form mode.
    static constexpr int kFormGap = 14;

private:
    QLabel* title_ = nullptr;
    QWidget* body_;
    bool formMode_;
    int dividers_ = 0;
};
