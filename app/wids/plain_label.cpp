#include "wids/plain_label.h"

#include "theme/app_theme.h"
#include "wids/long_text_label.h"

#include <QEvent>

QLabel* plainLabel(const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, bool wrap, QWidget* parent) {
    return stylePlainLabel(new QLabel(parent), text, pixelSize, weight, colour, wrap);
}

namespace detail_plain_label {

constexpr const char* kRole = "plainLabelRole";

void paint(QLabel* label, ColorRole colour) {
    QPalette p = label->palette();
    if (p.color(QPalette::WindowText) == AppTheme::current()[colour]) return;
    p.setColor(QPalette::WindowText, AppTheme::current()[colour]);
    label->setPalette(p);
}

// A style sheet set anew above the label (a card that takes the new theme after the label did)
// polishes the label again and hands it back the palette it had before: the label takes its role's
// colour again whenever its palette changes.
class KeepsItsColour : public QObject {
public:
    explicit KeepsItsColour(QLabel* label) : QObject(label) { label->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
            auto* label = static_cast<QLabel*>(watched);
            paint(label, ColorRole(label->property(kRole).toInt()));
        }
        return false;
    }
};

}  // namespace detail_plain_label

void setPlainLabelColour(QLabel* label, ColorRole colour) {
    using namespace detail_plain_label;
    // The role stays with the label: a theme switch gives it the new scheme's colour where it stands.
    if (!label->property(kRole).isValid()) {
        QObject::connect(&AppTheme::notifier(), &AppTheme::changed, label, [label] { paint(label, ColorRole(label->property(kRole).toInt())); });
        new KeepsItsColour(label);
    }
    label->setProperty(kRole, int(colour));
    paint(label, colour);
}
