#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgShareLinkContent;
class InfoContainer;
class OrvLinkSecurityWidget;

// Shows a drive item's share link; "Edit link security" opens the link security form in a side
// panel whose visible part ends at the dialog body's left edge. Accepted after "Send Email",
// rejected after "Close" or the close button; the panel never outlives either end.
class DlgShareLink : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgShareLink(QWidget* parent = nullptr);
    ~DlgShareLink() override;

    // Outside text: shown as typed, in the name label and the title.
    void setFileName(const QString& name);
    QString fileName() const { return m_fileName; }

    DlgShareLinkContent* shareLinkContent() const { return m_content; }
    InfoContainer* infoContainer() const { return m_infoContainer; }
    OrvLinkSecurityWidget* linkSecurityWidget() const { return m_linkSecurity; }
    QString trackingName() const override { return QStringLiteral("DlgShareLink"); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private slots:
    void onBtnRemoveLinkClicked();
    void showInfoContainer();
    void hideInfoContainer();

private:
    void retranslate();
    void placeInfoContainer();

    DlgShareLinkContent* m_content = nullptr;
    InfoContainer* m_infoContainer = nullptr;
    OrvLinkSecurityWidget* m_linkSecurity = nullptr;
    QString m_fileName;
    QString m_titleTemplate;
};
