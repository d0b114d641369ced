/*
 * Checks the pixmaps that item delegates draw, the toggling of check values in a model, and the
 * sprite strips. The icon cache is asked by kind, 0 checked, 1 partly checked and 2 unchecked, and
 * by a state from 0 to 2; pairs without an image must give a null pixmap. The toggle tests use the
 * same three values as model data. The sprite cache hands out null pixmaps until loadSprites() has
 * run.
 */
#include <QImage>
#include <QStandardItemModel>

#include "gui/guiutils.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/spritecache.h"
#include "gui/skin/uiscale.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// Records what the delegates' toggle writes.
class RecordingModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Notes the write before passing it on, so a write that the base class rejects, such as one to
    // an invalid index, is recorded as well.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        writes << qMakePair(index, value);
        return QStandardItemModel::setData(index, value, role);
    }
    QList<QPair<QModelIndex, QVariant>> writes;
};

// The toggle receives the role as an argument, and QStandardItemModel stores values under custom
// roles like this one.
constexpr int kCheckRole = Qt::UserRole + 4;

} // namespace

class TestPixmapCaches : public QObject
{
    Q_OBJECT
private slots:
    void iconCacheRendersFifteenImages_data();
    void iconCacheRendersFifteenImages();
    void iconCachePairs_data();
    void iconCachePairs();
    void toggleCheckValue_data();
    void toggleCheckValue();
    void toggleWithoutModelWritesChecked();
    void spriteStrips();
};

void TestPixmapCaches::iconCacheRendersFifteenImages_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("side");
    QTest::newRow("1.0") << 1.0f << 16;
    // The side follows from the scale: 16 * 1.25 = 20.
    QTest::newRow("1.25") << 1.25f << 20;
}

void TestPixmapCaches::iconCacheRendersFifteenImages()
{
    QFETCH(float, factor);
    QFETCH(int, side);
    GuiTestLook look;
    // The scale is installed before the cache is created and asked for sizes.
    look.installScale(factor);
    DelegateIconCache cache;
    QCOMPARE(cache.checkBoxSize(), QSize(side, side));
    QCOMPARE(cache.radioButtonSize(), QSize(side, side));
    int images = 0;
    for (int kind = 0; kind <= 2; ++kind) {
        for (uint state = 0; state <= 2; ++state) {
            for (const QPixmap& pixmap : {cache.checkBoxPixmap(kind, state), cache.radioButtonPixmap(kind, state)}) {
                // Radio buttons have no partly checked image, so kind 1 gives null in its three
                // states. Of the 3 * 3 * 2 = 18 requests, 15 return an image.
                if (pixmap.isNull())
                    continue;
                QCOMPARE(pixmap.size(), QSize(side, side));
                ++images;
            }
        }
    }
    QCOMPARE(images, 15);
}

void TestPixmapCaches::iconCachePairs_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<int>("kind");
    // The rows write 0u and 3u because QtTest insists that a value has exactly the type of its
    // column.
    QTest::addColumn<uint>("state");
    QTest::addColumn<QString>("image"); // empty: a null pixmap

    // The first index is the kind and the second the state, in the order normal, active, hover.
    const char* checkImages[3][3] = {
        {"check_on_16_16", "check_on_active", "check_on_hover"},
        {"partial_check_16_16", "partial_check_active", "partial_check_hover"},
        {"check_off_16_16", "check_off_active", "check_off_hover"},
    };
    for (int kind = 0; kind <= 2; ++kind)
        for (uint state = 0; state <= 2; ++state)
            QTest::addRow("check box %d/%u", kind, state)
                << false << kind << state << QStringLiteral(":/common/%1.svg").arg(QLatin1String(checkImages[kind][state]));
    const char* radioImages[2][3] = {
        {"radio_checked_16_16", "radio_checked_active", "radio_checked_hover"},
        {"radio_unchecked_16_16", "radio_unchecked_active", "radio_unchecked_hover"},
    };
    // Two image rows stand for kinds 0 and 2, hence row * 2; kind 1 gets its own row below with an
    // empty image name.
    for (int row = 0; row < 2; ++row)
        for (uint state = 0; state <= 2; ++state)
            QTest::addRow("radio %d/%u", row * 2, state)
                << true << row * 2 << state << QStringLiteral(":/common/%1.svg").arg(QLatin1String(radioImages[row][state]));
    QTest::newRow("radio partly checked") << true << 1 << 0u << QString();
    QTest::newRow("check box state 3") << false << 0 << 3u << QString();
    QTest::newRow("check box kind 3") << false << 3 << 0u << QString();
    QTest::newRow("check box kind -1") << false << -1 << 0u << QString();
}

