/*
 * Fills a four-column table with four heap-allocated sample rows at construction and serves them
 * through custom roles. A delegate asks a cell for its column id and then for the roles it paints,
 * so data() answers by role and row and looks at the column only to find the id. The model owns
 * the rows and frees them in its destructor.
 */
#include "gui/views/drive/sharedfoldersmodel.h"

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/views/drive/drivesampleusers.h"
#include "gui/views/drive/sharedfolderitem.h"

SharedFoldersModel::SharedFoldersModel(QObject* parent) : OrvBaseModel(parent)
{
    addColumn(NameColumn, OrvTrString(QT_TRANSLATE_NOOP("SharedFoldersModel", "Folder name"), "SharedFoldersModel"),
              290, true, false);
    addColumn(OwnerColumn, OrvTrString(QT_TRANSLATE_NOOP("SharedFoldersModel", "Owner"), "SharedFoldersModel"), 155,
              true, false);
    addColumn(DateColumn, OrvTrString(QT_TRANSLATE_NOOP("SharedFoldersModel", "Last Modified"), "SharedFoldersModel"),
              200, true, true);
    addColumn(ActionsColumn, OrvTrString(QT_TRANSLATE_NOOP("SharedFoldersModel", "Actions"), "SharedFoldersModel"),
              245, true, false);

    using namespace drive_sample_users;
    // The row's date is the moment the model is built, so it changes with each new model.
    auto sample = [](const char* name, const char* owner, bool owned) {
        return new SharedFolderItem{QString::fromUtf8(name), QString::fromUtf8(owner), owned,
                                    QDateTime::currentDateTime()};
    };
    m_items << sample("Shared Documents", You, true) << sample("Teamspace", UserOne, false)
            << sample("XxX", UserThree, false) << sample("Pictures", UserTwo, false);
}

SharedFoldersModel::~SharedFoldersModel()
{
    qDeleteAll(m_items);
}

int SharedFoldersModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_items.size();
}

QVariant SharedFoldersModel::data(const QModelIndex& index, int role) const
{
    // The row is checked because at() below needs one in range; an index of another model, such as
    // a proxy, is refused too.
    if (!index.isValid() || index.model() != this || index.row() >= m_items.size())
        return QVariant();
    const SharedFolderItem& item = *m_items.at(index.row());
    switch (role) {
    case ColumnIdRole: {
        const QVariant id = OrvBaseModel::headerData(index.column(), Qt::Horizontal, ColumnIdRole);
        return id.isValid() ? QVariant(id.toInt()) : QVariant();
    }
    case NameRole: return item.name;
    case DateTextRole: {
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        // Without a language manager the date falls back to Qt's default text form.
        return language ? language->dateTimeToString(item.modified) : item.modified.toString();
    }
    case OwnedRole: return item.owned;
    case OwnerRole: return item.owner;
    default: return QVariant();
    }
}
