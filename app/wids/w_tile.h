#pragma once

// A list row of a form section: a title and a control at its end. The row itself has no tap action;
// only the control reacts.

#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;

class Wtile : public QWidget {
    Q_OBJECT
public:
    // `contentPadding` none: the row's default (16 at each side), or none inside a form section.
    Wtile(QWidget* title, QWidget* trailing, std::optional<QMargins> contentPadding = std::nullopt, QWidget* parent = nullptr);
    // A title given as plain text.
    Wtile(const QString& title, QWidget* trailing, std::optional<QMargins> contentPadding = std::nullopt, QWidget* parent = nullptr);

    QWidget* title() const { return title_; }
    QWidget* trailing() const { return trailing_; }
    bool hasOwnPadding() const { return ownPadding_.has_value(); }
    // The padding in use now (start, top, end, bottom).
    QMargins contentPadding() const;
    // A form section takes the default padding away from rows that set none of their own.
    void setSectionPadding(std::optional<QMargins> padding);

    static QMargins defaultPadding() { return {16, 0, 16, 0}; }
    // The title label of a row whose title is plain text.
    static QWidget* textTitle(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyPadding();
    QWidget* title_;
    QWidget* trailing_;
    std::optional<QMargins> ownPadding_;
    std::optional<QMargins> sectionPadding_;
    QHBoxLayout* row_;
};
