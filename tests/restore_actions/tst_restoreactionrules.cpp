// The restore page's rules without widgets: which locations the selector offers and shows after
// a reload of the restore settings, and whether a restore to the original location reaches the
// volumes of the checked files.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "pathtags/tagmanager.h"
#include "selection/originalvolumes.h"
#include "selection/restoreitemdata.h"
#include "settings/restorelocationoffer.h"
#include "settings/restorelocations.h"
#include "settings/settingsmanager.h"

namespace {

// The label handed to RestoreLocationOffer::build() as its original entry. A row writes it as "O",
// and Places::path() turns that into this text, so rows stay free of the wording.
const QString kOriginal = QStringLiteral("Original Location");

// Short names: A, B, D existing folders (D set as the default folder where a row says so),
// M a missing folder, O the original location, "" nothing.
struct Places
{
    // Every folder of a row lies in here, and the directory goes away when the Places object is
    // destroyed.
    QTemporaryDir dir;
    // Maps a short name to what the offer works with. The result does not depend on the folder
    // being there: "M" gives a full path like "A" does, and it counts as missing because init()
    // creates A, B and D but not M. An empty name stays empty instead of becoming the temporary
    // directory itself.
    QString path(const QString& name) const
    {
        if (name.isEmpty())
            return QString();
        if (name == QLatin1String("O"))
            return kOriginal;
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

// The state is a plain int because it comes straight from the row text; 0, 1 and 2 are the values
// of Qt::Unchecked, Qt::PartiallyChecked and Qt::Checked. The item is returned so that the caller
// can still give it a linked copy.
RestoreItemData* addTop(RestoreItemData* root, const QString& name, int checkState)
{
    auto* item = new RestoreItemData(name, true, 0, false, 0, 0, 0, QString(), 0);
    root->appendChild(item);
    item->setCheckState(checkState);
    return item;
}

} // namespace

class TestRestoreActionRules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void offer_data();
    void offer();
    void preserveFileStructureDefaultsToTrue();
    void originalVolumes_data();
    void originalVolumes();

private:
    // Both objects are built anew by init() for each data row, so neither folders nor the settings
    // object carry over to the next one.
    std::unique_ptr<Places> m_places;
    std::unique_ptr<SettingsManager> m_settings;
};

void TestRestoreActionRules::init()
{
    m_places = std::make_unique<Places>();
    QVERIFY(m_places->dir.isValid());
    for (const char* name : {"A", "B", "D"})
        QVERIFY(QDir(m_places->dir.path()).mkpath(QLatin1String(name)));
    m_settings = std::make_unique<SettingsManager>();
    // The account name is the same for every row, so a value stored by one row could be found by
    // the next. Removing the four restore keys makes each row start from unset keys, which "no
    // settings" and the default of the preserve flag depend on.
    m_settings->loadUserSettings(QStringLiteral("restore-actions@example.com"));
    for (SettingsKey key : {SettingsKey::RestorePaths, SettingsKey::SelectedPath, SettingsKey::RestoreDefaultPath,
                            SettingsKey::PreserveFileStructure})
        m_settings->remove(SettingsGroup::Restore, key);
}

void TestRestoreActionRules::cleanup()
{
    m_settings.reset();
    m_places.reset();
}

// The first six columns are the input, from the stored settings to the state of the page before
// the reload; the last five are the expected offer and the settings left behind. An empty
// savedAfter or selectedAfter means that the key must be gone, not that it holds an empty value.
void TestRestoreActionRules::offer_data()
{
    QTest::addColumn<QString>("defaultFolder");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("session");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("keepAfter");
    QTest::addColumn<QStringList>("savedAfter");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList none;
    QTest::newRow("no settings") << "" << none << "" << none << "" << true << QStringList{"O"} << "O" << true << none
                                 << "";
    // M is not on disk, so the saved list A, M, B is offered as A, B behind the original location,
    // and the stored list is rewritten to A, B as well. The choice B survives.
    QTest::newRow("saved paths, some missing")
        << "" << QStringList{"A", "M", "B"} << "B" << none << "" << true << QStringList{"O", "A", "B"} << "B" << true
        << QStringList{"A", "B"} << "B";
    // A stored choice whose folder is missing falls back to the original location, and its key is
    // removed.
    QTest::newRow("selected folder missing on disk")
        << "" << QStringList{"A", "M"} << "M" << none << "" << true << QStringList{"O", "A"} << "O" << true
        << QStringList{"A"} << "";
    QTest::newRow("only missing saved folders")
        << "" << QStringList{"M"} << "M" << none << "" << true << QStringList{"O"} << "O" << true << none << "";
    // The default folder as the saved choice stays chosen without any saved folder.
    QTest::newRow("selected = default folder")
        << "D" << none << "D" << none << "" << true << QStringList{"O", "D"} << "D" << true << none << "D";
    // D was the entry shown before, but it is neither a saved folder nor one of this run. The
    // saved choice A therefore takes over and keep turns from false to true. The default folder is
    // listed ahead of the saved ones.
    QTest::newRow("entry only from the default folder is not kept")
        << "D" << QStringList{"A"} << "A" << none << "D" << false << QStringList{"O", "D", "A"} << "A" << true
        << QStringList{"A"} << "A";
    // Compare with the next row, whose input differs in keep alone: with false the shown folder B
    // stays, with true the saved A returns. The stored settings are the same afterwards in both
    // cases.
    QTest::newRow("picked folder of this run stays picked")
        << "" << QStringList{"A"} << "A" << QStringList{"B"} << "B" << false << QStringList{"O", "A", "B"} << "B"
        << false << QStringList{"A"} << "A";
    QTest::newRow("saved choice wins while kept")
        << "" << QStringList{"A"} << "A" << QStringList{"B"} << "B" << true << QStringList{"O", "A", "B"} << "A"
        << true << QStringList{"A"} << "A";
    QTest::newRow("picked original location stays picked")
        << "" << QStringList{"A"} << "A" << none << "O" << false << QStringList{"O", "A"} << "O" << false
        << QStringList{"A"} << "A";
    QTest::newRow("picked saved folder stays picked")
        << "" << QStringList{"A", "B"} << "A" << none << "B" << false << QStringList{"O", "A", "B"} << "B" << false
        << QStringList{"A", "B"} << "A";
    // With M gone there is nothing left to stay on, so the saved A is chosen and keep becomes true
    // again. B, the other folder of this run, remains in the list.
    QTest::newRow("picked folder of this run vanished")
        << "" << QStringList{"A"} << "A" << QStringList{"M", "B"} << "M" << false << QStringList{"O", "A", "B"}
        << "A" << true << QStringList{"A"} << "A";
    // D is both default and saved, A is both saved and of this run. The result O, D, A shows each
    // once, while the stored list keeps A, D in its own order.
    QTest::newRow("a folder saved and added this run is offered once")
        << "D" << QStringList{"A", "D"} << "" << QStringList{"A"} << "" << true << QStringList{"O", "D", "A"} << "O"
        << true << QStringList{"A", "D"} << "";
}

void TestRestoreActionRules::offer()
{
    QFETCH(QString, defaultFolder);
    QFETCH(QStringList, saved);
    QFETCH(QString, selected);
    QFETCH(QStringList, session);
    QFETCH(QString, previous);
    QFETCH(bool, keep);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    QFETCH(bool, keepAfter);
    QFETCH(QStringList, savedAfter);
    QFETCH(QString, selectedAfter);

    const Places& p = *m_places;
    // An empty column leaves its key unset instead of storing an empty value, so that rows can
    // test the reaction to a missing key.
    if (!defaultFolder.isEmpty())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath, p.path(defaultFolder));
    if (!saved.isEmpty())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestorePaths, p.paths(saved));
    if (!selected.isEmpty())
        m_settings->setValue(SettingsGroup::Restore, SettingsKey::SelectedPath, p.path(selected));

    RestoreLocations locations(m_settings.get());
    const RestoreLocationOffer offer =
        RestoreLocationOffer::build(locations, kOriginal, p.path(previous), p.paths(session), keep);
    QCOMPARE(offer.entries, p.paths(entries));
    QCOMPARE(offer.current, p.path(current));
    QCOMPARE(offer.keepSavedLocation, keepAfter);
    // folderChosen has no column of its own because it follows from current: it is false exactly
    // when the original location is current.
    QCOMPARE(offer.folderChosen, current != QLatin1String("O"));
    // The folders of this run must come back without the missing ones. M is the one name without a
    // folder, so taking it out gives the expected list.
    QStringList sessionAfter = p.paths(session);
    sessionAfter.removeAll(p.path(QStringLiteral("M")));
    QCOMPARE(offer.sessionPaths, sessionAfter);

    // Presence is checked apart from the value: an absent key and a stored empty list would both
    // compare equal to an empty QStringList.
    QCOMPARE(m_settings->contains(SettingsGroup::Restore, SettingsKey::RestorePaths), !savedAfter.isEmpty());
    QCOMPARE(m_settings->value(SettingsGroup::Restore, SettingsKey::RestorePaths).toStringList(), p.paths(savedAfter));
    QCOMPARE(m_settings->contains(SettingsGroup::Restore, SettingsKey::SelectedPath), !selectedAfter.isEmpty());
    QCOMPARE(m_settings->value(SettingsGroup::Restore, SettingsKey::SelectedPath).toString(), p.path(selectedAfter));
}

