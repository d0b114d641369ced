#pragma once

#include <QPointer>

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgAutoImportContent;

// Camera import prompt: "Start Import" accepts, "Cancel" and the close button reject,
// "Never for this device" leaves it open.
class DlgAutoImport : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgAutoImport(QWidget* parent = nullptr);
    ~DlgAutoImport() override;

    QString trackingName() const override { return QStringLiteral("DlgAutoImport"); }

private:
    QPointer<DlgAutoImportContent> m_content;
};
