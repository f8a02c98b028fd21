#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

// The bar at the top of every page: a leading control (by default a back button when the page can
// be left), the title, and the actions at the end. The title is centred below a window width of
// 1100 and stands at the start from 1100 on, and always inside an embedded page, whose bar is 44
// high and has no automatic back button.
class CAppBar2 : public QWidget {
    Q_OBJECT
public:
    explicit CAppBar2(const QString& title = {}, QWidget* parent = nullptr);

    // The title as plain text, cut with an ellipsis where it does not fit the bar.
    void setTitle(const QString& title);
    QString title() const;
    // A component in the place of the title text.
    void setTitleWidget(QWidget* title);
    void setActions(const QList<QWidget*>& actions);
    // Replaces the automatic back button.
    void setLeading(QWidget* leading);
    void setBackgroundColor(std::optional<QColor> color);
    void setToolbarHeight(int height);
    // Under the gradient of its page the bar has no fill of its own.
    void setTransparent(bool transparent);

    bool isEmbedded() const;
    bool isTitleCentred() const;
    // The automatic back button, shown when the navigator can pop and the page is not embedded.
    QToolButton* backButton() const { return back_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void arrange();
    void restyle();

    QPointer<QWidget> leading_;
    QToolButton* back_;
    QLabel* titleLabel_;
    QString title_;  // whole; the label shows it cut to its room
    QPointer<QWidget> titleWidget_;
    QList<QPointer<QWidget>> actions_;
    std::optional<QColor> background_;
    int toolbarHeight_ = 56;
    bool transparent_ = false;
    QPointer<QWidget> watchedWindow_;
};
