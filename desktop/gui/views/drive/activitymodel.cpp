#include "gui/views/drive/activitymodel.h"

#include <QColor>

#include "gui/language/languagemanager.h"
#include "gui/models/deletedfilesproxy.h"
#include "gui/orvdeskcore.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "gui/views/drive/drivesampleusers.h"

// The deleted-files page filters this model by its type role.
static_assert(ActivityModel::TypeRole == DeletedFilesProxy::ActivityTypeRole, "one activity type role");
static_assert(int(ActivityType::Deleted) == DeletedFilesProxy::DeletedItemActivity, "one deleted kind");

namespace {

// %1 the action colour, %2 the filled text.
const char* const kHtmlFrame = "<p><span style=\"color:%1;\">%2</span></p>";

const char* const kTemplates[ActivityModel::TypeCount] = {
    QT_TRANSLATE_NOOP("ActivityModel", "Deleted <b>%1</b> from %2"),
    QT_TRANSLATE_NOOP("ActivityModel", "Renamed <b>%1</b> in %2"),
    QT_TRANSLATE_NOOP("ActivityModel", "Edited <b>%1</b> in %2"),
    QT_TRANSLATE_NOOP("ActivityModel", "Added <b>%1</b> in %2"),
    QT_TRANSLATE_NOOP("ActivityModel", "Moved <b>%1</b> from %2 to %3"),
    QT_TRANSLATE_NOOP("ActivityModel", "Shared link to <b>%1</b>"),
    QT_TRANSLATE_NOOP("ActivityModel", "Invited collaborators on <b>%1</b>"),
    QT_TRANSLATE_NOOP("ActivityModel", "Joined folder <b>%1</b>"),
    QT_TRANSLATE_NOOP("ActivityModel", "Left folder <b>%1</b>"),
};

ActivityItem* sample(ActivityType type, const char* name, const char* user, const char* folder = "",
                     const char* target = "")
{
    return new ActivityItem{type,
                            QString::fromUtf8(name),
                            QString::fromUtf8(user),
                            QDateTime::currentDateTime(),
                            QString::fromUtf8(folder),
                            QString::fromUtf8(target)};
}

} // namespace

ActivityModel::ActivityModel(QObject* parent) : OrvBaseModel(parent), m_htmlFrame(QString::fromLatin1(kHtmlFrame))
{
    addColumn(ActivityColumn, OrvTrString(QT_TRANSLATE_NOOP("ActivityModel", "Activity"), "ActivityModel"), 290, true,
              false);
    addColumn(UsernameColumn, OrvTrString(QT_TRANSLATE_NOOP("ActivityModel", "Username"), "ActivityModel"), 155, true,
              false);
    addColumn(DateColumn, OrvTrString(QT_TRANSLATE_NOOP("ActivityModel", "Date"), "ActivityModel"), 200, true, true);
    addColumn(ActionsColumn, OrvTrString(QT_TRANSLATE_NOOP("ActivityModel", "Actions"), "ActivityModel"), 245, true,
              false);

    using namespace drive_sample_users;
    m_items << sample(ActivityType::Deleted, "myCat.jpg", You, "Pictures")
            << sample(ActivityType::Renamed, "notes1.doc", UserOne, "Documents")
            << sample(ActivityType::Edited, "notes.doc", UserOne, "Documents")
            << sample(ActivityType::Added, "notes.doc", UserTwo, "Documents")
            << sample(ActivityType::Moved, "whistle.wav", UserThree, "Music", "SoundFX")
            << sample(ActivityType::SharedLink, "myCat.jpg", UserOne)
            << sample(ActivityType::InvitedCollaborators, "Pictures", UserOne)
            << sample(ActivityType::JoinedFolder, "Pictures", UserOne)
            << sample(ActivityType::LeftFolder, "XxX", UserThree);
    retranslate();
    applyColorScheme();
}

ActivityModel::~ActivityModel()
{
    qDeleteAll(m_items);
}

int ActivityModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

ActivityAction ActivityModel::actionOf(int type)
{
    static const ActivityAction kActions[] = {
        ActivityAction::RestoreFile, ActivityAction::None,      ActivityAction::RestoreVersion,
        ActivityAction::None,        ActivityAction::RestoreLocation, ActivityAction::ViewLink,
        ActivityAction::EditUsers,   ActivityAction::LeaveFolder,
    };
    return type >= 0 && type < int(sizeof(kActions) / sizeof(kActions[0])) ? kActions[type] : ActivityAction::None;
}

void ActivityModel::appendItem(ActivityItem* item)
{
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    m_items << item;
    endInsertRows();
}

QVariant ActivityModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_items.size() || index.column() < 0 ||
        index.column() >= columnCount())
        return QVariant();
    const ActivityItem& item = *m_items.at(index.row());
    switch (role) {
    case ColumnIdRole: {
        const QVariant id = OrvBaseModel::headerData(index.column(), Qt::Horizontal, ColumnIdRole);
        return id.isValid() ? QVariant(id.toInt()) : QVariant();
    }
    case DateTextRole: {
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        return language ? language->dateTimeToString(item.date) : item.date.toString();
    }
    case UserRole: return item.user;
    case TypeRole: return int(item.type);
    case TextRole: {
        if (int(item.type) >= TypeCount)
            return QVariant();
        return activityText(item);
    }
    case ActionRole: return int(actionOf(int(item.type)));
    default: return QVariant();
    }
}

QString ActivityModel::activityText(const ActivityItem& item) const
{
    // Escaped and filled in one step: a name is shown as typed, never read as markup or as a
    // placeholder of the next argument.
    const QString name = item.name.toHtmlEscaped();
    const QString folder = item.folder.toHtmlEscaped();
    const QString& templ = m_templates[int(item.type)];
    QString text;
    switch (item.type) {
    case ActivityType::Deleted:
    case ActivityType::Renamed:
    case ActivityType::Edited:
    case ActivityType::Added: text = templ.arg(name, folder); break;
    case ActivityType::Moved: text = templ.arg(name, folder, item.targetFolder.toHtmlEscaped()); break;
    default: text = templ.arg(name); break;
    }
    QString frame = m_htmlFrame;
    return frame.replace(QLatin1String("%2"), text);
}

void ActivityModel::retranslate()
{
    beginResetModel();
    for (int type = 0; type < TypeCount; ++type)
        m_templates[type] = tr(kTemplates[type]);
    endResetModel();
}

void ActivityModel::applyColorScheme()
{
    beginResetModel();
    const QColor color = drive_list_page::skinColor("[action_blue]");
    const QString colorText = color.isValid() ? color.name(color.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb)
                                              : QString();
    // Always from the static template, so a second call does not stack on the first.
    m_htmlFrame = QString::fromLatin1(kHtmlFrame).arg(colorText, QStringLiteral("%2"));
    endResetModel();
}
