/*
 * Declares the empty-drive card, a standalone state that offers its text label and button to
 * callers through read-only accessors.
 */
#pragma once

#include "gui/states/iorvstate.h"

class OrvButton;
class QLabel;
class QVBoxLayout;

// The drive holds no files. Its button does nothing yet.
class DashboardStateDriveEmpty : public IOrvState
{
    Q_OBJECT
public:
    explicit DashboardStateDriveEmpty(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

    QLabel* textLabel() const { return m_lblText; }
    OrvButton* addFilesButton() const { return m_btnAddFiles; }

private slots:
    void onBtnAddFilesClicked();

private:
    // The layout and the widgets are children of this card, so Qt deletes them with it and they
    // need no destructor here.
    QVBoxLayout* m_vlLayout = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblText = nullptr;
    OrvButton* m_btnAddFiles = nullptr;
};
