#pragma once

#include <QPointer>

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgInitiateBackupContent;

// Tells that a backup has started and runs on in the background; "Got It!" accepts.
class DlgInitiateBackup : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgInitiateBackup(QWidget* parent = nullptr);
    ~DlgInitiateBackup() override;

    void setFilesInfo(uint filesCount, quint64 totalSize);
    DlgInitiateBackupContent* initiateContent() const;
    QString trackingName() const override { return QStringLiteral("DlgInitiateBackup"); }

private:
    QPointer<DlgInitiateBackupContent> m_content;
};
