#include "gui/states/norecenthistory.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"

NoRecentHistory::NoRecentHistory(QWidget* parent) : QWidget(parent), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("NoRecentHistory"));
    setAttribute(Qt::WA_StyledBackground);
    GuiUtils::setCssClass(this, QStringLiteral("bg_white"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(GuiUtils::createFont(13, false, false));
    GuiUtils::setCssClass(m_label, QStringLiteral("orv_lighter_text"));
    layout->addWidget(m_label);
    retranslate();
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

QString NoRecentHistory::text() const
{
    return m_label->text();
}

bool NoRecentHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void NoRecentHistory::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void NoRecentHistory::retranslate()
{
    m_label->setText(tr("There's no recent history"));
}
