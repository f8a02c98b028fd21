#pragma once

// The pieces the condition-group editor's sections share: the section card with its count badge, the
// pill and the time-out field.

#include "theme/color_scheme.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// A section of the editor: an icon, a bold title, an optional subtitle, then the body. While its
// count is above 0 the card is highlighted in the accent colour and a badge with the count ends the
// title line.
class IftSectionCard : public QWidget {
    Q_OBJECT
public:
    IftSectionCard(const QString& objectName, const QString& icon, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Empty: no subtitle line.
    void setSubtitle(const QString& subtitle);
    void setCount(int count);
    // Replaces the body; the old one goes later, as its own event may have asked for the change.
    void setBody(QWidget* body);

    QString title() const;
    QString subtitle() const;
    int count() const { return count_; }
    // The badge's text, empty while there is none.
    QString badgeText() const;
    QWidget* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QLabel* glyph_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* badge_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    int count_ = 0;
};

// A rounded chip with an icon and a short bold label, tinted in its accent colour while selected.
// A stop of the Tab chain; Space taps it.
class IftPill : public QPushButton {
    Q_OBJECT
public:
    IftPill(const QString& objectName, const QString& icon, const QString& label, ColorRole accent, bool selected, std::function<void()> onTap,
            QWidget* parent = nullptr);
    bool selected() const { return selected_; }

private:
    bool selected_;
};

// "for at least [ ] seconds" with a timer icon: the field takes digits only and shows "0" when empty.
class IftTimeoutField : public QWidget {
    Q_OBJECT
public:
    IftTimeoutField(const QString& objectName, const QString& text, std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QLabel* before_;
    QLineEdit* field_;
    QLabel* after_;
};
