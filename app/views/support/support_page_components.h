#pragma once

// The small display pieces the support screens share: the section card, the consent tile, a device
// option's label, the request card, the counters, the action card, the page intro and the two-panel
// layout. None holds state or calls a service; taps leave through callbacks.

#include "services/support_records.h"

#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppCard;
class ElidedLabel;
class QCheckBox;
class QLabel;

// A flat card with rounded corners and a thin outline border, the content 18 inside it.
class SupportSectionCard : public QFrame {
    Q_OBJECT
public:
    explicit SupportSectionCard(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }

private:
    QWidget* content_;
};

// The consent check box, keyed "support-diagnostics-consent", with what the diagnostics carry.
// Without a callback the row is disabled.
class SupportDiagnosticsConsentTile : public QWidget {
    Q_OBJECT
public:
    SupportDiagnosticsConsentTile(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);
    QCheckBox* checkBox() const { return box_; }
    static QString explanation();

protected:
    void changeEvent(QEvent* event) override;

private:
    QCheckBox* box_;
    QLabel* title_;
    QLabel* text_;
};

// "Name · ⁦MID⁩" with the module id in a left-to-right isolate, or the module id alone.
QString supportDeviceOptionText(const SupportDeviceOption& option);
// The label on one line, cut with an ellipsis; the bare id is laid out left to right.
ElidedLabel* supportDeviceOptionLabel(const SupportDeviceOption& option, QWidget* parent = nullptr);

// One request in the hub's list: accent bar, subject, number, status chip and date, chevron.
class SupportTicketCard : public QWidget {
    Q_OBJECT
public:
    SupportTicketCard(const SupportTicket& ticket, std::function<void()> onTap, QWidget* parent = nullptr);
    // The accent bar: tertiary while support waits for the customer, else primary.
    QWidget* accent() const { return accent_; }
    AppCard* card() const { return card_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintChevron();
    QWidget* accent_;
    AppCard* card_;
    QDateTime lastActivity_;
    QLabel* date_;
    QLabel* chevron_;
};

// A count over its label; the count in ASCII digits in every language.
class SupportMetric : public QWidget {
    Q_OBJECT
public:
    SupportMetric(const QString& label, qint64 count, QWidget* parent = nullptr);
    QString countText() const;
    QLabel* label() const { return label_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* count_;
    QLabel* label_;
    qint64 count_value_;
};

// The primary-container card that starts something: chat icon, title and text (named
// "support-action-title" and "support-action-text"), forward arrow.
// Points the card's forward arrow along the reading direction.
void paintSupportActionArrow(QLabel* arrow);
AppCard* supportActionCard(const QString& title, const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);

// The title of a page in a large headline, its text below, muted and at most 680 wide (named
// "support-intro-title" and "support-intro-text").
QWidget* supportPageIntro(const QString& title, const QString& text, QWidget* parent = nullptr);

// Main and side next to each other (7 : 3, 16 apart, both at the top) from 720 wide, else main above
// side; the object name says which ("support-wide-layout", "support-phone-layout").
class SupportAdaptivePair : public QWidget {
    Q_OBJECT
public:
    SupportAdaptivePair(QWidget* main, QWidget* side, QWidget* parent = nullptr);
    bool isWide() const { return wide_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kWide = 720;
    static constexpr int kGap = 16;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int width);
    QPointer<QWidget> main_, side_;
    bool wide_ = true;
};
