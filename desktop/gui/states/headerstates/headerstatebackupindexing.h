/*
 * Declares the backup indexing header, which adds only an id and a group.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateindexing.h"

class HeaderStateBackupIndexing : public IHeaderStateIndexing
{
    Q_OBJECT
public:
    explicit HeaderStateBackupIndexing(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
};
