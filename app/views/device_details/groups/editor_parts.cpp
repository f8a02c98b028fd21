/*
 * Builds the widgets and dialog that group and scene screens are assembled from, and picks free
 * ids for new items. Rows and buttons hold a callback given at construction and run it on
 * activation; they keep no data of the item they stand for. SaveAction leaves its busy state to
 * its owner, which must set it and clear it around a save. The name dialog reports through
 * ModalFrame, whose result dEditItemName awaits and turns into an optional string.
 */
#include "views/device_details/groups/editor_parts.h"

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Gaps are filled before the range grows: with 1, 2 and 4 used the result is 3. Ids outside 1 to
// 100 in the list have no effect.
std::optional<qint64> GroupsScenes::firstFreeId(const QList<qint64>& used) {
    for (qint64 id = 1; id <= 100; ++id)
        if (!used.contains(id)) return id;
    return std::nullopt;
}

// The box is created without a parent, so the caller has to place it in a layout or give it one.
// It shows one fixed state: moving from loading to failed means building another box.
QWidget* GroupsScenes::unreadListBox(bool failed, std::function<QString()> failedText, std::function<void()> retry, InPlaceSetters& texts) {
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(8, 24, 8, 8);
    rows->setSpacing(12);
    if (!failed) {
        QWidget* spinner = Utils::circularProgress(box);
        spinner->setObjectName(QStringLiteral("listSpinner"));
        rows->addWidget(spinner, 0, Qt::AlignHCenter);
    }
    QLabel* status = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, failed ? ColorRole::error : ColorRole::onSurfaceVariant);
    status->setObjectName(QStringLiteral("listStatus"));
    // The label starts empty and gets its text through the setters, which keep the function rather
    // than a finished string so the text can be produced again in another language.
    if (failed) texts.text(status, std::move(failedText));
    else texts.text(status, [] { return QCoreApplication::translate("GroupsScenes", "Loading…"); });
    status->setAlignment(Qt::AlignCenter);
    rows->addWidget(status);
    if (failed) {
        auto* button = new AppButton(QString(), std::move(retry), AppButtonVariant::secondary, QStringLiteral("refresh"));
        button->setObjectName(QStringLiteral("listRetry"));
        texts.text(button, [] { return QCoreApplication::translate("GroupsScenes", "Retry"); });
        rows->addWidget(button, 0, Qt::AlignHCenter);
    }
    return box;
}

PageFrame::Built GroupsScenes::pageFrame(QWidget* page, const QString& title, QWidget* action) {
    return PageFrame::build(page, title, {action}, QMargins(0, 12, 0, 12), 12, std::array<double, 3>{840, 960, 1040});
}

QToolButton* GroupsScenes::iconButton(const QString& symbol, ColorRole colour, const QString& tooltip, std::function<void()> onClick, int size) {
    auto* button = new QToolButton;
    // The symbol takes two thirds of the button in whole pixels: the default size of 36 gives 24.
    // Its colour is read from the theme once, when the button is made.
    button->setIcon(AppIcons::icon(symbol, AppTheme::current()[colour], size * 2 / 3));
    button->setIconSize(QSize(size * 2 / 3, size * 2 / 3));
    button->setFixedSize(size, size);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // Qt shows a tooltip that looks like HTML as rich text, so names typed by users are escaped
    // here. The accessible name is plain text and must stay unescaped.
    button->setToolTip(tooltip.toHtmlEscaped());
    button->setAccessibleName(tooltip);
    // The button is also the connection's context, so the stored callback goes away with it.
    QObject::connect(button, &QToolButton::clicked, button, [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
    return button;
}

// Whether the row is tappable is settled here: without a callback it gets no hand cursor and no
// key activation. The trailing widget becomes a child of the row through the layout and is deleted
// with it.
EditorRow::EditorRow(const QString& icon, const QString& title, std::function<void()> onTap, QWidget* trailing, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), trailing_(trailing) {
    setObjectName(QStringLiteral("editorRow"));
    setMinimumHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(12);
    if (!icon.isEmpty()) {
        auto* leading = new QLabel(this);
        leading->setObjectName(QStringLiteral("editorRowIcon"));
        leading->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[ColorRole::primary], 22, 2.0));
        leading->setFixedSize(22, 22);
        leading->setScaledContents(true);
        row->addWidget(leading);
    }
    auto* texts = texts_ = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new ElidedLabel(title, TextStyles::bodyMedium + 1, QFont::DemiBold, ColorRole::onSurface);
    title_->setObjectName(QStringLiteral("editorRowTitle"));
    subtitle_ = new ElidedLabel(QString(), TextStyles::bodySmall + 1, QFont::Normal, ColorRole::onSurfaceVariant);
    subtitle_->setObjectName(QStringLiteral("editorRowSubtitle"));
    subtitle_->hide();
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    // The stretch gives the texts all spare width, which pushes the trailing control to the end of
    // the row.
    row->addLayout(texts, 1);
    if (trailing_) row->addWidget(trailing_);
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
        enableKeyActivation(this, [this] { tap(); }, 8);
    }
}

