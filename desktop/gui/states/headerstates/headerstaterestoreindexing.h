/*
 * Declares the restore indexing header, which adds only an id and a group.
 */
#pragma once

#include "gui/states/headerstates/iheaderstateindexing.h"

class HeaderStateRestoreIndexing : public IHeaderStateIndexing
{
    Q_OBJECT
public:
    explicit HeaderStateRestoreIndexing(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
};
