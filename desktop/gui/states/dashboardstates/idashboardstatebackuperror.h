#pragma once

#include "gui/states/dashboardstates/idashboardstateanimated.h"

class OrvButton;
class OrvElidedButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A backup or restore failed: title, the error text, "Try Again", "Cancel" and a support link.
// The buttons do nothing yet. The error text stays across language changes.
class IDashboardStateBackupError : public IDashboardStateAnimated
{
    Q_OBJECT
public:
    explicit IDashboardStateBackupError(QWidget* parent);

    void setCssStyles() override;

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* subtitleLabel() const { return m_lblSubtitle; }
    OrvButton* tryAgainButton() const { return m_btnTryAgain; }
    OrvButton* abortButton() const { return m_btnAbort; }
    OrvElidedButton* contactSupportButton() const { return m_btnContactSupport; }

public slots:
    void setErrorText(QString errorText);

protected slots:
    void onBtnTryAgainClicked();
    void onBtnAbortClicked();
    void onBtnContactSupportClicked();

protected:
    // Loads the strip, styles and translates, connects the buttons, sets the default text.
    void finishConstruction(const QString& spritePath);
    // Title and button texts; the subclass gives the title.
    void retranslateButtons();

    QHBoxLayout* m_hlMainLayout = nullptr;
    QVBoxLayout* m_vlInfo = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QHBoxLayout* m_hlBtnsGrp = nullptr;
    OrvButton* m_btnTryAgain = nullptr;
    OrvButton* m_btnAbort = nullptr;
    OrvElidedButton* m_btnContactSupport = nullptr;
};
