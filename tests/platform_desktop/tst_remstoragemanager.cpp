/*
 * Checks how RemStorageManager tells removable mount paths from fixed ones, and how it turns mount
 * tables into volume signals. The path rows go straight to the static predicate. The signal case
 * hands successive tables to a manager whose window is a stub and reads what that window emitted:
 * the manager compares each table with the one before and reports only removable paths.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "gui/imainwindowbase.h"
#include "platform/linux/remstoragemanager.h"

using platform_linux::RemStorageManager;

// The window base with nothing behind its operations: only its volume signals matter here.
class BareWindow : public IMainWindowBase
{
public:
    void setupWindow() override {}
    void enableNativeResize() override {}
    void setMinimumWindowSize(const QSize&) override {}
    QSize minimumWindowSize() const override { return QSize(); }
    void closeWindow() override {}
    void zoomWindow() override {}
    void deminiaturizeWindow() override {}
    void restoreWindow() override {}
    void hideDockIcon() override {}
    void showDockIcon() override {}
    bool isWindowMaximized() const override { return false; }
    bool isTitleBarAt(int, int) const override { return false; }
    void layoutMaximized() override {}
    void layoutNormal() override {}
    void setMaximizeButtonState(bool) override {}
};

class TstRemStorageManager : public QObject
{
    Q_OBJECT

private slots:
    void removableMountPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removable");
        QTest::newRow("media user volume") << "/media/alice/USB STICK" << true;
        QTest::newRow("run media") << "/run/media/alice/CAMERA" << true;
        QTest::newRow("mnt itself") << "/mnt" << true;
        QTest::newRow("below mnt") << "/mnt/backup" << true;
        QTest::newRow("root") << "/" << false;
        QTest::newRow("home") << "/home" << false;
        // Starts with the same six characters as /media, so a bare prefix test would accept it;
        // the match has to end at a separator.
        QTest::newRow("prefix without separator") << "/mediafoo/x" << false;
        QTest::newRow("run itself") << "/run/user/1000" << false;
        // A media directory counts only at the start of the path.
        QTest::newRow("media deeper elsewhere") << "/srv/media/x" << false;
    }

    void removableMountPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, removable);
        QCOMPARE(RemStorageManager::isRemovableMountPath(path), removable);
    }

    void changedTableRaisesWindowSignals()
    {
        BareWindow window;
        // The window is the parent and deletes the manager, so the test does not.
        auto* manager = new RemStorageManager(&window);
        QCOMPARE(manager->parent(), &window);
        QSignalSpy added(&window, &IMainWindowBase::volumeAdded);
        QSignalSpy removed(&window, &IMainWindowBase::volumeRemoved);

        // This table is only the baseline. Whatever it raises is dropped by the clear calls, so
        // the counts below belong to the second table alone.
        manager->updateMounts({"/", "/home", "/media/alice/OLD", "/run/media/alice/CAM", "/boot"});
        added.clear();
        removed.clear();

        // OLD goes, NEW comes and CAM is in both tables. /boot also goes and /srv/data comes, but
        // neither is removable, so one signal is left in each direction.
        manager->updateMounts({"/", "/home", "/media/alice/NEW", "/run/media/alice/CAM", "/srv/data"});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).toString(), QStringLiteral("/media/alice/OLD"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("/media/alice/NEW"));

        // The same table again changes nothing.
        manager->updateMounts({"/", "/home", "/media/alice/NEW", "/run/media/alice/CAM", "/srv/data"});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(added.size(), 1);
    }
};

QTEST_MAIN(TstRemStorageManager)
#include "tst_remstoragemanager.moc"
