#pragma once

#include <QPointer>

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgNotEnoughSpaceBackupContent;

// Tells that a backup's upload list does not fit into the account's free space.
class DlgNotEnoughSpaceBackup : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgNotEnoughSpaceBackup(QWidget* parent = nullptr);
    ~DlgNotEnoughSpaceBackup() override;

    // Both in bytes.
    void setSpaceInfo(quint64 availableSpace, quint64 requiredSpace);
    DlgNotEnoughSpaceBackupContent* spaceContent() const;
    QString trackingName() const override { return QStringLiteral("DlgNotEnoughSpaceBackup"); }

private:
    QPointer<DlgNotEnoughSpaceBackupContent> m_content;
};
