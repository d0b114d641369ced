/*
 * Tests the stored list of restore folders and the chosen one without any window, directly against
 * a settings manager. The main table gives a stored list and a choice, calls refresh() and
 * compares the returned folders, the list and choice left in the store, and a second refresh()
 * that must change nothing. The other tests cover append(), setSelected() and reset(), and the
 * cases with no user loaded or no settings manager. Short place names keep the tables readable;
 * Places turns them into real paths.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/restorelocations.h"
#include "settings/settingsmanager.h"

namespace {

// Short names of the table: A and B existing folders, M a missing one, F a plain file, D the
// user's default restore folder, "" the original location.
struct Places
{
    // Deletes the folders and the file when the object goes, so each test gets an untouched set.
    QTemporaryDir dir;
    // Only builds the text and does not look at the disk, which is why "M" can name a folder that
    // is not there. "D" becomes the folder "Default"; an empty name stays empty, as that is how no
    // choice is expressed.
    QString path(const QString& name) const
    {
        if (name.isEmpty())
            return QString();
        if (name == QLatin1String("D"))
            return QDir::toNativeSeparators(dir.filePath(QStringLiteral("Default")));
        return QDir::toNativeSeparators(dir.filePath(name));
    }
    QStringList paths(const QStringList& names) const
    {
        QStringList out;
        for (const QString& name : names)
            out.append(path(name));
        return out;
    }
};

} // namespace

class TestRestoreLocations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refreshPrunesAndKeepsAListedChoice_data();
    void refreshPrunesAndKeepsAListedChoice();
    void appendStoresEachFolderOnce();
    void chooseAndReset();
    void withoutAStoreNothingHappens();

private:
    std::unique_ptr<Places> m_places;
    std::unique_ptr<SettingsManager> m_settings;
};

// The same user is loaded each time and the store outlives the manager, so the two keys that the
// tests write are removed at the end. The default folder is set again for each test.
void TestRestoreLocations::init()
{
    m_places = std::make_unique<Places>();
    QVERIFY(m_places->dir.isValid());
    for (const char* name : {"A", "B", "Default"})
        QVERIFY(QDir(m_places->dir.path()).mkpath(QLatin1String(name)));
    // Opening it for writing is enough to create the empty file; it is closed when init() returns.
    QFile file(m_places->dir.filePath(QStringLiteral("F")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    m_settings = std::make_unique<SettingsManager>();
    m_settings->loadUserSettings(QStringLiteral("locations@example.com"));
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath, m_places->path(QStringLiteral("D")));
    m_settings->remove(SettingsGroup::Restore, SettingsKey::RestorePaths);
    m_settings->remove(SettingsGroup::Restore, SettingsKey::SelectedPath);
}

void TestRestoreLocations::cleanup()
{
    m_settings.reset();
    m_places.reset();
}

// An empty "chosen" leaves that key unwritten, and an empty "chosenAfter" expects it to be gone.
// The default folder comes first in "folders" although it is normally not part of the stored list.
void TestRestoreLocations::refreshPrunesAndKeepsAListedChoice_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("storedAfter");
    QTest::addColumn<QString>("chosenAfter");
    const QStringList none;
    QTest::newRow("fresh store") << none << "" << QStringList{"D"} << none << "";
    QTest::newRow("default chosen, nothing added") << none << "D" << QStringList{"D"} << none << "D";
    // B is an existing folder but not a listed one, so the choice does not survive.
    QTest::newRow("unknown choice, nothing added") << none << "B" << QStringList{"D"} << none << "";
    QTest::newRow("added folder chosen") << QStringList{"A", "B"} << "B" << QStringList{"D", "A", "B"}
                                         << QStringList{"A", "B"} << "B";
    QTest::newRow("default chosen beside added ones") << QStringList{"A"} << "D" << QStringList{"D", "A"}
                                                      << QStringList{"A"} << "D";
    // M does not exist and F is a file, so of the three only A is kept, in the list and in the
    // store. The choice was A and stays.
    QTest::newRow("missing and file dropped, kept one chosen")
        << QStringList{"M", "A", "F"} << "A" << QStringList{"D", "A"} << QStringList{"A"} << "A";
    QTest::newRow("chosen folder gone") << QStringList{"A", "M"} << "M" << QStringList{"D", "A"}
                                        << QStringList{"A"} << "";
    QTest::newRow("only folder gone, it was chosen") << QStringList{"M"} << "M" << QStringList{"D"} << none << "";
    QTest::newRow("only folder gone, default chosen") << QStringList{"M"} << "D" << QStringList{"D"} << none << "D";
    // The stored list may contain the default folder itself. It stays in the store but is not
    // listed a second time.
    QTest::newRow("added default listed once") << QStringList{"D", "A"} << "" << QStringList{"D", "A"}
                                               << QStringList{"D", "A"} << "";
}

void TestRestoreLocations::refreshPrunesAndKeepsAListedChoice()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, chosen);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, storedAfter);
    QFETCH(QString, chosenAfter);
    if (!stored.isEmpty())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, m_places->paths(stored));
    if (!chosen.isEmpty())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, m_places->path(chosen));

    RestoreLocations locations(m_settings.get());
    QCOMPARE(locations.refresh(), m_places->paths(folders));
    QCOMPARE(locations.selected(), m_places->path(chosenAfter));
    // When no folder survives, the key has to be removed and not left with an empty list; the
    // value check below could not tell the two apart.
    QCOMPARE(m_settings->contains(SettingsGroup::Restore, SettingsKey::RestorePaths), !storedAfter.isEmpty());
    QCOMPARE(m_settings->value(SettingsGroup::Restore, SettingsKey::RestorePaths).toStringList(),
             m_places->paths(storedAfter));
    QCOMPARE(m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath), !chosenAfter.isEmpty());
    // A second look changes nothing more.
    QCOMPARE(locations.refresh(), m_places->paths(folders));
    QCOMPARE(locations.selected(), m_places->path(chosenAfter));
}

// append() returns whether it stored something: false for a path already in the list and for an
// empty one. It does not ask whether the folder exists, as the upper-case path shows.
void TestRestoreLocations::appendStoresEachFolderOnce()
{
    RestoreLocations locations(m_settings.get());
    const QString a = m_places->path(QStringLiteral("A"));
    const QString b = m_places->path(QStringLiteral("B"));
    QVERIFY(locations.append(a));
    QVERIFY(locations.append(b));
    QVERIFY(!locations.append(a));
    // Case-sensitive, as the paths are.
    QVERIFY(locations.append(a.toUpper()));
    // An empty path means the original location, which is never a list entry.
    QVERIFY(!locations.append(QString()));
    QCOMPARE(m_settings->value(SettingsGroup::Restore, SettingsKey::RestorePaths).toStringList(),
             (QStringList{a, b, a.toUpper()}));
    // The upper-case one is no folder here and goes at the next look.
    QCOMPARE(locations.refresh(), (QStringList{m_places->path(QStringLiteral("D")), a, b}));
}

void TestRestoreLocations::chooseAndReset()
{
    RestoreLocations locations(m_settings.get());
    const QString a = m_places->path(QStringLiteral("A"));
    QVERIFY(locations.append(a));
    locations.setSelected(a);
    QCOMPARE(m_settings->value(SettingsGroup::Restore, SettingsKey::SelectedPath).toString(), a);
    // An empty choice removes the key instead of storing an empty string.
    locations.setSelected(QString());
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath));
    // Chosen again so that reset() has both a list and a choice to remove. The default folder must
    // outlast it.
    locations.setSelected(a);
    locations.reset();
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath));
    QVERIFY(!m_settings->contains(SettingsGroup::Restore, SettingsKey::RestorePaths));
    QCOMPARE(m_settings->value(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath).toString(),
             m_places->path(QStringLiteral("D")));
}

void TestRestoreLocations::withoutAStoreNothingHappens()
{
    // No user is loaded here, so there is no store to read or write. Even the default folder is
    // absent, and refresh() returns an empty list.
    SettingsManager closed;
    RestoreLocations locations(&closed);
    QVERIFY(locations.refresh().isEmpty());
    locations.append(m_places->path(QStringLiteral("A")));
    locations.setSelected(m_places->path(QStringLiteral("A")));
    QVERIFY(locations.selected().isEmpty());
    QVERIFY(locations.refresh().isEmpty());
    // A null manager is allowed too: reading gives nothing, and reset() only has to return.
    RestoreLocations none(nullptr);
    QVERIFY(none.refresh().isEmpty());
    none.reset();
}

QTEST_GUILESS_MAIN(TestRestoreLocations)
#include "tst_restorelocations.moc"
