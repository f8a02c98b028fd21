#pragma once

// The texts a page shows, as a sorted list: every visible label, button, elided line and field hint
// below `root`. Two pages that show the same thing in the same language give the same list, whatever
// their widgets' order or age.

#include "wids/elided_label.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <functional>

inline QStringList shownTexts(QWidget* root) {
    QStringList texts;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
        else if (auto* line = qobject_cast<ElidedLabel*>(widget)) text = line->text();
        else if (auto* field = qobject_cast<QLineEdit*>(widget)) text = field->placeholderText();
        if (!text.trimmed().isEmpty()) texts.append(text);
    }
    texts.sort();
    return texts;
}

// The same with every choice the visible drop-downs offer, and whatever `more` reads off each visible
// widget (tooltips, painted texts): what a page says in its language beyond its labels.
inline QStringList shownTextsAndChoices(QWidget* root, const std::function<void(QWidget*, QStringList&)>& more = {}) {
    QStringList texts = shownTexts(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root)) continue;
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        if (more) more(widget, texts);
    }
    texts.sort();
    return texts;
}
