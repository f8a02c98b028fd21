#include "wids/c_app_bar2.h"

#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/adaptive.h"
#include "wids/embedded_page.h"
#include "wids/text_bounds.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace detail_c_app_bar2 {

constexpr int kPadding = 8;
// A title (a module's or a user's name, say) is measured up to this many characters: a bar shows far
// fewer, and the rest would only cost its measuring.
constexpr qsizetype kShownTitle = 200;

}  // namespace detail_c_app_bar2

CAppBar2::CAppBar2(const QString& title, QWidget* parent)
    : QWidget(parent), back_(new QToolButton(this)), titleLabel_(new QLabel(this)) {
    setObjectName(QStringLiteral("cAppBar"));
    back_->setObjectName(QStringLiteral("appBarBack"));
    back_->setIconSize({24, 24});
    back_->setFixedSize(40, 40);
    back_->setCursor(Qt::PointingHandCursor);
    connect(back_, &QToolButton::clicked, this, [] { Navigator::pop(); });
    titleLabel_->setObjectName(QStringLiteral("appBarTitle"));
    titleLabel_->setTextFormat(Qt::PlainText);
    title_ = title;
    titleLabel_->setText(shownPrefix(title, detail_c_app_bar2::kShownTitle));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &CAppBar2::restyle);
    restyle();
    refresh();
}

void CAppBar2::setTitle(const QString& title) {
    title_ = title;
    titleLabel_->setText(shownPrefix(title, detail_c_app_bar2::kShownTitle));
    arrange();
}

QString CAppBar2::title() const { return title_; }

void CAppBar2::setTitleWidget(QWidget* title) {
    delete titleWidget_;
    titleWidget_ = title;
    if (title) title->setParent(this);
    titleLabel_->setVisible(!title);
    arrange();
}

void CAppBar2::setActions(const QList<QWidget*>& actions) {
    for (const QPointer<QWidget>& old : actions_) delete old;
    actions_.clear();
    for (QWidget* action : actions) {
        action->setParent(this);
        action->show();
        actions_.append(action);
    }
    arrange();
}

void CAppBar2::setLeading(QWidget* leading) {
    if (leading != leading_) {
        delete leading_;
        leading_ = leading;
        if (leading) {
            leading->setParent(this);
            leading->show();
        }
    }
    refresh();  // a leading control that was hidden or shown takes or gives back its room
}

void CAppBar2::setBackgroundColor(std::optional<QColor> color) {
    background_ = color;
    update();
}

void CAppBar2::setToolbarHeight(int height) {
    toolbarHeight_ = height;
    updateGeometry();
}

void CAppBar2::setTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

bool CAppBar2::isEmbedded() const { return EmbeddedPage::of(this); }

bool CAppBar2::isTitleCentred() const {
    const QWidget* top = window();
    return !isEmbedded() && (top ? top->width() : width()) < AdaptiveBreakpoints::kDesktop;
}

QSize CAppBar2::sizeHint() const { return {360, isEmbedded() ? 44 : toolbarHeight_}; }
QSize CAppBar2::minimumSizeHint() const { return {0, sizeHint().height()}; }

void CAppBar2::restyle() {
    const ColorScheme& s = AppTheme::current();
    QFont font = titleLabel_->font();
    font.setPixelSize(TextStyles::titleLarge);
    font.setWeight(QFont::DemiBold);
    titleLabel_->setFont(font);
    QPalette p = titleLabel_->palette();
    p.setColor(QPalette::WindowText, s[ColorRole::onSurface]);
    titleLabel_->setPalette(p);
    // The arrow points to the start edge: mirrored in right-to-left languages.
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 2.0);
    QPixmap arrow = AppIcons::pixmap(QStringLiteral("arrow_back"), s[ColorRole::onSurface], 24, ratio);
    if (layoutDirection() == Qt::RightToLeft) {
        arrow = QPixmap::fromImage(arrow.toImage().mirrored(true, false));
        arrow.setDevicePixelRatio(ratio);
    }
    back_->setIcon(QIcon(arrow));
    update();
}

