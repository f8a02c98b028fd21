#pragma once

// A full-screen, paged guide: steps with an illustration, a caption with the step's number, a title
// and marked points. Next, Back and swipes page through it; "Skip" and the main button of the last
// step call the owner's finish handler, which decides what follows: the guide never closes itself.

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class CAppBar2;
class CScaffold;
class GuidePager;
class GuideStepIndicator;
class QVariantAnimation;

struct GuideStep {
    QString title;
    QString points;                          // one point per line (see GuidePoints)
    std::function<QWidget*()> illustration;  // builds the step's drawing
    QSize illustrationSize{340, 200};        // the size the drawing is laid out at before scaling
};

class GuideWalkthrough : public QWidget {
    Q_OBJECT
public:
    // `steps` holds at least one step.
    GuideWalkthrough(const QString& title, QList<GuideStep> steps, const QString& finishLabel, std::function<void()> onFinish,
                     QWidget* parent = nullptr);

    int currentIndex() const { return index_; }
    int stepCount() const { return static_cast<int>(steps_.size()); }
    // Pages as the buttons do: to the next page, or finish on the last one; to the previous page.
    void next();
    void back();
    // Shows page `index` (as a swipe or a button does).
    void goTo(int index);

    CAppBar2* appBar() const;
    // "Skip" in the app bar; null on the last step.
    QPushButton* skipButton() const { return skip_; }
    AppButton* backButton() const { return back_; }
    AppButton* mainButton() const { return main_; }
    GuideStepIndicator* indicator() const { return indicator_; }
    GuidePager* pager() const { return pager_; }
    // The main button's whole label ("Next" or the finish label); the button cuts it to its width.
    QString mainLabel() const { return mainLabel_; }
    // The caption of page `index` ("Step 2 of 5").
    QString caption(int index) const;

    static constexpr int kPageChangeMs = 280;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    void refresh();
    void elideMainLabel();

    QList<GuideStep> steps_;
    QString finishLabel_;
    std::function<void()> onFinish_;
    int index_ = 0;
    CScaffold* scaffold_;
    QPointer<QPushButton> skip_;
    QString mainLabel_;
    GuidePager* pager_;
    GuideStepIndicator* indicator_;
    AppButton* back_;
    AppButton* main_;
};

// One pill per step, the current one 22 wide in the primary colour, the others 7 wide.
class GuideStepIndicator : public QWidget {
    Q_OBJECT
public:
    explicit GuideStepIndicator(int count, QWidget* parent = nullptr);
    void setCurrent(int index);
    // The width and colour a pill settles at (the change takes 220 ms to show).
    int pillWidth(int index) const;
    QColor pillColor(int index) const;
    QSize sizeHint() const override;

    static constexpr int kChangeMs = 220;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int current_ = 0;
    int previous_ = 0;
    double progress_ = 1.0;
    QVariantAnimation* animation_;
};

// The pages side by side in reading order, one per viewport; a horizontal drag pages too.
class GuidePager : public QWidget {
    Q_OBJECT
public:
    explicit GuidePager(QWidget* parent = nullptr);
    void addPage(QWidget* page);
    QWidget* page(int index) const { return pages_.value(index); }
    int count() const { return static_cast<int>(pages_.size()); }
    // Slides to `index` (animated); `shown` reports the new index at once.
    void slideTo(int index);
    double position() const { return position_; }

signals:
    void shown(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    void dragTo(double x);
    void endDrag(double x);

    QList<QWidget*> pages_;
    double position_ = 0;  // page index shown, fractional while moving
    int target_ = 0;
    std::optional<double> dragStartX_;
    double dragStartPosition_ = 0;
    QVariantAnimation* slide_;
};
