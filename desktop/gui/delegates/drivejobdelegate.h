#pragma once

#include "gui/delegates/ijobdelegate.h"

// Drive-sync rows: "Share Link..." or "View Link..." on synced items, "Retry" on failed ones,
// no button otherwise; no progress block.
class DriveJobDelegate : public IJobDelegate
{
    Q_OBJECT
public:
    explicit DriveJobDelegate(QObject* parent = nullptr);

    void retranslate() override;
    QString hoverButtonText(const QModelIndex& index) const override;

private:
    QString m_retryText;
    QString m_viewLinkText;
    QString m_shareLinkText;
};
