#pragma once

#include <QList>
#include <QString>

#include "gui/models/orvbasemodel.h"
#include "gui/views/drive/activityitem.h"

// The drive activity list: four columns (activity, user, date, action) over fixed sample rows;
// nothing loads real events yet. Painted by the activity delegate from the roles below; the
// display role and the base's mouse-state role answer nothing. Rows keep their order.
class ActivityModel : public OrvBaseModel
{
    Q_OBJECT
public:
    enum ActivityRole : int {
        ColumnIdRole = Qt::UserRole + 2,
        DateTextRole = Qt::UserRole + 8,
        UserRole = Qt::UserRole + 24,
        // int ActivityType, read by the deleted-files proxy.
        TypeRole = Qt::UserRole + 25,
        // The rich text of the row; invalid for an unknown type.
        TextRole = Qt::UserRole + 26,
        // int ActivityAction.
        ActionRole = Qt::UserRole + 27,
    };

    enum ColumnId : uint {
        DateColumn = 3,
        ActionsColumn = 6,
        UsernameColumn = 10,
        ActivityColumn = 11,
    };

    static constexpr int TypeCount = 9;

    explicit ActivityModel(QObject* parent = nullptr);
    ~ActivityModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Both reset the model.
    void retranslate();
    void applyColorScheme();

    static ActivityAction actionOf(int type);
    // For tests and future loaders: takes ownership.
    void appendItem(ActivityItem* item);

private:
    QString activityText(const ActivityItem& item) const;

    QString m_htmlFrame;
    QString m_templates[TypeCount];
    QList<ActivityItem*> m_items;
};
