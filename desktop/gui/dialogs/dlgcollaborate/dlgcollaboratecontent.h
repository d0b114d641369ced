#pragma once

#include <QStringList>

#include "gui/orvwidgets/idlgcontent.h"

class CollaboratorsDelegate;
class OrvAddEmails;
class OrvButton;
class OrvElidedButton;
class QLabel;
class QListView;
class QSpacerItem;
class QStringListModel;
class QVBoxLayout;

// The body of the collaborate dialog: in edit mode the collaborators list with "Remove" per row
// and "Remove all" above the e-mail entry, in invite mode the e-mail entry alone; "Send
// Invitation" below. Removals change this list only.
class DlgCollaborateContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgCollaborateContent(QWidget* parent = nullptr);

    void setCollaborators(const QStringList& list);
    QStringList collaborators() const;
    void setInviteMode();
    void setEditMode();
    void retranslateUi() override;

    QStringListModel* collaboratorsModel() const { return m_model; }
    CollaboratorsDelegate* collaboratorsDelegate() const { return m_delegate; }

private slots:
    void applyColorScheme();
    void onRemoveAllBtnClick();

private:
    void setupUi();

    int m_inviteHeight = 170;
    int m_editHeight = 320;
    QStringListModel* m_model = nullptr;
    CollaboratorsDelegate* m_delegate = nullptr;

    QVBoxLayout* m_vlCollaborateContent = nullptr;
    QWidget* m_wCollaborators = nullptr;
    QVBoxLayout* m_vlCollaborators = nullptr;
    QLabel* m_lblCollaborators = nullptr;
    QSpacerItem* m_vsLabelGap = nullptr;
    QListView* m_lvCollaborators = nullptr;
    QSpacerItem* m_vsListGap = nullptr;
    OrvElidedButton* m_btnRemoveAll = nullptr;
    OrvAddEmails* m_wAddEmails = nullptr;
    QSpacerItem* m_vsEmailsGap = nullptr;
    OrvButton* m_btnSendInvitation = nullptr;
};
