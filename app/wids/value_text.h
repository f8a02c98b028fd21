#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// Keeps `label`'s text at the start edge of the page's reading direction (right in Persian and
// Arabic), whatever script the text itself is in.
void alignToStart(QLabel* label, Qt::Alignment vertical = Qt::AlignVCenter);

// A value, number, unit, address or identifier: plain text, always laid out left to right, also in
// Persian and Arabic.
class ValueText : public QLabel {
    Q_OBJECT
public:
    explicit ValueText(const QString& text, QWidget* parent = nullptr);
};

// One row: icon, the label and ": ", then the value taking the rest.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    InfoRow(const QString& icon, const QString& label, const QString& value, QWidget* parent = nullptr);
    QString labelText() const;
    // Another label (the same row in another language).
    void setLabel(const QString& label);
    QString valueText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QString icon_;
    QLabel* iconLabel_;
    QLabel* label_;
    ValueText* value_;
};

// A heading: the medium title at weight 600.
class SectionTitle : public QLabel {
    Q_OBJECT
public:
    explicit SectionTitle(const QString& text, QWidget* parent = nullptr);
};
