/*
 * Writes real files under the home folder and a temporary folder, then builds the item tree the
 * tests run on. setUp runs once and its files stay for the whole test class, while makeRoot gives
 * a new, unchecked tree that attach hands to a model as a raw pointer. The fixture keeps owning
 * that tree, so a model must be finished with it before makeRoot runs again. Tests name things by
 * short tokens, which item and path resolve.
 */
#pragma once

// A home folder with the standard folders and a folder F of three files, two folders playing
// removable volumes, and the source tree model shown over them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "filesystem/excludeitemsmanager.h"
#include "gui/models/backupsourcemodel.h"
#include "guitestlook.h"
#include "platform/linux/icongrabber.h"
#include "settings/settingsmanager.h"

namespace source_fixture {

// Missing parent folders are made first because QFile does not create them. An existing file is
// truncated, so a second call with another size also serves to change a file.
inline bool writeFile(const QString& path, int size = 3)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
}

// Works on the source model's own indexes; a proxy index has to go through mapToSource first. An
// invalid index gives nullptr.
inline OrvFsItem* itemOf(const QModelIndex& index)
{
    return static_cast<OrvFsItem*>(index.internalPointer());
}

// The model index of an item whose folders on the way are listed.
inline QModelIndex indexOfItem(BackupSourceModel& model, OrvFsItem* item)
{
    // The recursion ends at the root, whose index is the invalid one. For ~/F/a it builds home's
    // index, then F's below it, then a's.
    if (!item || item == model.rootItem())
        return QModelIndex();
    return model.index(item->row(), 0, indexOfItem(model, item->getParent()));
}

class SourceFixture
{
public:
    QString home;
    QTemporaryDir volumes;
    QString usb;
    QString usb2;
    OrvVolumeInfoList mounted;
    std::unique_ptr<OrvFsItem> root;
    gui_test::GuiTestLook look;
    SettingsManager* settings = nullptr;
    ExcludeItemsManager* excludes = nullptr;

    static QList<QStandardPaths::StandardLocation> shortcutLocations()
    {
        return {QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation,
                QStandardPaths::DocumentsLocation, QStandardPaths::MusicLocation,
                QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation};
    }

    static QString location(QStandardPaths::StandardLocation l)
    {
        return QDir::toNativeSeparators(QStandardPaths::writableLocation(l));
    }

    // Once per test case.
    bool setUp()
    {
        IconGrabber::init();
        home = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
        if (!QDir(home).exists() || !volumes.isValid())
            return false;
        usb = volumes.filePath(QStringLiteral("usb"));
        usb2 = volumes.filePath(QStringLiteral("usb2"));
        bool ok = writeFile(usb + QStringLiteral("/x.txt")) && writeFile(usb2 + QStringLiteral("/x.txt"));
        for (QStandardPaths::StandardLocation l : shortcutLocations())
            ok = ok && writeFile(location(l) + QStringLiteral("/inside.txt"));
        for (const char* name : {"a", "b", "c"})
            ok = ok && writeFile(home + QStringLiteral("/F/") + QLatin1String(name), 10);
        look.installStandardLook();
        settings = new SettingsManager;
        excludes = look.install(new ExcludeItemsManager(settings));
        settings->loadUserSettings(QStringLiteral("selection@example.com"));
        return ok;
    }

    void tearDown()
    {
        // Cleared while the settings still exist, because the exclude manager handed to it was
        // built on them.
        look.clear();
        delete settings;
    }

    // Home and the first volume mounted; the owner's root holds them.
    void makeRoot()
    {
        mounted = {OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, home),
                   OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, usb)};
        root = std::make_unique<OrvFsItem>(QString(), OrvFsItem::Folder);
        // Home goes in first, and the tests reach it as root->child(0).
        for (const OrvVolumeInfo& volume : qAsConst(mounted))
            root->appendChild(new OrvFsItem(volume.getPath(), OrvFsItem::Folder));
    }

    void attach(BackupSourceModel& model)
    {
        // The lambda reads the fixture's current list at each call, so the fixture has to outlive
        // the model.
        model.setVolumeSource([this] { return mounted; });
        model.setRootItem(root.get());
    }

    QModelIndex topIndex(BackupSourceModel& model, const QString& name, bool entry = false) const
    {
        // Looks at the top-level rows alone. A shortcut entry is told from a plain item by its
        // linked copy, not by its name.
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            OrvFsItem* item = itemOf(index);
            if (item->getName() == name && (item->getLinkedCopy() != nullptr) == entry)
                return index;
        }
        return QModelIndex();
    }

    // "" the model's root, "@Documents" the shortcut entry, "~" home, "~/F/a" below home,
    // "usb" the volume; folders on the way are listed.
    OrvFsItem* item(BackupSourceModel& model, const QString& token) const
    {
        if (token.isEmpty())
            return model.rootItem();
        // An entry that is not there gives nullptr, through the invalid index.
        if (token.startsWith(QLatin1Char('@')))
            return itemOf(topIndex(model, home + QDir::separator() + token.mid(1), true));
        return model.findItemByPath(path(token));
    }

    QString path(const QString& token) const
    {
        if (token == QLatin1String("usb"))
            return usb;
        // With home /h, "~/F/a" becomes /h/F/a; a token without "~" passes through as a path.
        QString p = token;
        if (p.startsWith(QLatin1Char('~')))
            p = home + p.mid(1);
        return QDir::toNativeSeparators(p);
    }
};

} // namespace source_fixture
