#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgCollaborateContent;

// Invites people to collaborate on a shared drive folder (mode 0) or edits its collaborators
// (mode 1, the starting one). Accepted after "Send Invitation", rejected by the close button;
// it sends nothing itself.
class DlgCollaborate : public OrvDlgContainer
{
    Q_OBJECT
public:
    enum Mode : quint8 { InviteMode = 0, EditMode = 1 };

    explicit DlgCollaborate(QWidget* parent = nullptr);
    ~DlgCollaborate() override;

    // The current mode does nothing: no title update, no resize.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // Outside text: shown as typed in the title; none gives empty quotes.
    void setFolderName(const QString& name);

    DlgCollaborateContent* collaborateContent() const { return m_content; }
    QString trackingName() const override { return QStringLiteral("DlgCollaborate"); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyMode();
    void updateTitle();

    quint8 m_mode = InviteMode;
    QString m_titleTemplate;
    QString m_folderName;
    DlgCollaborateContent* m_content = nullptr;
};
