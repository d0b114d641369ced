/*
 * Checks that OrvFsItem::getIcon() picks the icon IconGrabber gives for the item's kind: by
 * standard location for folders, by extension for files. Icons are compared by QIcon::cacheKey(),
 * which copies of one icon share but separately built icons do not, so both sides must come from
 * the same stored icon.
 */
#include <QStandardPaths>
#include <QtTest>

#include "filesystem/orvfsitem.h"
#include "platform/linux/icongrabber.h"

class TstOrvFsItemIcon : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this once before the first test function, so IconGrabber is set up before any
    // icon is asked for.
    void initTestCase() { IconGrabber::init(); }

    void folderIcons_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("specialType"); // -1: the generic folder icon
        QTest::newRow("desktop") << int(QStandardPaths::DesktopLocation) << 0;
        QTest::newRow("documents") << int(QStandardPaths::DocumentsLocation) << 1;
        QTest::newRow("music") << int(QStandardPaths::MusicLocation) << 4;
        QTest::newRow("movies") << int(QStandardPaths::MoviesLocation) << 5;
        QTest::newRow("pictures") << int(QStandardPaths::PicturesLocation) << 6;
        QTest::newRow("home") << int(QStandardPaths::HomeLocation) << 7;
        QTest::newRow("downloads") << int(QStandardPaths::DownloadLocation) << 8;
        QTest::newRow("fonts are no special folder here") << int(QStandardPaths::FontsLocation) << -1;
        // No location has to be -1, since 0 is DesktopLocation.
        QTest::newRow("none") << -1 << -1;
    }

    void folderIcons()
    {
        QFETCH(int, location);
        QFETCH(int, specialType);
        // The "music" row expects getSpecialFolderIcon(4); the "fonts" row, with -1, expects
        // getFolderIcon().
        const QIcon expected = specialType < 0 ? IconGrabber::getFolderIcon()
                                               : IconGrabber::getSpecialFolderIcon(specialType);
        OrvFsItem folder("f", OrvFsItem::Folder);
        folder.setStandardLocation(location);
        QCOMPARE(folder.getIcon().cacheKey(), expected.cacheKey());

        // A mirror shows its source's folder kind, not its own.
        OrvFsItem source("s", OrvFsItem::Folder);
        source.setStandardLocation(location);
        OrvFsItem copy("c", OrvFsItem::Folder);
        // Differs from the source in every row but "desktop", so a mirror using its own location
        // would fail there.
        copy.setStandardLocation(QStandardPaths::DesktopLocation);
        source.setLinkedCopy(&copy);
        QCOMPARE(copy.getIcon().cacheKey(), expected.cacheKey());
    }

    void fileIconComesFromItsExtension()
    {
        OrvFsItem file("report.pdf", OrvFsItem::File);
        file.setStandardLocation(QStandardPaths::DocumentsLocation); // ignored for files
        QCOMPARE(file.getIcon().cacheKey(), IconGrabber::getFileTypeIcon("pdf").cacheKey());
    }
};

QTEST_MAIN(TstOrvFsItemIcon)
#include "tst_orvfsitemicon.moc"
