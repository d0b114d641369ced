#pragma once

#include "gui/states/dashboardstates/idashboardstateyellowbutton.h"

// The storage quota is full. The amount defaults to "2 GB" until one is set.
class DashboardStateNoSpace : public IDashboardStateYellowButton
{
    Q_OBJECT
public:
    explicit DashboardStateNoSpace(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

public slots:
    void setCurrentQuotaAmount(QString amountSpace);

private:
    QString m_quotaTemplate;
    QString m_quotaAmount;
};
