#pragma once

// The first-start language choice: four language cards and "Confirm". A tap applies and stores the
// language at once; "Confirm" stores it again and closes the page. Closing it any other way stores
// nothing. The choice is the app's language only; the account profile is not told.

#include "platform/task.h"

#include <QAbstractButton>
#include <QLocale>
#include <QWidget>

class AppButton;
class CScaffold;
class QLabel;

class LanguageCard : public QAbstractButton {
    Q_OBJECT
public:
    LanguageCard(const QString& code, QWidget* parent = nullptr);
    static QString _nativeName(const QString& code);
    static QString _englishName(const QString& code);
    static QString _flag(const QString& code);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void alignNames();
    QString code_;
    bool selected_ = false;
    QLabel* check_;
};

class LanguageInitV : public QWidget {
    Q_OBJECT
public:
    // `platform`: the locale the preselection comes from.
    explicit LanguageInitV(const QLocale& platform = QLocale::system(), QWidget* parent = nullptr);
    QString selected() const { return selected_; }
    void _on_set_locale(const QString& code);
    Task<> _onDone();
    AppButton* confirmButton() const { return confirm_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    CScaffold* scaffold_;
    QLabel* welcome_;
    QLabel* subtitle_;
    AppButton* confirm_;
    QString selected_;
    QList<LanguageCard*> cards_;
    bool closing_ = false;
};
