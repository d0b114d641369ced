#pragma once

#include <QPointer>

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgNothingToBackupContent;

// Tells that the backup selection holds no files; "OK" accepts.
class DlgNothingToBackup : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgNothingToBackup(QWidget* parent = nullptr);
    ~DlgNothingToBackup() override;

    DlgNothingToBackupContent* nothingContent() const;
    QString trackingName() const override { return QStringLiteral("DlgNothingToBackup"); }

private:
    QPointer<DlgNothingToBackupContent> m_content;
};
