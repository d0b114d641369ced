#pragma once

#include <QMap>
#include <QPointer>

#include "gui/states/istateswidget.h"

class QHBoxLayout;
class QStackedLayout;

// The dashboard's state panel: the last job state (fixed width, in the job box) or the last
// notice (centred in the notice box), whichever was asked for last. Drive states are made when
// asked for but never shown here.
class DashboardStatesWidget : public IStatesWidget
{
    Q_OBJECT
public:
    explicit DashboardStatesWidget(QWidget* parent = nullptr);

    void setCurrentState(int stateId) override;

    QWidget* noticeBox() const { return m_wNoticeBox; }
    QWidget* jobBox() const { return m_wJobBox; }
    QWidget* currentPage() const;

protected:
    IOrvState* createState(int stateId) const override;

private:
    // Null for an unknown id and for a drive state, which stays unplaced.
    IOrvState* getOrCreateState(int stateId);

    QStackedLayout* m_stackedLayout = nullptr;
    QWidget* m_wNoticeBox = nullptr;
    QWidget* m_wJobBox = nullptr;
    QHBoxLayout* m_hlNoticeBox = nullptr;
    QHBoxLayout* m_hlJobBox = nullptr;
    int m_stateWidth = 0;
    // The state last shown in each group; entries are replaced, never removed.
    QMap<int, QPointer<IOrvState>> m_groupStates;
};
