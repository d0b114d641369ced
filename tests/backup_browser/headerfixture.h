#pragma once

// The backup browser with header over the source fixture's home and volumes, shown offscreen,
// with a device-name account and the setup wizard installed in the core.

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "../source_selection/sourcefixture.h"
#include "account/useraccount.h"
#include "gui/filebrowser/backupsplitterview.h"
#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/filebrowser/orvdevicename.h"
#include "gui/models/backupsourcemodel.h"
#include "gui/models/folderstreeproxy.h"
#include "gui/models/selecteditemsmodel.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/wizards/wizardinitial.h"

namespace header_fixture {

using source_fixture::SourceFixture;

class HeaderFixture : public SourceFixture
{
public:
    UserAccount* account = nullptr;
    WizardInitial* wizard = nullptr;

    bool setUpHeader()
    {
        if (!setUp())
            return false;
        look.installDefaultSkin();
        look.install(new DelegateIconCache);
        // No IPC: registerDevice keeps the name as pending, and the answer is played by the test.
        account = look.install(new UserAccount(nullptr, nullptr, nullptr));
        account->setDeviceName(QStringLiteral("Office laptop"));
        wizard = look.install(new WizardInitial);
        return true;
    }

    // A header over a fresh root, shown.
    std::unique_ptr<BackupSplitterWithHeader> makeHeader()
    {
        makeRoot();
        auto header = std::make_unique<BackupSplitterWithHeader>();
        header->setVolumeSource([this] { return mounted; });
        header->setRootItem(root.get());
        header->resize(1000, 560);
        header->show();
        if (!QTest::qWaitForWindowExposed(header.get()))
            return nullptr;
        return header;
    }

    // Makes the folder at path current in the folder tree, as a click on it would.
    static bool openFolder(BackupSplitterWithHeader& header, const QString& path)
    {
        const QModelIndex source = header.sourceModel()->indexForPath(path);
        if (!source.isValid())
            return false;
        header.browser()->selectBrowseFolder(header.foldersProxy()->mapFromSource(source));
        return header.watchedDir() == path + QDir::separator();
    }

    // The answer of the service to the pending rename, as the account reports it.
    void answerRename(uint errCode)
    {
        QMetaObject::invokeMethod(account, "onRegisterDeviceResult", Qt::DirectConnection, Q_ARG(uint, errCode),
                                  Q_ARG(QString, QString()));
    }
};

// The user's rename: edit button, the new text, Return.
inline void renameDevice(BackupSplitterWithHeader& header, const QString& name)
{
    QTest::mouseClick(header.deviceNameWidget()->findChild<QPushButton*>(QStringLiteral("m_btnEdit")),
                      Qt::LeftButton);
    auto* edit = header.deviceNameWidget()->findChild<QLineEdit*>(QStringLiteral("m_leName"));
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline QStringList selectedPaths(BackupSplitterWithHeader& header)
{
    QStringList paths;
    for (OrvFsItem* item : header.selectedItemsModel()->items())
        paths << item->getPath();
    paths.sort();
    return paths;
}

} // namespace header_fixture
