/*
 * Declares the content of the update offer dialog: a version and an HTML change log go in through
 * setters, two slots take the Later and Update buttons, and the texts and colours can each be
 * applied again on demand.
 */
#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvButtonWidget;
class OrvDlgTitle;
class QLabel;
class QTextEdit;

class DlgUpdateAvailableContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgUpdateAvailableContent(QWidget* parent = nullptr);

    void setVersion(const QString& version);
    void setChangeLog(const QString& html);
    void retranslateUi() override;

public slots:
    void applyColorScheme();
    void onBtnLaterClicked();
    void onBtnUpdateClicked();

private:
    OrvDlgTitle* m_wTitle = nullptr;
    QLabel* m_lblAppVersionText = nullptr;
    QLabel* m_lblAppVersion = nullptr;
    QTextEdit* m_txtBrwChangeLog = nullptr;
    OrvButtonWidget* m_btnLater = nullptr;
    OrvButtonWidget* m_btnUpdateNow = nullptr;
};
