/*
 * Provides two building blocks for editor pages: a row that shows an icon and lets the user choose
 * another, and a page frame with a form and a save button. The row keeps the current icon itself
 * and reports a choice through a callback. The frame is returned as a set of pointers, and the
 * page puts its fields into the returned column.
 */
#include "views/device_details/io_editor_parts.h"
#include "platform/page_guard.h"

#include "dialogs/d_edit_icon.h"
#include "theme/icon_service.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/page_frame.h"
#include "wids/w_tile.h"

#include <QHBoxLayout>
#include <QPointer>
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

// Stores and draws the icon without calling onChosen_, so a page can set it from code without
// getting its own change reported back.
void IconChoiceRow::setIcon(const CIcon& icon) {
    icon_ = icon;
    // Draws for the screen's pixel ratio, so the icon stays sharp on high density displays.
    const IconDrawing drawing = IconService::draw(icon_, IconLook{std::nullopt, true, 32.0, 32.0, std::nullopt}, devicePixelRatioF());
    button_->setIcon(QIcon(drawing.pixmap));
    // The button has no text, so the icon's label is what a screen reader can announce.
    button_->setAccessibleName(drawing.label);
}

Task<> IconChoiceRow::choose() {
    const PageGuard self(this);
    const std::optional<EditCardResult> chosen = co_await dEditIcon(self->icon_, std::nullopt, self->offered_, dEditCardType_t::icon_only);
    // Covers a closed page, a cancelled dialog and a result that carries no icon.
    if (!self || !chosen || !chosen->icon) co_return;
    // The row is updated before the callback runs, so code called from there already finds the new
    // icon in place.
    self->setIcon(*chosen->icon);
    if (self->onChosen_) self->onChosen_(*chosen->icon);
}

EditorFrame buildEditorFrame(QWidget* page, const QString& title, const QString& saveLabel, std::function<void()> onSave) {
    // The app's page frame; the form inside it holds the fields and its Save, so Enter saves.
    const PageFrame::Built built = PageFrame::build(page, title, {}, QMargins(0, 16, 0, 16), 16, std::array<double, 3>{840, 1040, 1120});
    EditorFrame frame;
    frame.scaffold = built.scaffold;
    frame.form = new AppForm;
    auto* inner = new QVBoxLayout(frame.form);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(16);
    frame.column = new QVBoxLayout;
    frame.column->setSpacing(16);
    // The fields get a layout of their own above the button, so Save stays last however many
    // fields the page adds later.
    inner->addLayout(frame.column);
    frame.save = new AppButton(saveLabel, std::move(onSave), AppButtonVariant::primary, QStringLiteral("save"), true);
    frame.save->setObjectName(QStringLiteral("editorSave"));
    inner->addWidget(frame.save);
    built.column->addWidget(frame.form);
    // Takes up the spare height below the form, which keeps the form at the top of the page.
    built.column->addStretch(1);
    return frame;
}
