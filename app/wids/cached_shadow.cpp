/*
 * Draws a blurred rounded shadow as a separate widget that follows its target. Moves, resizes,
 * shows and hides of the target and of the widgets between it and the host reach eventFilter(),
 * where follow() sets place, visibility and stacking again. Painting looks in three places: the
 * pixmap kept in the widget, the cache shared by the process, and at last picture(), which blurs a
 * mask and colours it. follow() and paintEvent() both rely on margin(), so they must agree on it
 * or the shadow lands off its target.
 */
#include "wids/cached_shadow.h"

#include <QCache>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace detail_cached_shadow {

// One pass of a box blur of the given reach over a line of `count` values `step` apart, in place.
void blurLine(uchar* first, int count, int step, int reach, std::vector<int>& line) {
    // Works from a copy, since the results overwrite values the window still has to subtract. The
    // running sum makes the cost independent of the reach; places past an end repeat the end
    // value, so `count` must be at least 1. With reach 1, the values 0, 90, 0 become 30, 30, 30.
    line.assign(count, 0);
    for (int i = 0; i < count; ++i) line[i] = first[i * step];
    const int width = 2 * reach + 1;
    int sum = 0;
    for (int i = -reach; i <= reach; ++i) sum += line[std::clamp(i, 0, count - 1)];
    for (int i = 0; i < count; ++i) {
        first[i * step] = static_cast<uchar>(sum / width);
        sum += line[std::min(i + reach + 1, count - 1)] - line[std::max(i - reach, 0)];
    }
}

// Three box passes each way come close to a Gaussian blur that fades out over about three reaches.
void blur(QImage& alpha, int reach) {
    // A blur below 3 device pixels gives a reach of 0 and keeps the mask's edge sharp.
    if (reach < 1) return;
    std::vector<int> line;
    const int w = alpha.width(), h = alpha.height(), stride = static_cast<int>(alpha.bytesPerLine());
    uchar* bits = alpha.bits();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) blurLine(bits + y * stride, w, 1, reach, line);
        for (int x = 0; x < w; ++x) blurLine(bits + x, h, stride, reach, line);
    }
}

// Room on each side for the blur plus the larger offset, whatever its direction: the default look
// needs 18 + 4 = 22.
int margin(const CachedShadow::Look& look) {
    return look.blur + std::max(std::abs(look.offset.x()), std::abs(look.offset.y()));
}

// What a picture depends on: the offset moves it and the colour's opacity is the painter's.
bool samePicture(const CachedShadow::Look& a, const CachedShadow::Look& b) {
    return a.radius == b.radius && a.blur == b.blur && a.colour.rgb() == b.colour.rgb();
}

// The pictures of every shadow, by what they depend on; bounded by their size in kilobytes.
QCache<QByteArray, QPixmap>& pictures() {
    static QCache<QByteArray, QPixmap> cache(8 * 1024);
    return cache;
}

int& made() {
    static int count = 0;
    return count;
}

}  // namespace detail_cached_shadow

using namespace detail_cached_shadow;

CachedShadow* CachedShadow::under(QWidget* target, QWidget* host, Look look, Stack stack) {
    return new CachedShadow(target, host, std::move(look), stack);
}

