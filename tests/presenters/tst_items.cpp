/*
 * Renders an icon-and-text item into an image and reads the pixels back, then drives the
 * deleted-files proxy with small in-memory models to see which rows it lets through and what its
 * header says. The item tests share makeItem, which fixes the sizes the expected geometry is
 * worked out from, and iconColumns, which finds the painted icon by its colour. Qt Test runs init
 * and cleanup around each test function and each data row, so the look is installed afresh for
 * every case.
 */
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include "gui/delegates/icontextitem.h"
#include "gui/guiutils.h"
#include "gui/models/deletedfilesproxy.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"

using namespace gui_test;

namespace {

// Pure red, compared exactly in iconColumns. Blue text blended into a white background keeps its
// blue channel high, so a text pixel is not taken for the icon.
const QColor kIconColor(255, 0, 0);

// Left and right columns of the icon's pixels, -1 when none.
QPair<int, int> iconColumns(const QImage& image)
{
    int left = -1;
    int right = -1;
    // Columns are walked left to right: the first hit sets left and later hits move right on, so
    // an icon over columns 4 to 13 gives (4, 13).
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == kIconColor) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return qMakePair(left, right);
}

} // namespace

class TestItems : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void iconPlaces_data();
    void iconPlaces();
    void emptyTextSize();
    void proxyKeepsDeletedItems();
    void proxyHeader();
    void proxyHeaderFollowsLanguage();

private:
    // The expected sizes in the tests come from these numbers: an icon 10 wide and 12 high, with 4
    // between it and the text. Width and height differ, so a mix-up of the two would show.
    IconTextItem makeItem(const QString& text, int position) const
    {
        IconTextItem item;
        item.text = text;
        item.textColor = QColor(0, 0, 255);
        QPixmap icon(10, 12);
        icon.fill(kIconColor);
        item.icon = icon;
        item.font = GuiUtils::createFont(12, false, false);
        item.iconPosition = position;
        item.spacing = 4;
        return item;
    }

    GuiTestLook m_look;
};

void TestItems::iconPlaces_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("right of the text") << 1;
    QTest::newRow("left of the text") << 0;
    QTest::newRow("unknown position: at the left") << 7;
}

void TestItems::iconPlaces()
{
    QFETCH(int, position);
    const IconTextItem item = makeItem(QStringLiteral("Show More"), position);
    const int textWidth = GuiUtils::textWidth(item.text, item.font);
    QVERIFY(textWidth > 0);
    QCOMPARE(item.size(), QSize(textWidth + 4 + 10, 12));
    const QPoint topLeft(5, 3);
    // The item is painted at (5, 3) in an image 20 wider and 10 higher than itself, so 15 columns
    // stay free on the right and an icon drawn too far over would still be found.
    QImage image(item.size() + QSize(20, 10), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Green is neither the text's blue nor a new painter's black, so the pen check after paint()
    // can tell a restored pen from one left changed or reset.
    painter.setPen(Qt::green);
    item.paint(&painter, topLeft);
    // The painter's state comes back as it was.
    QCOMPARE(painter.pen().color(), QColor(Qt::green));
    painter.end();

    const QPair<int, int> icon = iconColumns(image);
    // Position 1 puts the icon after the text: 5 + textWidth + 4. Positions 0 and 7 both expect
    // column 5. The icon is 10 wide, hence the last column at left + 9.
    const int left = position == 1 ? topLeft.x() + textWidth + 4 : topLeft.x();
    QCOMPARE(icon.first, left);
    QCOMPARE(icon.second, left + 9);
    if (position == 1)
        QCOMPARE(icon.second, topLeft.x() + item.size().width() - 1); // on the item's right edge
    // Some text is drawn, in the item's colour.
    bool textSeen = false;
    for (int x = 0; x < image.width() && !textSeen; ++x) {
        for (int y = 0; y < image.height() && !textSeen; ++y) {
            const QColor c = image.pixelColor(x, y);
            // Glyph edges are blended with the background, so a range is accepted instead of exact
            // blue. White fails on its red channel, the icon on its blue one.
            textSeen = c.blue() > 200 && c.red() < 100;
        }
    }
    QVERIFY(textSeen);
}

void TestItems::emptyTextSize()
{
    const IconTextItem item = makeItem(QString(), 1);
    // The spacing counts even without text: 4 + 10 = 14 wide, with the icon in columns 4 to 13.
    QCOMPARE(item.size(), QSize(4 + 10, 12));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(&painter, QPoint(0, 0));
    painter.end();
    QCOMPARE(iconColumns(image), qMakePair(4, 13));
}

void TestItems::proxyKeepsDeletedItems()
{
    QStandardItemModel source;
    // Rows 0 and 4 hold the number 0 and row 11 the text "0", which converts to it. Row 9 has no
    // value and row 10 does not parse; QVariant::toInt() returns 0 for both, so comparing the
    // converted number alone would wrongly let them in.
    const QList<QVariant> types{0, 1, 2, 3, 0, 4, 5, 6, 7, QVariant(), QStringLiteral("not a number"), QStringLiteral("0")};
    for (int i = 0; i < types.size(); ++i) {
        auto* item = new QStandardItem(QStringLiteral("row %1").arg(i));
        if (types.at(i).isValid())
            item->setData(types.at(i), DeletedFilesProxy::ActivityTypeRole);
        source.appendRow(item);
    }
    DeletedFilesProxy proxy;
    // Attached before the source model is set, so it also watches the reset and the later row
    // insertion; a broken model rule is reported as a test failure.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&source);
    QStringList shown;
    for (int r = 0; r < proxy.rowCount(); ++r)
        shown << proxy.index(r, 0).data().toString();
    QCOMPARE(shown, (QStringList{QStringLiteral("row 0"), QStringLiteral("row 4"), QStringLiteral("row 11")}));
    // A row that becomes a deletion is taken in.
    source.item(1)->setData(0, DeletedFilesProxy::ActivityTypeRole);
    // Row 1 held 1 and was hidden; with 0 it joins rows 0, 4 and 11.
    QCOMPARE(proxy.rowCount(), 4);
}

void TestItems::proxyHeader()
{
    QStandardItemModel source(2, 2);
    source.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("When")});
    DeletedFilesProxy proxy;
    proxy.setSourceModel(&source);
    // The proxy words column 0 itself and passes on the source's title for the others; vertical
    // headers give nothing, whichever of the two roles is asked for.
    QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Deleted File(s)"));
    QCOMPARE(proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("When"));
    QVERIFY(!proxy.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!proxy.headerData(0, Qt::Vertical, Qt::SizeHintRole).isValid());
}

void TestItems::proxyHeaderFollowsLanguage()
{
    QStandardItemModel source(1, 1);
    DeletedFilesProxy proxy;
    proxy.setSourceModel(&source);
    TestTranslator translator;
    // The translation is looked up under the context "QSortFilterProxyModel", so an entry under
    // another class name would not be found.
    translator.add("QSortFilterProxyModel", "Deleted File(s)", QStringLiteral("Fichiers supprimés"));
    translator.install();
    // The text is read when asked for, not on every header request.
    QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Deleted File(s)"));
    // Created after the translator is installed, so the one signal counted comes from
    // retranslate().
    QSignalSpy changed(&proxy, &QAbstractItemModel::headerDataChanged);
    proxy.retranslate();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fichiers supprimés"));
    translator.install(false);
}

ORV_GUI_TEST_MAIN(TestItems)
#include "tst_items.moc"
