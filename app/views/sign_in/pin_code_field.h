#pragma once

// The six-cell code field of the SMS code page: rounded boxes with a soft shadow, the digits fading
// in, a shake when the code is refused, paste allowed. Always laid out left to right.

#include <QLineEdit>
#include <QWidget>

class QVariantAnimation;

class PinCodeField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 6;

    explicit PinCodeField(QWidget* parent = nullptr);

    QString text() const { return edit_->text(); }
    void setText(const QString& text) { edit_->setText(text); }
    QLineEdit* edit() const { return edit_; }

    // Makes the field shake once (the error animation).
    void shake();
    int shakeCount() const { return shakes_; }

    QSize sizeHint() const override;

signals:
    void changed(const QString& text);
    void completed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;  // holds the text and the keyboard focus; the cells draw it
    QVariantAnimation* fade_;
    QVariantAnimation* shake_;
    int shakes_ = 0;
};