void TestRestoreActionRules::preserveFileStructureDefaultsToTrue()
{
    // init() has removed the key, so this read meets an unset value. It must return true, and the
    // setting must read as true afterwards.
    QVERIFY(RestoreLocationOffer::readPreserveFileStructure(m_settings.get()));
    QCOMPARE(m_settings->value(SettingsGroup::Restore, SettingsKey::PreserveFileStructure), QVariant(true));
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::PreserveFileStructure, false);
    QVERIFY(!RestoreLocationOffer::readPreserveFileStructure(m_settings.get()));
    // Without a settings manager the answer is the default, true.
    QVERIFY(RestoreLocationOffer::readPreserveFileStructure(nullptr));
}

void TestRestoreActionRules::originalVolumes_data()
{
    QTest::addColumn<QStringList>("tops");   // "name:checkstate", "+" for a shortcut entry
    QTest::addColumn<bool>("removable");     // a removable volume at /media/stick
    QTest::addColumn<bool>("mounted");

    QTest::newRow("home checked") << QStringList{":home::2"} << false << true;
    QTest::newRow("home partly checked") << QStringList{":home::1"} << false << true;
    // One checked entry without its volume is enough for false, even though the home entry beside
    // it is mounted.
    QTest::newRow("stick checked, none plugged") << QStringList{":home::2", ":flash::2"} << false << false;
    QTest::newRow("stick partly checked, none plugged") << QStringList{":flash::1"} << false << false;
    QTest::newRow("stick unchecked, none plugged") << QStringList{":home::2", ":flash::0"} << false << true;
    QTest::newRow("stick checked and plugged") << QStringList{":flash::2"} << true << true;
    // A checked name that is no path tag cannot be matched to a volume, so it counts as not
    // mounted.
    QTest::newRow("not a tag") << QStringList{"data:2"} << false << false;
    QTest::newRow("shortcut entry aside") << QStringList{":home::2", "+:flash::2"} << false << true;
    // An unchecked entry has no say, so a tree with nothing checked gives true.
    QTest::newRow("nothing checked") << QStringList{":flash::0"} << false << true;
}

