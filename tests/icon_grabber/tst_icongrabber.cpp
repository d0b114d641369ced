/*
 * Checks IconGrabber through its static interface: which cache key a path gets, which icons share
 * an entry, and what empties or shrinks the cache. The files and folders are made in a temporary
 * directory, and initTestCase() points HOME and XDG_CONFIG_HOME into it before IconGrabber::init()
 * runs. The cache outlives a single test, so init() sets the light theme before each test and data
 * row, and the exact entry counts rely on that leaving the cache empty.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/icongrabber.h"

class TstIconGrabber : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the full path, or an empty string if the file can't be opened. The name may hold
    // folders, as in "x/one.exe"; a second call with the same name overwrites the file.
    QString makeFile(const QString& name, bool executable = false)
    {
        const QString path = m_dir.filePath(name);
        // QFile::open() makes no folders, so the parent has to exist first; mkpath() also succeeds
        // when it is already there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write("x");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    QString makeDir(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // A failed check returns from this helper alone: the test is marked as failed, yet its caller
    // runs on.
    static void checkSizes(const QIcon& icon)
    {
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(48, 48)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The home's Desktop is the special one; QStandardPaths read the variables on each call.
        qputenv("HOME", makeDir(QStringLiteral("home")).toUtf8());
        // QStandardPaths looks here for user-dirs.dirs. The new folder has none, so the Desktop
        // falls back to the one under HOME.
        qputenv("XDG_CONFIG_HOME", makeDir(QStringLiteral("home/.config")).toUtf8());
        makeDir(QStringLiteral("home/Desktop"));
        QCOMPARE(QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0),
                 m_dir.filePath(QStringLiteral("home/Desktop")));
        IconGrabber::init();
    }

    void init() { IconGrabber::setTheme(os_themes::Light); }

    // The folder column is what cacheKey() must write to its flag, not whether the path is a
    // directory: "/", "Tool.app" and the home's Desktop are directories too, but have keys of
    // their own and expect false.
    void cacheKeys_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("folder");
        QTest::newRow("root") << "/" << "/" << false;
        QTest::newRow("extension") << makeFile(QStringLiteral("a.txt")) << "txt" << false;
        QTest::newRow("upper-case extension") << makeFile(QStringLiteral("b.PDF")) << "PDF" << false;
        QTest::newRow("exe by name") << makeFile(QStringLiteral("setup.exe")) << "setup.exe" << false;
        QTest::newRow("app by name") << makeDir(QStringLiteral("Tool.app")) << "Tool.app" << false;
        QTest::newRow("binary") << makeFile(QStringLiteral("run"), true) << "nosfxbinary" << false;
        QTest::newRow("plain file") << makeFile(QStringLiteral("README")) << "file" << false;
        QTest::newRow("special Desktop") << m_dir.filePath(QStringLiteral("home/Desktop")) << "Desktop" << false;
        QTest::newRow("another Desktop") << makeDir(QStringLiteral("elsewhere/Desktop")) << "folder" << true;
        QTest::newRow("folder") << makeDir(QStringLiteral("photos")) << "folder" << true;
        QTest::newRow("folder with a dot") << makeDir(QStringLiteral("photos.2020")) << "folder" << true;
    }

    void cacheKeys()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(bool, folder);
        // Starts as the opposite of the expected value, so a cacheKey() that leaves the flag alone
        // fails. For "photos" it starts false and must become true; for "a.txt" it starts true and
        // must become false.
        bool useFolderIcon = !folder;
        QCOMPARE(IconGrabber::cacheKey(QFileInfo(path), &useFolderIcon), key);
        QCOMPARE(useFolderIcon, folder);

        const QIcon icon = IconGrabber::getItemIcon(path);
        checkSizes(icon);
        QVERIFY(IconGrabber::isCached(key));
        // Exactly one: init() left the cache empty, and asking for the key alone must not store
        // anything.
        QCOMPARE(IconGrabber::cachedIconCount(), 1);
    }

    void oneEntryPerExtension()
    {
        const QIcon first = IconGrabber::getItemIcon(makeFile(QStringLiteral("one.txt")));
        const QIcon second = IconGrabber::getItemIcon(makeFile(QStringLiteral("two.txt")));
        // QIcon::cacheKey() is the same for copies of one icon, so this proves a shared entry and
        // not just equal pictures.
        QCOMPARE(first.cacheKey(), second.cacheKey());
        // With or without the dot, the type shares the files' entry.
        QCOMPARE(IconGrabber::getFileTypeIcon(QStringLiteral(".txt")).cacheKey(), first.cacheKey());
        QCOMPARE(IconGrabber::getFileTypeIcon(QStringLiteral("txt")).cacheKey(), first.cacheKey());
        QCOMPARE(IconGrabber::cachedIconCount(), 1);

        // The case of an extension is kept in the key, so these two calls add two entries.
        IconGrabber::getFileTypeIcon(QStringLiteral("pdf"));
        IconGrabber::getFileTypeIcon(QStringLiteral("PDF"));
        QVERIFY(IconGrabber::isCached(QStringLiteral("pdf")));
        QVERIFY(IconGrabber::isCached(QStringLiteral("PDF")));

        IconGrabber::getItemIcon(makeFile(QStringLiteral("x/one.exe")));
        IconGrabber::getItemIcon(makeFile(QStringLiteral("y/two.exe")));
        checkSizes(IconGrabber::getFileTypeIcon(QStringLiteral("exe")));
        QVERIFY(IconGrabber::isCached(QStringLiteral("one.exe")));
        QVERIFY(IconGrabber::isCached(QStringLiteral("two.exe")));
        QVERIFY(IconGrabber::isCached(QStringLiteral(".exe")));
        // txt, pdf, PDF, one.exe, two.exe and .exe: executables are kept by file name, and the
        // bare type has its own entry beside them.
        QCOMPARE(IconGrabber::cachedIconCount(), 6);
    }

    void fileTypesDoNotLookAtTheDisk()
    {
        // A folder ".git" in the working directory must not make "git" a folder.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(makeDir(QStringLiteral("work")));
        makeDir(QStringLiteral("work/.git"));
        IconGrabber::getFileTypeIcon(QStringLiteral("git"));
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // later tests in the temporary folder.
        QDir::setCurrent(cwd);
        QVERIFY(IconGrabber::isCached(QStringLiteral("git")));
        QVERIFY(!IconGrabber::isCached(QStringLiteral("folder")));
    }

    void fixedKeys()
    {
        checkSizes(IconGrabber::getFileTypeIcon(QString()));
        QVERIFY(IconGrabber::isCached(QStringLiteral("unknownExtension")));
        checkSizes(IconGrabber::getFolderIcon());
        QVERIFY(IconGrabber::isCached(QStringLiteral("folder")));
        QCOMPARE(IconGrabber::cachedIconCount(), 2);
    }

    void specialFolders()
    {
        const QIcon desktop = IconGrabber::getSpecialFolderIcon(0);
        checkSizes(desktop);
        QVERIFY(IconGrabber::isCached(QStringLiteral("Desktop")));
        QCOMPARE(IconGrabber::getItemIcon(m_dir.filePath(QStringLiteral("home/Desktop"))).cacheKey(),
                 desktop.cacheKey());
        QVERIFY(desktop.cacheKey() != IconGrabber::getFolderIcon().cacheKey());

        // Music does not exist in this home; it still gets its own entry, not the files' one.
        checkSizes(IconGrabber::getSpecialFolderIcon(4));
        QVERIFY(!IconGrabber::isCached(QStringLiteral("file")));
        // 0 to 8 is the whole accepted range; badInputGivesWarningAndNullIcon() tries -1 and 9,
        // just outside it.
        for (int type = 0; type <= 8; ++type)
            QVERIFY2(!IconGrabber::getSpecialFolderIcon(type).isNull(), qPrintable(QString::number(type)));
    }

    void badInputGivesWarningAndNullIcon()
    {
        // Has to be set up before the call that warns. The text must match exactly, and the test
        // fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "Empty file path");
        QVERIFY(IconGrabber::getItemIcon(QString()).isNull());
        QTest::ignoreMessage(QtWarningMsg, "File does not exists.");
        QVERIFY(IconGrabber::getItemIcon(m_dir.filePath(QStringLiteral("absent.txt"))).isNull());
        QTest::ignoreMessage(QtWarningMsg, "Wrong type specified for the special folder");
        QVERIFY(IconGrabber::getSpecialFolderIcon(-1).isNull());
        QTest::ignoreMessage(QtWarningMsg, "Wrong type specified for the special folder");
        QVERIFY(IconGrabber::getSpecialFolderIcon(9).isNull());
        // Refused input must not leave a null icon behind in the cache.
        QCOMPARE(IconGrabber::cachedIconCount(), 0);
    }

    void setThemeClearsAndSwitchesImages()
    {
        // Copied to an image now, since the theme change below drops the cached icon it came from.
        const QImage light = IconGrabber::getFolderIcon().pixmap(48, 48).toImage();
        IconGrabber::getFileTypeIcon(QStringLiteral("txt"));
        QCOMPARE(IconGrabber::cachedIconCount(), 2);

        IconGrabber::setTheme(os_themes::Dark);
        QCOMPARE(IconGrabber::cachedIconCount(), 0);
        QCOMPARE(IconGrabber::theme(), os_themes::Dark);
        const QImage dark = IconGrabber::getFolderIcon().pixmap(48, 48).toImage();
        QVERIFY(!dark.isNull());
        QVERIFY(dark != light);
    }

    void leastRecentlyUsedIsEvictedAfterHundred()
    {
        // Fills the cache to its limit with e0 to e99; the literal 100 below also pins the value
        // of the constant.
        for (int i = 0; i < IconGrabber::MAX_CACHED_ICONS; ++i)
            IconGrabber::getFileTypeIcon(QStringLiteral("e%1").arg(i));
        QCOMPARE(IconGrabber::cachedIconCount(), 100);
        IconGrabber::getFileTypeIcon(QStringLiteral("e0")); // a hit: now the most recent
        // The 101st type pushes one out. By age of insertion that would be e0, but the hit above
        // renewed it, so e1 goes.
        IconGrabber::getFileTypeIcon(QStringLiteral("e100"));
        QCOMPARE(IconGrabber::cachedIconCount(), 100);
        QVERIFY(IconGrabber::isCached(QStringLiteral("e0")));
        QVERIFY(!IconGrabber::isCached(QStringLiteral("e1")));
        QVERIFY(IconGrabber::isCached(QStringLiteral("e100")));
    }
};

QTEST_MAIN(TstIconGrabber)
#include "tst_icongrabber.moc"