// Colour and weight are given to the label at construction, so a new label replaces the old one.
// Deleting the old label also takes it out of the layout, and the new one is appended below the
// title. A pointer to the earlier label must not be kept across this call.
void EditorRow::setSubtitle(const QString& text, ColorRole colour, bool bold) {
    delete subtitle_;
    subtitle_ = new ElidedLabel(text, TextStyles::bodySmall + 1, bold ? QFont::Bold : QFont::Normal, colour);
    subtitle_->setObjectName(QStringLiteral("editorRowSubtitle"));
    texts_->addWidget(subtitle_);
}

void EditorRow::setTitle(const QString& title) { title_->setText(title); }

QString EditorRow::title() const { return title_->text(); }
// The constructor hides the empty subtitle until setSubtitle replaces it, and a hidden label reads
// as no subtitle.
QString EditorRow::subtitle() const { return subtitle_->isHidden() ? QString() : subtitle_->text(); }

// Mouse and keyboard both end here, and code may call it directly; a row without a callback
// ignores it.
void EditorRow::tap() {
    if (onTap_) onTap_();
}

void EditorRow::mouseReleaseEvent(QMouseEvent* event) {
    if (isTapRelease(*this, *event)) tap();
    QWidget::mouseReleaseEvent(event);
}

void EditorRow::paintEvent(QPaintEvent*) {
    // Only tappable rows get the faint hover tint. The labels are child widgets, so they are drawn
    // on top of it.
    if (!onTap_ || !hovered_) return;
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(AppTheme::current()[ColorRole::onSurface], 0.05));
}

void EditorRow::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    // The hover flag is read only while painting, so each change has to request a repaint.
    update();
    QWidget::enterEvent(event);
}

void EditorRow::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

// The hidden spinner takes no room in the layout, so the button stands alone until setBusy(true)
// shows the spinner before it.
SaveAction::SaveAction(std::function<void()> onSave, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("saveAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    spinner_ = Utils::circularProgress();
    spinner_->setFixedSize(20, 20);
    spinner_->hide();
    button_ = new AppButton(tr("Save"), std::move(onSave), AppButtonVariant::text, QStringLiteral("check"));
    button_->setObjectName(QStringLiteral("saveButton"));
    row->addWidget(spinner_);
    row->addWidget(button_);
}

void SaveAction::changeEvent(QEvent* event) {
    // The button text was translated once in the constructor, so a language switch has to set it
    // again.
    if (event->type() == QEvent::LanguageChange) button_->setText(tr("Save"));
    QWidget::changeEvent(event);
}

// Disabling the button is what keeps a second press from starting another save. Every way out of
// the save, failure included, has to call this with false, or the button stays disabled.
void SaveAction::setBusy(bool busy) {
    busy_ = busy;
    button_->setEnabled(!busy);
    spinner_->setVisible(busy);
}

// Save and Enter finish the modal with the field's text, while Cancel finishes it with an empty
// result. Nothing is trimmed or checked here, so callers must handle a blank name.
ItemNameDialog::ItemNameDialog(const QString& title, const QString& initial, const QString& hint, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("itemNameDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 16, 14);
    column->setSpacing(14);
    QLabel* titleLabel = dialogTitleLabel(title, TextStyles::titleMedium + 1);
    alignToStart(titleLabel);
    column->addWidget(titleLabel);
    field_ = new QLineEdit(initial, this);
    boundTextField(field_, TextBounds::name);
    field_->setObjectName(QStringLiteral("itemNameField"));
    field_->setPlaceholderText(hint);
    column->addWidget(field_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    save_ = new AppButton(tr("Save"), [this] { ModalFrame::finishFrom(this, field_->text()); }, AppButtonVariant::primary);
    save_->setObjectName(QStringLiteral("dialogSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    connect(field_, &QLineEdit::returnPressed, this, [this] { ModalFrame::finishFrom(this, field_->text()); });
    setFocusProxy(field_);
}

// The card draws its own rounded background; the corners outside the path are left unpainted.
void ItemNameDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(path, AppTheme::current()[ColorRole::surfaceContainerHigh]);
}

void ItemNameDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is requested through the event queue, so it is set after the current show handling has
    // finished. The field is the call's context, so the request is dropped if the dialog is
    // destroyed first.
    QMetaObject::invokeMethod(field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// The strings are taken by value so that the coroutine's frame owns them and no caller's temporary
// has to outlive the wait.
Task<std::optional<QString>> GroupsScenes::dEditItemName(QString title, QString initial, QString hint) {
    ModalFrame::Options options;
    options.maxWidth = 420;
    const std::optional<QVariant> text = co_await ModalFrame::open(new ItemNameDialog(title, initial, hint), options);
    // No result and an empty text differ: clearing the field and pressing Save returns an empty
    // string, while Cancel returns none. Callers should test the optional, not the text, to detect
    // a cancel.
    if (!text) co_return std::nullopt;
    co_return text->toString();
}
