#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgUpdateAvailableContent;

// Offer of a new version with its change log: accepted for "Update Now", rejected for "Later".
class DlgUpdateAvailable : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgUpdateAvailable(QWidget* parent = nullptr);

    void setVersion(const QString& version);
    void setChangeLog(const QString& html);
    DlgUpdateAvailableContent* offerContent() const { return m_content; }

protected:
    QString trackingName() const override { return QStringLiteral("DlgUpdateAvailable"); }

private:
    DlgUpdateAvailableContent* m_content = nullptr;
};
