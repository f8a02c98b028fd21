#include "dialogs/update_notice_sheet.h"

#include "dialogs/modal_frame.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/guide_points.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QVariant>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

UpdateNoticeSheet::UpdateNoticeSheet(QList<UpdateNoticePage> pages, std::optional<QString> actionLabel, QWidget* parent)
    : DialogCard(20, true, parent), pages_(std::move(pages)), actionLabel_(std::move(actionLabel)) {
    setObjectName(QStringLiteral("updateNoticeSheet"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(24, 12, 24, 20);
    body_->setSpacing(0);
    // The drag handle: the sheet is swiped away downwards like every bottom sheet.
    auto* handle = new QWidget(this);
    handle->setFixedSize(32, 4);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                              .arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    body_->addWidget(handle, 0, Qt::AlignHCenter);
    body_->addSpacing(16);
    showPage(0);
}

void UpdateNoticeSheet::showPage(int index) {
    if (pages_.isEmpty()) return;
    page_ = std::clamp(index, 0, int(pages_.size()) - 1);
    if (content_) {
        // The page's own button may be the caller: the old page goes once this event is over.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const UpdateNoticePage& page = pages_[page_];
    QLabel* title = dialogTitleLabel(page.title, TextStyles::titleLarge);
    title->setObjectName(QStringLiteral("noticeTitle"));
    column->addWidget(title);
    column->addSpacing(8);
    QLabel* summary = plainLabel(page.summary, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, content_);
    summary->setObjectName(QStringLiteral("noticeSummary"));
    column->addWidget(summary);
    column->addSpacing(16);
    auto* points = new GuidePoints(page.points, content_);
    points->setObjectName(QStringLiteral("noticePoints"));
    column->addWidget(points);

    if (pages_.size() > 1) {
        QString dots;
        for (int i = 0; i < pages_.size(); ++i) dots += i == page_ ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB");
        QLabel* dotsLabel = plainLabel(dots, TextStyles::bodySmall, QFont::Normal, ColorRole::primary, false, content_);
        dotsLabel->setObjectName(QStringLiteral("noticeDots"));
        column->addSpacing(12);
        column->addWidget(dotsLabel, 0, Qt::AlignHCenter);
    }

    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    const bool last = page_ == pages_.size() - 1;
    if (page_ > 0) {
        auto* back = new AppButton(tr("Back"), [this] { showPage(page_ - 1); }, AppButtonVariant::text);
        back->setObjectName(QStringLiteral("noticeBack"));
        buttons->addWidget(back);
    }
    buttons->addStretch(1);
    if (last) {
        if (actionLabel_) {
            auto* action = new AppButton(*actionLabel_, [this] { ModalFrame::finishFrom(this, true); },
                                         AppButtonVariant::secondary);
            action->setObjectName(QStringLiteral("noticeAction"));
            buttons->addWidget(action);
        }
        auto* done = new AppButton(tr("Got it"), [this] { ModalFrame::finishFrom(this, false); }, AppButtonVariant::primary);
        done->setObjectName(QStringLiteral("noticeGotIt"));
        buttons->addWidget(done);
    } else {
        auto* next = new AppButton(tr("Next"), [this] { showPage(page_ + 1); }, AppButtonVariant::primary);
        next->setObjectName(QStringLiteral("noticeNext"));
        buttons->addWidget(next);
    }
    column->addLayout(buttons);
    body_->addWidget(content_);
    content_->show();
}

Task<bool> openUpdateNoticeSheet(QPointer<QObject> context, std::optional<QString> actionLabel,
                                 QList<UpdateNoticePage> pages) {
    Q_UNUSED(context);  // the sheet opens over the root navigator, as every dialog of the app
    ModalFrame::Options frame;
    frame.maxWidth = UpdateNoticeSheet::kMaxWidth;
    frame.placement = ModalFrame::Placement::bottomSheet;
    const std::optional<QVariant> answer =
        co_await ModalFrame::open(new UpdateNoticeSheet(std::move(pages), std::move(actionLabel)), frame);
    co_return answer && answer->toBool();
}
