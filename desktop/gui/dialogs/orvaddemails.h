#pragma once

#include <QWidget>

#include "gui/orvwidgets/orvtrstring.h"

class OrvLineEdit;
class QEvent;
class QLabel;
class QSpacerItem;
class QTextEdit;
class QVBoxLayout;

// Where the user types the addresses to send something to and an optional message, under a
// title line. Input only: nothing here reads, splits or checks what was typed.
class OrvAddEmails : public QWidget
{
    Q_OBJECT
public:
    explicit OrvAddEmails(QWidget* parent = nullptr);

    // Kept and translated again on every language change.
    void setTitle(const OrvTrString& title);
    void retranslateUi();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();

private:
    void setupUi();

    OrvTrString m_title;
    QVBoxLayout* m_vlOrvAddEmails = nullptr;
    QLabel* m_lblInvitations = nullptr;
    QSpacerItem* m_vsTitleGap = nullptr;
    OrvLineEdit* m_leEmails = nullptr;
    QSpacerItem* m_vsEmailsGap = nullptr;
    QTextEdit* m_teText = nullptr;
};
