#pragma once

// Small models the browsers are tested over: a folder tree, the content of one folder as
// cards and as a table, the selected files, and a path model that records its widths.

#include <QIcon>
#include <QList>
#include <QStandardItemModel>

#include "dialogdriver.h"
#include "gui/filebrowser/backupsplitterview.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/modelroles.h"
#include "gui/skin/delegateiconcache.h"
#include "guitestlook.h"
#include "sorting/sortkeys.h"

namespace browser_fixture {

namespace R = FileItemRole;

// Any model with this slot serves as path model: the browser connects it by signature.
class RecordingPathModel : public QStandardItemModel
{
    Q_OBJECT
public:
    RecordingPathModel()
    {
        for (const char* name : {"", "home", "Documents"}) {
            auto* item = new QStandardItem;
            item->setData(QString::fromLatin1(name), R::NameRole);
            item->setData(QSize(90, 26), Qt::SizeHintRole);
            item->setData(72, Qt::UserRole + 22); // display width of the path bar's entry
            appendRow(item);
        }
    }
    QList<int> widths;

public slots:
    void onWidthChanged(int width) { widths << width; }
};

// Writes of ContextHighlightRole are logged, so their order against signals can be checked.
class FileModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    QStringList* log = nullptr;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (log)
            *log << QStringLiteral("write %1=%2 row %3").arg(role).arg(value.toString()).arg(index.row());
        return QStandardItemModel::setData(index, value, role);
    }
};

inline QStandardItem* fileItem(const QString& name, bool folder, bool versions = false, int column = 0)
{
    auto* item = new QStandardItem;
    item->setData(name, R::NameRole);
    item->setData(folder, R::IsFolderRole);
    item->setData(2, R::CheckKindRole);
    item->setData(column, R::ColumnIdRole);
    item->setData(QIcon(folder ? QStringLiteral(":/common/device.png") : QString()), R::IconRole);
    item->setData(QVariant::fromValue<qulonglong>(folder ? 0 : 48213), R::SizeRole);
    item->setData(QStringLiteral("18 Mar 2021 10:15"), R::DateModifiedRole);
    item->setData(QStringLiteral("/home/demo/Documents"), R::ParentPathRole);
    item->setData(versions, R::HasVersionsRole);
    item->setData(folder ? QString() : QStringLiteral("18 Mar 2021 10:15"), R::VersionDateRole);
    item->setData(false, R::ContextHighlightRole);
    return item;
}

struct Models
{
    RecordingPathModel path;
    QStandardItemModel tree;
    FileModel list;
    FileModel table;
    QStandardItemModel selected;

    Models()
    {
        auto* documents = fileItem(QStringLiteral("Documents"), true);
        documents->appendRow(fileItem(QStringLiteral("Reports"), true));
        tree.appendRow(documents);
        tree.appendRow(fileItem(QStringLiteral("Pictures"), true));

        // Row 0 a folder, row 1 a file with versions, row 2 a file with one version.
        list.appendRow(fileItem(QStringLiteral("Reports"), true));
        list.appendRow(fileItem(QStringLiteral("Summary.pdf"), false, true));
        list.appendRow(fileItem(QStringLiteral("Notes.txt"), false));

        table.setColumnCount(3);
        table.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Versions")});
        const QList<uint> columns{sort_keys::NameColumn, sort_keys::SizeColumn, sort_keys::FileVersionsColumn};
        for (int row = 0; row < 3; ++row) {
            QList<QStandardItem*> cells;
            for (uint column : columns)
                cells << fileItem(list.item(row)->data(R::NameRole).toString(), row == 0, row == 1, int(column));
            table.appendRow(cells);
        }

        selected.setHorizontalHeaderLabels(
            {QStringLiteral("Files You Have Selected"), QStringLiteral("Size"), QStringLiteral("Version")});
        const QList<uint> selColumns{sort_keys::RestoreSelectionColumn, sort_keys::SizeColumn,
                                     sort_keys::FileVersionsColumn};
        for (const char* name : {"Summary.pdf", "Quarterly figures.xlsx"}) {
            QList<QStandardItem*> cells;
            for (uint column : selColumns)
                cells << fileItem(QString::fromLatin1(name), false, true, int(column));
            for (QStandardItem* cell : cells)
                cell->setData(0, R::CheckKindRole);
            selected.appendRow(cells);
        }
    }
};

// A named descendant; the test stops without one.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return gui_test::namedChild<T>(*parent, name);
}

inline void installLook(gui_test::GuiTestLook& look)
{
    look.installStandardLookWithSkin();
    look.install(new DelegateIconCache);
}

inline void initViews(FileSplitterViewBase&) {}
inline void initViews(BackupSplitterView& browser)
{
    browser.initViews();
}
inline void initViews(RestoreSplitterView& browser)
{
    browser.initViews();
}

// A browser of that form over the fixture models, shown; the content models log into log.
template <typename View>
struct Shown
{
    Models models;
    View browser;
    QStringList log;

    explicit Shown(const QSize& size)
    {
        browser.setModels(&models.path, &models.list, &models.table, &models.selected, &models.tree);
        initViews(browser);
        browser.resize(size);
        browser.show();
        models.list.log = &log;
        models.table.log = &log;
    }
};

} // namespace browser_fixture
