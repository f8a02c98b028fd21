#pragma once

// The "what is new" sheet: one or more pages (title, summary, points), page dots when there are
// several, and Back / Next, or on the last page the notice's action and "Got it".

#include "dialogs/dialog_card.h"
#include "models/update_notice_page.h"
#include "platform/task.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class AppButton;
class QLabel;
class QVBoxLayout;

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
    QVBoxLayout* body_ = nullptr;
    QWidget* content_ = nullptr;
};

// Opens the sheet over the root navigator; true only when it closed through the action button.
Task<bool> openUpdateNoticeSheet(QPointer<QObject> context, std::optional<QString> actionLabel,
                                 QList<UpdateNoticePage> pages);
