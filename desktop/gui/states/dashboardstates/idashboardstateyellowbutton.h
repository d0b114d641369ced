#pragma once

#include "gui/states/dashboardstates/idashboardstateanimated.h"

class OrvButton;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// A notice card: the picture on the left, a title, a wrapped subtitle and one large button.
class IDashboardStateYellowButton : public IDashboardStateAnimated
{
    Q_OBJECT
public:
    explicit IDashboardStateYellowButton(QWidget* parent);

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* subtitleLabel() const { return m_lblSubtitle; }
    OrvButton* actionButton() const { return m_btnAction; }

protected:
    QHBoxLayout* m_hlMainLayout = nullptr;
    QVBoxLayout* m_vlInfo = nullptr;
    QLabel* m_lblTitle = nullptr;
    QSpacerItem* m_titleSpacer = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    OrvButton* m_btnAction = nullptr;
};
