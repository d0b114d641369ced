/*
 * Builds a modal box with a wrapped description above a row of two buttons. Both buttons start
 * hidden, and giving one its text is also what shows it, so a caller that sets a single text gets
 * a box with one button. A click ends the dialog through accept() or reject().
 */
#include "gui/dialogs/dlggeneralerror.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgGeneralError::DlgGeneralError(QWidget* parent) : OrvDlgContainer(parent)
{
    setModal(true);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setObjectName(QStringLiteral("dlgDescription"));
    contentLayout()->addWidget(m_description);

    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right
    // edge.
    buttons->addStretch();
    m_rejectButton = new QPushButton(this);
    m_rejectButton->setObjectName(QStringLiteral("rejectButton"));
    m_rejectButton->hide();
    m_acceptButton = new QPushButton(this);
    m_acceptButton->setObjectName(QStringLiteral("acceptButton"));
    m_acceptButton->hide();
    buttons->addWidget(m_rejectButton);
    buttons->addWidget(m_acceptButton);
    contentLayout()->addLayout(buttons);

    connect(m_acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_rejectButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DlgGeneralError::setDescription(const OrvTrString& description)
{
    m_description->setText(description.toString());
}

void DlgGeneralError::setAcceptButtonText(const OrvTrString& text)
{
    // The button is shown even when the text is empty.
    m_acceptButton->setText(text.toString());
    m_acceptButton->show();
}

void DlgGeneralError::setRejectButtonText(const OrvTrString& text)
{
    m_rejectButton->setText(text.toString());
    m_rejectButton->show();
}

QString DlgGeneralError::description() const
{
    return m_description->text();
}