CachedShadow::CachedShadow(QWidget* target, QWidget* host, Look look, Stack stack)
    : QWidget(host), target_(target), look_(std::move(look)), stack_(stack) {
    setObjectName(QStringLiteral("cached-shadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The target and every widget between it and the host move it when they move or change size.
    for (QWidget* w = target; w && w != host; w = w->parentWidget()) w->installEventFilter(this);
    // A target that goes takes its shadow along, wherever the host stays.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void CachedShadow::setLook(Look look) {
    if (look == look_) return;
    look_ = std::move(look);
    // A new blur or offset changes the margin, so the geometry has to follow before the repaint.
    follow();
    update();
}

QImage CachedShadow::picture(QSize box, const Look& look, qreal devicePixelRatio) {
    const qreal ratio = std::max<qreal>(devicePixelRatio, 1.0);
    const QSize full = box + QSize(2 * look.blur, 2 * look.blur);
    QImage alpha((QSizeF(full) * ratio).toSize(), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        // The painter must end before the blur touches the image's bits, hence the scope.
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(look.blur, look.blur), QSizeF(box)), look.radius, look.radius);
        painter.fillPath(shape, Qt::black);
    }
    // Three passes of a third of the blur fade out over the whole of it. A 100 x 50 box with blur
    // 18 at ratio 2 gives a mask of 272 x 172 pixels and a reach of 12.
    blur(alpha, static_cast<int>(look.blur * ratio / 3));
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* from = alpha.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            to[x] = qPremultiply(qRgba(look.colour.red(), look.colour.green(), look.colour.blue(), look.colour.alpha() * from[x] / 255));
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

QPixmap CachedShadow::sharedPicture(QSize box, const Look& look, qreal devicePixelRatio) {
    // Opacity is levelled before the key is made, so looks that differ in opacity or offset alone
    // share one entry.
    Look opaque = look;
    opaque.colour.setAlpha(255);
    const QByteArray key = QByteArray::number(box.width()) + 'x' + QByteArray::number(box.height()) + ' ' + QByteArray::number(look.radius) + ' ' +
                           QByteArray::number(look.blur) + ' ' + QByteArray::number(opaque.colour.rgba()) + ' ' + QByteArray::number(devicePixelRatio);
    if (const QPixmap* kept = pictures().object(key)) return *kept;
    auto* made = new QPixmap(QPixmap::fromImage(picture(box, opaque, devicePixelRatio)));
    ++detail_cached_shadow::made();
    // The cache owns `made` once it is inserted and may delete it on a later insert, so the caller
    // gets a copy.
    const QPixmap result = *made;
    const qint64 kilobytes = qint64(made->width()) * made->height() * 4 / 1024 + 1;
    // A cost above the cache's limit would make insert() delete the picture at once; capped, it is
    // kept and pushes others out.
    pictures().insert(key, made, int(std::min<qint64>(kilobytes, pictures().maxCost())));
    return result;
}

int CachedShadow::picturesMade() { return detail_cached_shadow::made(); }

bool CachedShadow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CachedShadow::follow() {
    if (!target_ || !parentWidget()) return;
    const int m = margin(look_);
    const QRect box(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
    // The margin goes on all four sides: a 100 x 50 target at (10, 20) with margin 22 gives a
    // shadow of 144 x 94 at (-12, -2).
    setGeometry(box.adjusted(-m, -m, m, m));
    // Asks whether the target would show if the host did, so the answer holds before the host is
    // first shown.
    setVisible(target_->isVisibleTo(parentWidget()));
    // stackUnder() works among siblings, so this climbs to the ancestor of the target that is a
    // direct child of the host.
    QWidget* branch = target_;
    while (branch && branch->parentWidget() != parentWidget()) branch = branch->parentWidget();
    if (stack_ == Stack::belowTarget && branch)
        stackUnder(branch);
    else
        lower();
}

void CachedShadow::paintEvent(QPaintEvent* event) {
    if (!target_) return;
    const qreal ratio = devicePixelRatioF();
    if (kept_.isNull() || keptFor_ != target_->size() || keptRatio_ != ratio || !samePicture(keptLook_, look_)) {
        kept_ = sharedPicture(target_->size(), look_, ratio);
        keptFor_ = target_->size();
        keptRatio_ = ratio;
        keptLook_ = look_;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setOpacity(look_.colour.alphaF());
    // The margin beyond the blur is what the offset moves in: by default 22 - 18 = 4, so the
    // picture is drawn at (4, 8).
    const int at = margin(look_) - look_.blur;
    painter.drawPixmap(QPoint(at + look_.offset.x(), at + look_.offset.y()), kept_);
}
