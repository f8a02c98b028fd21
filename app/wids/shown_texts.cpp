/*
 * Collects texts by walking the descendants of a root, the root itself left out. A widget gives at
 * most one text, with ElidedLabel tested ahead of QLabel; a null root gives an empty list.
 */
#include "wids/shown_texts.h"

#include "wids/elided_label.h"

#include <QAbstractButton>
#include <QLabel>

QStringList shownTexts(const QWidget* root, ShownButtons buttons) {
    QStringList texts;
    if (!root) return texts;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (auto* elided = qobject_cast<ElidedLabel*>(child)) texts.append(elided->text());
        else if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty()) texts.append(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(child);
                 buttons == ShownButtons::included && button && !button->text().isEmpty())
            texts.append(button->text());
    }
    return texts;
}