void TestPixmapCaches::iconCachePairs()
{
    QFETCH(bool, radio);
    QFETCH(int, kind);
    QFETCH(uint, state);
    QFETCH(QString, image);
    DelegateIconCache cache;
    const QPixmap pixmap = radio ? cache.radioButtonPixmap(kind, state) : cache.checkBoxPixmap(kind, state);
    if (image.isEmpty()) {
        QVERIFY(pixmap.isNull());
        return;
    }
    QVERIFY(!pixmap.isNull());
    // The expected image is rendered here from the named file, so a pair mapped to the wrong file
    // shows up as different pixels.
    QCOMPARE(pixmap.toImage(), GuiUtils::svgToPixmap(image).toImage());
}

void TestPixmapCaches::toggleCheckValue_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // The cycle has two steps, 0 to 2 and 2 to 0; a partly checked item joins it at 0 and is never
    // toggled back to 1.
    QTest::newRow("checked becomes unchecked") << 0 << 2;
    QTest::newRow("partly checked becomes checked") << 1 << 0;
    QTest::newRow("unchecked becomes checked") << 2 << 0;
}

void TestPixmapCaches::toggleCheckValue()
{
    QFETCH(int, before);
    QFETCH(int, after);
    // The second row holds the same value and must keep it, which shows that the toggle writes to
    // the given index alone.
    QStandardItemModel model(2, 1);
    const QModelIndex index = model.index(1, 0);
    model.setData(index, before, kCheckRole);
    model.setData(model.index(0, 0), before, kCheckRole);
    DelegateIconCache::toggleCheckValue(&model, index, kCheckRole);
    QCOMPARE(model.data(index, kCheckRole).toInt(), after);
    QCOMPARE(model.data(model.index(0, 0), kCheckRole).toInt(), before);
}

void TestPixmapCaches::toggleWithoutModelWritesChecked()
{
    RecordingModel model(1, 1);
    // An invalid index has no value to read, and an empty QVariant converts to 0. The expected 2
    // is what toggling from 0 gives.
    DelegateIconCache::toggleCheckValue(&model, QModelIndex(), kCheckRole);
    QCOMPARE(model.writes.size(), 1);
    QVERIFY(!model.writes.first().first.isValid());
    QCOMPARE(model.writes.first().second.toInt(), 2);
    // With a null model the call must return without writing, so the count stays at 1.
    DelegateIconCache::toggleCheckValue(nullptr, model.index(0, 0), kCheckRole);
    QCOMPARE(model.writes.size(), 1);
}

void TestPixmapCaches::spriteStrips()
{
    SpriteCache cache;
    // Asked before loading, a valid number still gives a null pixmap.
    QVERIFY(cache.getSprite(1).isNull());
    cache.loadSprites();
    QCOMPARE(cache.getSprite(0).size(), QSize(830, 7500));
    QCOMPARE(cache.getSprite(1).size(), QSize(200, 7200));
    QCOMPARE(cache.getSprite(2).size(), QSize(380, 23800));
    QVERIFY(cache.getSprite(3).isNull());
    QVERIFY(cache.getSprite(-1).isNull());
    // Frames of whole pixels at twice the nominal size.
    QCOMPARE(cache.getSprite(0).height() % 30, 0);
    // Integer division would hide a remainder, but the exact heights are checked above: 60 * 120 =
    // 7200 and 85 * 280 = 23800.
    QCOMPARE(cache.getSprite(1).height() / 60, 120);
    QCOMPARE(cache.getSprite(2).height() / 85, 280);
    // Copies share the decoded strip.
    QCOMPARE(cache.getSprite(2).cacheKey(), cache.getSprite(2).cacheKey());
}

ORV_GUI_TEST_MAIN(TestPixmapCaches)
#include "tst_pixmapcaches.moc"