void CAppBar2::refresh() {
    const bool automatic = !leading_ && !isEmbedded() && Navigator::canPop();
    back_->setVisible(automatic);
    updateGeometry();
    arrange();
}

void CAppBar2::arrange() {
    using detail_c_app_bar2::kPadding;
    const int h = height();
    const QRect bar = rect();
    int start = kPadding;
    QWidget* leading = leading_ ? (leading_->isHidden() ? nullptr : leading_.data()) : (back_->isHidden() ? nullptr : back_);
    if (leading) {
        const QSize size = leading->sizeHint().expandedTo(leading->minimumSize()).boundedTo(leading->maximumSize());
        const QRect r(start, (h - size.height()) / 2, size.width(), size.height());
        leading->setGeometry(QStyle::visualRect(layoutDirection(), bar, r));
        start += size.width() + 8;
    } else {
        start += 8;
    }
    int end = width() - kPadding;
    for (auto it = actions_.crbegin(); it != actions_.crend(); ++it) {
        QWidget* action = *it;
        if (!action || action->isHidden()) continue;  // a hidden action takes no room
        const QSize size = action->sizeHint();
        end -= size.width();
        action->setGeometry(QStyle::visualRect(layoutDirection(), bar, QRect(end, (h - size.height()) / 2, size.width(), size.height())));
        end -= 4;
    }
    QWidget* title = titleWidget_ ? titleWidget_.data() : titleLabel_;
    // The title text whole when it fits its room, otherwise cut with an ellipsis at its end (measured
    // from the whole text: the label may hold a cut one).
    const QString shown = shownPrefix(title_, detail_c_app_bar2::kShownTitle);
    const QFontMetrics metrics = titleLabel_->fontMetrics();
    const int labelExtra = titleLabel_->sizeHint().width() - metrics.horizontalAdvance(titleLabel_->text());
    const int natural = title == titleLabel_ ? metrics.horizontalAdvance(shown) + labelExtra : title->sizeHint().width();
    QRect r;
    if (isTitleCentred()) {
        // Centred in the whole bar, as far as the leading control and the actions leave room.
        const int room = std::max(0, std::min(width() / 2 - start, end - width() / 2));
        const int w = std::min(natural, 2 * room);
        r = QRect(width() / 2 - w / 2, 0, w, h);
        if (titleLabel_ == title) titleLabel_->setAlignment(Qt::AlignCenter);
    } else {
        r = QRect(start, 0, std::max(0, std::min(natural, end - start)), h);
        if (titleLabel_ == title)
            titleLabel_->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                                      (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }
    title->setGeometry(QStyle::visualRect(layoutDirection(), bar, r));
    if (title == titleLabel_) {
        // Set only when it changes: a new text asks the bar to arrange again.
        const QString fitted = r.width() < natural ? metrics.elidedText(shown, Qt::ElideRight, std::max(0, r.width() - labelExtra)) : shown;
        if (titleLabel_->text() != fitted) titleLabel_->setText(fitted);
    }
}

void CAppBar2::paintEvent(QPaintEvent*) {
    if (transparent_) return;
    QPainter painter(this);
    painter.fillRect(rect(), background_.value_or(AppTheme::current()[ColorRole::surface]));
}

bool CAppBar2::event(QEvent* event) {
    // A child asks for another size, or an action is shown or hidden: the bar has no layout of its
    // own, so it places its parts again.
    if (event->type() == QEvent::LayoutRequest) arrange();
    return QWidget::event(event);
}

void CAppBar2::resizeEvent(QResizeEvent*) { arrange(); }

void CAppBar2::showEvent(QShowEvent*) {
    if (window() != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        if (watchedWindow_ && watchedWindow_ != this) watchedWindow_->installEventFilter(this);
    }
    refresh();
}

void CAppBar2::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        restyle();
        arrange();
    }
    QWidget::changeEvent(event);
}

bool CAppBar2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) arrange();
    return QWidget::eventFilter(watched, event);
}
