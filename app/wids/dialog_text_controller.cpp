/*
 * Hosts content that a builder makes anew on each rebuild(), around one lasting text controller.
 * The controller must exist before the builder runs, as the builder receives it.
 */
#include "wids/dialog_text_controller.h"

#include "wids/text_controller.h"

#include <QVBoxLayout>

DialogTextController::DialogTextController(const QString& initialText, Builder builder, QWidget* parent)
    : QWidget(parent), initialText_(initialText), builder_(std::move(builder)), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("dialogTextController"));
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void DialogTextController::rebuild() {
    if (!controller_) controller_ = new TextController(initialText_, this);
    // Deleted at once, before the new content is built; a missing builder leaves the component
    // empty.
    delete content_;
    content_ = builder_ ? builder_(this, controller_) : nullptr;
    if (content_) layout_->addWidget(content_);
}
