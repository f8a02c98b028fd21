#pragma once

// The "what is new" sheet: one or more pages (title, summary, points) in a scrolling area that starts
// at the top of every page, page marks when there are several (the current one a wide bar), and Back /
// Next, or on the last page the notice's action and "Got it". The buttons carry the keys
// "update-notice-back", "-next", "-action" and "-ok" as object names.

#include "dialogs/dialog_card.h"
#include "models/update_notice_page.h"
#include "platform/task.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class AppButton;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

// One mark per page: the current one a 22 by 7 bar in the primary colour, the others 7 by 7 squares
// with rounded corners; the widths move over 200 ms when the page changes.
class NoticePageMarks : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCurrentWidth = 22;
    static constexpr int kSide = 7;

    explicit NoticePageMarks(int count, QWidget* parent = nullptr);
    void setCurrent(int index);
    int current() const { return current_; }
    // The widths the marks end at.
    QList<int> targetWidths() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double widthOf(int index) const;

    int count_;
    int current_ = 0;
    int previous_ = 0;
    double progress_ = 1.0;
    QVariantAnimation* animation_;
};

class UpdateNoticeSheet : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;

    UpdateNoticeSheet(QList<UpdateNoticePage> pages, std::optional<QString> actionLabel, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    void showPage(int index);

private:
    QList<UpdateNoticePage> pages_;
    std::optional<QString> actionLabel_;
    int page_ = 0;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    NoticePageMarks* marks_ = nullptr;
    QWidget* buttons_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

// Opens the sheet over the root navigator; true only when it closed through the action button.
Task<bool> openUpdateNoticeSheet(QPointer<QObject> context, std::optional<QString> actionLabel,
                                 QList<UpdateNoticePage> pages);
