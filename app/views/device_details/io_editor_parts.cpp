#include "views/device_details/io_editor_parts.h"
#include "platform/page_guard.h"

#include "dialogs/d_edit_icon.h"
#include "theme/icon_service.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/w_tile.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

IconChoiceRow::IconChoiceRow(CIcon icon, QList<CIcon> offered, std::function<void(CIcon)> onChosen, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), offered_(std::move(offered)), onChosen_(std::move(onChosen)), button_(new QToolButton) {
    setObjectName(QStringLiteral("iconChoiceRow"));
    button_->setObjectName(QStringLiteral("iconChoiceButton"));
    button_->setAutoRaise(true);
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setIconSize(QSize(32, 32));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new Wtile(tr("Icon"), button_));
    setIcon(icon_);
    connect(button_, &QToolButton::clicked, this, [this] { detach(choose(), "IconChoiceRow::choose"); });
}

void IconChoiceRow::setIcon(const CIcon& icon) {
    icon_ = icon;
    const IconDrawing drawing = IconService::draw(icon_, IconLook{std::nullopt, true, 32.0, 32.0, std::nullopt}, devicePixelRatioF());
    button_->setIcon(QIcon(drawing.pixmap));
    button_->setAccessibleName(drawing.label);
}

Task<> IconChoiceRow::choose() {
    const PageGuard self(this);
    const std::optional<EditCardResult> chosen = co_await dEditIcon(self->icon_, std::nullopt, self->offered_, dEditCardType_t::icon_only);
    if (!self || !chosen || !chosen->icon) co_return;
    self->setIcon(*chosen->icon);
    if (self->onChosen_) self->onChosen_(*chosen->icon);
}

EditorFrame buildEditorFrame(QWidget* page, const QString& title, const QString& saveLabel, std::function<void()> onSave) {
    EditorFrame frame;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    frame.scaffold = new CScaffold(page);
    layout->addWidget(frame.scaffold);
    frame.scaffold->setAppBar(new CAppBar2(title));
    frame.form = new AppForm;
    auto* outer = new QVBoxLayout(frame.form);
    outer->setContentsMargins(0, 16, 0, 16);
    outer->setSpacing(16);
    frame.column = new QVBoxLayout;
    frame.column->setSpacing(16);
    outer->addLayout(frame.column);
    frame.save = new AppButton(saveLabel, std::move(onSave), AppButtonVariant::primary, QStringLiteral("save"), true);
    frame.save->setObjectName(QStringLiteral("editorSave"));
    outer->addWidget(frame.save);
    outer->addStretch(1);
    auto* scroll = adaptivePageScroll(frame.form, 840, 1040, 1120);
    frame.scaffold->setBody(scroll);
    return frame;
}
