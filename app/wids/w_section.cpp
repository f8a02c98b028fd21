/*
 * Groups widgets under an optional title in a rounded body, in one of two layouts. The children
 * are searched for form controls first: if one is found, all rows get form margins and gaps,
 * otherwise they sit edge to edge with dividers between them. The choice is made once in the
 * constructor and holds for the whole section.
 */
#include "wids/w_section.h"

#include "theme/app_theme.h"
#include "wids/app_form.h"
#include "wids/app_labeled_field.h"
#include "wids/plain_label.h"
#include "wids/rounded_box.h"
#include "wids/value_text.h"
#include "wids/w_tile.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace detail_w_section {


// A divider 1 thick in the outline-variant colour, 16 in from the start edge.
class Divider : public QWidget {
public:
    Divider() {
        setObjectName(QStringLiteral("wSectionDivider"));
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QRect line = rect();
        // In a width of 200 the line covers 0 to 183 from right to left and 16 to 199 from left to
        // right, 184 pixels either way.
        if (layoutDirection() == Qt::RightToLeft) line.setRight(line.right() - 16);
        else line.setLeft(16);
        painter.fillRect(line, AppTheme::current()[ColorRole::outlineVariant]);
    }
};

}  // namespace detail_w_section

// Searches depth first and stops at the first hit. A Wtile ends the search of its branch, so a
// control inside a tile does not turn the section into a form; a null widget counts as holding
// none.
bool WSection::containsFormControl(const QWidget* widget) {
    if (!widget) return false;
    if (qobject_cast<const AppFormField*>(widget) || qobject_cast<const AppLabeledField*>(widget)) return true;
    if (qobject_cast<const Wtile*>(widget)) return false;
    for (const QObject* child : widget->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child); w && containsFormControl(w)) return true;
    }
    return false;
}

WSection::WSection(std::optional<QString> title, QList<QWidget*> children, std::optional<Qt::LayoutDirection> textDirection, QWidget* parent)
    : QWidget(parent), body_(new RoundedBox(12, RoundedBox::role(ColorRole::surface))), formMode_(false) {
    setObjectName(QStringLiteral("wSection"));
    if (textDirection) setLayoutDirection(*textDirection);
    // This has to be settled before any row is placed, since one form control in any child changes
    // the margins and spacing for all of them. Once it is true, the remaining children are not
    // searched.
    for (QWidget* child : children) formMode_ = formMode_ || containsFormControl(child);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(6);
    // Only a missing title leaves the label out; an empty string still creates one.
    if (title) {
        title_ = plainLabel(*title, TextStyles::caption, QFont::DemiBold, ColorRole::onSurfaceVariant, false, this);
        title_->setObjectName(QStringLiteral("wSectionTitle"));
        alignToStart(title_);
        column->addWidget(title_);
    }
    body_->setParent(this);
    body_->setObjectName(QStringLiteral("wSectionBody"));
    auto* inner = new QVBoxLayout(body_);
    if (formMode_) {
        inner->setContentsMargins(12, 12, 12, 12);
        inner->setSpacing(kFormGap);
        for (QWidget* child : children) {
            // Rows without a padding of their own sit flush in a form.
            QList<Wtile*> tiles = child->findChildren<Wtile*>();
            // findChildren returns descendants only, so a child that is itself a tile is added by
            // hand.
            if (auto* tile = qobject_cast<Wtile*>(child)) tiles.append(tile);
            for (Wtile* tile : tiles) {
                // A tile that brings its own padding keeps it; the others get zero margins, as the
                // body's 12 already surround the rows.
                if (!tile->hasOwnPadding()) tile->setSectionPadding(QMargins());
            }
            inner->addWidget(child);
        }
    } else {
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        for (int i = 0; i < children.size(); ++i) {
            // The first row gets no divider above it, so three children give two dividers, and one
            // child or none gives zero.
            if (i > 0) {
                inner->addWidget(new detail_w_section::Divider);
                ++dividers_;
            }
            inner->addWidget(children[i]);
        }
    }
    column->addWidget(body_);
}
