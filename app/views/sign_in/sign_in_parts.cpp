/*
 * Builds the shared widgets of the sign-in screens and runs their modal cards. The builders return
 * widgets without a parent, so each one belongs to whatever layout or container takes it next. A
 * stack from signInStack can serve as the column that signInScrollingColumn centres.
 */
#include "views/sign_in/sign_in_parts.h"

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "wids/value_text.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

Task<std::optional<QVariant>> openSignInDialog(DialogCard* card, QWidget* focus) {
    QPointer<ModalFrame> frame = ModalFrame::openOnRoot(card, ModalFrame::Options{});
    // Focus is set before the wait, because the code after it runs only once the dialog is
    // finished. The QPointer turns null if the frame is deleted, hence the check.
    if (frame && focus) focus->setFocus();
    co_return co_await ModalFrame::result(frame);
}

QLabel* signInLabel(const QString& text, int pixelSize, bool bold) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignToStart(label);
    // With size 0 and no bold the font is left alone, so the label keeps the inherited one.
    if (pixelSize > 0 || bold) {
        QFont font = label->font();
        if (pixelSize > 0) font.setPixelSize(pixelSize);
        if (bold) font.setWeight(QFont::Bold);
        label->setFont(font);
    }
    return label;
}

QWidget* signInScrollingColumn(QWidget* column) {
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(16, 0, 16, 0);
    centring->addStretch(1);
    // Stretch 1 : 100 : 1 gives the column nearly all the width, about 1000 of 1020 px. Once it
    // reaches a maximum width of its own, the rest is split evenly on both sides and centres it.
    centring->addWidget(column, 100);
    centring->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("signInScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's gradient shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(page);
    return scroll;
}

QWidget* signInStack(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* widget : widgets) column->addWidget(widget);
    return stack;
}

QUrl signInSupportUrl() {
    QUrl url(QStringLiteral(IVRA_SUPPORT_BASE_URL));
    // Replaces any path in the configured base and keeps its scheme and host.
    url.setPath(QStringLiteral("/support"));
    return url;
}
