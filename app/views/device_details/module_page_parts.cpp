#include "views/device_details/module_page_parts.h"

#include "platform/navigator.h"
#include "theme/app_theme.h"
#include "views/home/module_section_layout.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace detail_module_page_parts {

// A title that opens something: pressed with the mouse at its point, from the keyboard at its centre.
class TappableTitle : public QLabel {
public:
    TappableTitle(const QString& text, std::function<void(QPoint)> onTap) : onTap_(std::move(onTap)) {
        setText(text);
        setTextFormat(Qt::PlainText);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->globalPosition().toPoint(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_(pressedAt_);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            onTap_(mapToGlobal(rect().center()));
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    std::function<void(QPoint)> onTap_;
    QPoint pressedAt_;
};

}  // namespace detail_module_page_parts

bool ModulePageParts::controlLayoutWide(double width) { return DeviceControlLayout(DeviceControlLayout::textScaler(), width).wide; }

QWidget* ModulePageParts::controlGrid(const QList<QWidget*>& tiles, double width) {
    const bool wide = controlLayoutWide(width);
    const int gap = wide ? 14 : 10;
    auto* grid = new SectionGrid(
        [](int w) { return DeviceControlLayout(DeviceControlLayout::textScaler(), w).columns(); },
        [](int w) {
            const DeviceControlLayout layout(DeviceControlLayout::textScaler(), w);
            return layout.wide ? int(std::lround(96 + 48 * (layout.textScale - 1))) : 76;
        },
        gap, gap);
    grid->setObjectName(QStringLiteral("controlGrid"));
    for (QWidget* tile : tiles) grid->addTile(tile);
    return grid;
}

QWidget* ModulePageParts::sensorCards(const QList<QWidget*>& cards) {
    auto* grid = new SectionGrid(
        [](int w) {
            const DeviceControlLayout layout(DeviceControlLayout::textScaler(), w);
            return layout.wide && w >= 720 * layout.textScale + 12 ? 2 : 1;
        },
        [](int) { return -1; }, 12, 12);
    grid->setObjectName(QStringLiteral("sensorCards"));
    for (QWidget* card : cards) grid->addTile(card);
    return grid;
}

QWidget* ModulePageParts::sectionTitle(const QString& text, std::function<void(QPoint)> onTap) {
    QLabel* label = onTap ? new detail_module_page_parts::TappableTitle(text, std::move(onTap)) : plainLabel(text, TextStyles::caption, QFont::Bold, std::nullopt, false);
    QFont font = label->font();
    font.setPixelSize(TextStyles::caption);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setFixedHeight(36);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    label->setObjectName(QStringLiteral("sectionTitle"));
    return label;
}

QWidget* ModulePageParts::emptyTile() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("emptyTile"));
    return box;
}

void ModulePageParts::popToFirstRoute() {
    while (Navigator::canPop()) Navigator::pop();
}
