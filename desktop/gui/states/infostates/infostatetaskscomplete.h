#pragma once

#include "gui/states/infostates/iinfostate.h"

// The jobs are done; one class stands for both the backup's (5) and the restore's (10) id.
class InfoStateTasksComplete : public IInfoState
{
    Q_OBJECT
public:
    InfoStateTasksComplete(quint8 stateId, QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

private:
    quint8 m_stateId;
};
