#pragma once

// The two screens of the start-up frame, shown before the app shell (and its theme) exist: their own
// light look, content centred in a scrollable column at most 440 wide.

#include <QString>
#include <QWidget>

#include <exception>

class QLabel;
class QPushButton;

// The logo, the indicator, "Starting IVRA…" and the support code of the stage that runs.
class StartupProgress : public QWidget {
    Q_OBJECT
public:
    explicit StartupProgress(QWidget* parent = nullptr);
    void setStage(const QString& stage);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* title_;
    QLabel* code_;
};

// What the user sees when start-up failed: the support code and the first line of the error
// (redacted), and the one button, which copies both.
class StartupFailure : public QWidget {
    Q_OBJECT
public:
    StartupFailure(const QString& stage, std::exception_ptr error, QWidget* parent = nullptr);

    // The support code, a line feed and the error details: what is shown and what is copied.
    const QString& diagnostic() const { return diagnostic_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void copyDiagnostic();

    QString diagnostic_;
    QLabel* title_;
    QLabel* persianTitle_;
    QLabel* hint_;
    QPushButton* copy_;
};
