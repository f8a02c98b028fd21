#pragma once

// The text of a field kept apart from the field itself, so the field can be rebuilt (a dialog that
// builds its content again) without losing what the user typed.

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(const QString& text = {}, QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // Shows the text in `edit` and follows its edits; a controller serves one field at a time.
    void bind(QLineEdit* edit);
    QLineEdit* boundField() const;

signals:
    void textChanged(const QString& text);

private:
    QString text_;
    QPointer<QLineEdit> edit_;
};
