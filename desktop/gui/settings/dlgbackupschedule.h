#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgBackupScheduleContent;

// The frame around the schedule form. Accepting stores nothing: the form keeps no values.
class DlgBackupSchedule : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgBackupSchedule(QWidget* parent = nullptr);
    ~DlgBackupSchedule() override;

    DlgBackupScheduleContent* scheduleContent() const { return m_content; }
    QString trackingName() const override { return QStringLiteral("DlgBackupSchedule"); }

private:
    DlgBackupScheduleContent* m_content = nullptr;
};
