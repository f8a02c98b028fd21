#pragma once

// The framed area a walkthrough step draws its illustration in: rounded, thinly bordered, with a soft
// gradient; the illustration is laid out at its own size and scaled uniformly to fit, centred.

#include <QSize>
#include <QWidget>

#include <memory>

class GuideIllustrationFrame : public QWidget {
    Q_OBJECT
public:
    // Takes `child` (laid out at `childSize`, never shown by itself); `height` is the frame's height.
    GuideIllustrationFrame(QWidget* child, QSize childSize, int height, QWidget* parent = nullptr);
    ~GuideIllustrationFrame() override;

    // The frame's height on a page `pageHeight` high: 0.42 of it, at least 140 and at most 250.
    static int heightFor(double pageHeight);
    void setFrameHeight(int height);
    // The scale the illustration is drawn at now.
    double scale() const;

    static constexpr int kPadding = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QWidget> child_;
    QSize childSize_;
};
