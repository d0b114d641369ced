#pragma once

#include <QPointer>

#include "gui/orvwidgets/idlgcontent.h"
#include "gui/orvwidgets/orvdlgcontainer.h"

class OrvButtonWidget;
class OrvDlgTitle;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Icon and bold title in one row, a word-wrapped description and up to two centred buttons
// (reject left of accept); a button stays hidden until its text is set. Texts are kept as
// source texts, so a language change translates them anew.
class DlgGeneralErrorContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgGeneralErrorContent(QWidget* parent = nullptr);

    void setTitle(const OrvTrString& title);
    void setDescription(const OrvTrString& description);
    void setAcceptButtonText(const OrvTrString& text);
    void setRejectButtonText(const OrvTrString& text);
    void setAcceptButtonCssClass(const QString& cssClass);
    void setRejectButtonCssClass(const QString& cssClass);
    void setIcon(const QString& imagePath);
    void retranslateUi() override;

    QString titleText() const;
    QString descriptionText() const;
    OrvDlgTitle* titleRow() const { return m_wTitle; }
    QLabel* descriptionLabel() const { return m_lblDescription; }
    OrvButtonWidget* acceptButton() const { return m_btnAccepted; }
    OrvButtonWidget* rejectButton() const { return m_btnRejected; }

signals:
    void contentSizeChanged();

private slots:
    void applyColorScheme();
    void onAcceptedBtnClicked();
    void onRejectedBtnClicked();

private:
    void textChanged();

    OrvTrString m_title;
    OrvTrString m_description;
    OrvTrString m_acceptButtonText;
    OrvTrString m_rejectButtonText;
    QString m_acceptButtonCssClass;
    QString m_rejectButtonCssClass;

    QVBoxLayout* m_vlContent = nullptr;
    OrvDlgTitle* m_wTitle = nullptr;
    QLabel* m_lblDescription = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButtonWidget* m_btnRejected = nullptr;
    OrvButtonWidget* m_btnAccepted = nullptr;
};

// The general message box: an error with one button, a notice, or a two-way question.
// exec() is 1 only for the accept button; the reject button, the close button and Escape give 0.
// The frame's header keeps "Orvane"; setTitle() writes the content's title row.
class DlgGeneralError : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgGeneralError(QWidget* parent = nullptr);
    ~DlgGeneralError() override;

    void setTitle(const OrvTrString& title);
    void setDescription(const OrvTrString& description);
    void setAcceptButtonText(const OrvTrString& text);
    void setRejectButtonText(const OrvTrString& text);
    void setAcceptButtonCssClass(const QString& cssClass);
    void setRejectButtonCssClass(const QString& cssClass);
    void setIcon(const QString& imagePath);
    DlgGeneralErrorContent* errorContent() const { return m_content; }

    QString trackingName() const override { return QStringLiteral("DlgGeneralError"); }

private:
    QPointer<DlgGeneralErrorContent> m_content;
};
