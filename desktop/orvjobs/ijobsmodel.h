#pragma once

class QAbstractItemModel;

// What the jobs manager does to each of its list models. The models themselves are widgets'
// business (gui/models/); the manager holds them through these interfaces.
class IJobsModel
{
public:
    virtual ~IJobsModel();

    // Translates the rows' fixed texts again.
    virtual void retranslate() = 0;
    // The list model behind the rows, whose changes the manager passes on; null without one.
    virtual QAbstractItemModel* itemModel() = 0;
};
