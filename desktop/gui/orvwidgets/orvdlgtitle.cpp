#include "orvdlgtitle.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

OrvDlgTitle::OrvDlgTitle(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    layout->addWidget(m_lblIcon);
    layout->addWidget(m_lblText, 1);
}

void OrvDlgTitle::setIcon(const QString& iconPath)
{
    m_iconPath = iconPath;
    renderIcon();
}

void OrvDlgTitle::setText(const QString& text)
{
    m_lblText->setText(text);
}

QString OrvDlgTitle::text() const
{
    return m_lblText->text();
}

void OrvDlgTitle::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    renderIcon();
}

void OrvDlgTitle::renderIcon()
{
    const int side = qMax(1, height());
    m_lblIcon->setFixedSize(side, side);
    m_lblIcon->setPixmap(m_iconPath.isEmpty() ? QPixmap() : QIcon(m_iconPath).pixmap(side, side));
}