void TestRestoreActionRules::originalVolumes()
{
    QFETCH(QStringList, tops);
    QFETCH(bool, removable);
    QFETCH(bool, mounted);

    const QString home = QDir::homePath();
    OrvVolumeInfoList volumes{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 100, 50, home)};
    if (removable)
        volumes.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 100, 50, QStringLiteral("/media/stick")));
    // The lambda holds its own copy of the list, taken after the removable volume was added, so
    // tags and the list passed to areMounted() describe the same volumes.
    const TagManager tags([volumes] { return volumes; });

    // Owns the linked copies of the shortcut entries. It is declared before root so that it is
    // destroyed after it, and the items under root do not outlive what they point to.
    std::vector<std::unique_ptr<RestoreItemData>> targets;
    RestoreItemData root;
    for (QString top : tops) {
        const bool shortcut = top.startsWith(QLatin1Char('+'));
        if (shortcut)
            top.remove(0, 1);
        // The last colon is the separator because the tags contain colons themselves: ":home::2"
        // splits at index 6 into ":home:" and "2".
        const int split = top.lastIndexOf(QLatin1Char(':'));
        RestoreItemData* item = addTop(&root, top.left(split), top.mid(split + 1).toInt());
        // The linked copy is what makes an entry a shortcut here; areMounted() has to pass over it
        // even when it is checked.
        if (shortcut) {
            targets.push_back(std::make_unique<RestoreItemData>());
            item->setLinkedCopy(targets.back().get());
        }
    }
    QCOMPARE(OriginalVolumes::areMounted(&root, tags, volumes), mounted);
    // The comparison is exact: the home folder with a trailing slash is another path.
    if (mounted && !removable && tops.first().startsWith(QLatin1String(":home:"))) {
        // tags still resolves with the unslashed home path, so the list is the one thing that
        // differs from the comparison above.
        const OrvVolumeInfoList slashed{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 100, 50, home + QLatin1Char('/'))};
        QVERIFY(!OriginalVolumes::areMounted(&root, tags, slashed));
    }
}

QTEST_GUILESS_MAIN(TestRestoreActionRules)
#include "tst_restoreactionrules.moc"
