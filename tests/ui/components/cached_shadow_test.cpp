// The kept shadow under floating cards and lit tiles: its pictures are shared, so shadows of one size
// and look blur once, and an emphasis that steps through looks (its opacity above all) blurs each
// look once however often it comes back.

#include "wids/cached_shadow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace detail_cached_shadow_test {

// A shown host with `count` cards of one size, each with a shadow of `look`; painted once.
struct Row {
    explicit Row(int count, const CachedShadow::Look& look) {
        host.resize(600, 200);
        for (int i = 0; i < count; ++i) {
            auto* card = new QWidget(&host);
            card->setGeometry(20 + i * 130, 40, 110, 80);
            shadows.append(CachedShadow::under(card, &host, look));
        }
        host.show();
        paint();
    }
    void paint() { host.grab(); }
    QWidget host;
    QList<CachedShadow*> shadows;
};

TEST(CachedShadow, OneSizeAndLookBlursOnceAndAReturningLookNotAgain) {
    const CachedShadow::Look lit{16, 14, QPoint(0, 4), QColor(30, 90, 200, 30)};
    const int before = CachedShadow::picturesMade();
    Row row(4, lit);
    EXPECT_EQ(CachedShadow::picturesMade() - before, 1) << "four cards of one size share one picture";

    // An emphasis fading in: the same blur at other opacities is the same picture.
    for (int alpha : {10, 20, 30}) {
        CachedShadow::Look faded = lit;
        faded.colour.setAlpha(alpha);
        for (CachedShadow* shadow : row.shadows) shadow->setLook(faded);
        row.paint();
    }
    EXPECT_EQ(CachedShadow::picturesMade() - before, 1);

    // Another blur is another picture, once; going back to the first makes none.
    CachedShadow::Look wider = lit;
    wider.blur = 8;
    for (int round = 0; round < 3; ++round) {
        for (CachedShadow* shadow : row.shadows) shadow->setLook(round % 2 ? lit : wider);
        row.paint();
    }
    EXPECT_EQ(CachedShadow::picturesMade() - before, 2);
}

// The shared picture drawn at the look's opacity is the picture made in the look's colour.
TEST(CachedShadow, TheSharedPictureAtTheLooksOpacityIsThePictureInItsColour) {
    const CachedShadow::Look look{20, 18, QPoint(0, 4), QColor(0, 0, 0, 60)};
    const QSize box(120, 60);
    const QImage direct = CachedShadow::picture(box, look, 1.0);
    QImage drawn(direct.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setOpacity(look.colour.alphaF());
        painter.drawPixmap(0, 0, CachedShadow::sharedPicture(box, look, 1.0));
    }
    int worst = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) worst = std::max(worst, std::abs(qAlpha(direct.pixel(x, y)) - qAlpha(drawn.pixel(x, y))));
    EXPECT_LE(worst, 2);
}

}  // namespace detail_cached_shadow_test
