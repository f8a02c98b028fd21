#pragma once

#include <QString>
#include <QWidget>

class CScaffold;
class QLabel;

// The least page of a screen that is not built yet: the page frame with the screen's title and a
// note. The home screens also get their side navigation, with the theme and home choices.
class PendingPage : public QWidget {
    Q_OBJECT
public:
    explicit PendingPage(const QString& screen, QWidget* parent = nullptr);
    CScaffold* scaffold() const { return scaffold_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    QWidget* buildNavigation();
    QString screen_;
    CScaffold* scaffold_;
    QLabel* note_;
};
