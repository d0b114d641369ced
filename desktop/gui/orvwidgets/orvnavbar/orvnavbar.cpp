#include "orvnavbar.h"

#include <QButtonGroup>
#include <QDebug>
#include <QLayout>

#include "inavbtnbuilder.h"
#include "orvnavbtn.h"
#include "orvoverlaynavbtn.h"

OrvNavBar::OrvNavBar(QWidget* parent) : QToolBar(parent), m_group(new QButtonGroup(this))
{
    layout()->setContentsMargins(0, 0, 0, 0);
    m_spacer = new QWidget(this);
    m_spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_spacerAction = addWidget(m_spacer);
    connect(m_group, &QButtonGroup::idClicked, this, &OrvNavBar::onBtnClicked);
}

void OrvNavBar::insertButton(int id, int type, int alignment, const QByteArray& cssClass, const OrvTrString& title,
                             const QString& iconPath, bool withOverlay)
{
    if (!m_builder) {
        qWarning() << "The builder is not set.";
        return;
    }
    OrvNavBtn* btn = withOverlay ? new OrvOverlayNavBtn(type, alignment) : new OrvNavBtn(type, alignment);
    m_builder->button = btn;
    m_builder->applyButtonStyle();
    m_builder->applyFont();
    m_builder->applyIcons(iconPath);
    m_builder->applySize();
    m_builder->applyTextPrefix();
    btn->setTitle(title);
    btn->setCssClass(cssClass);
    if (alignment == 0)
        insertWidget(btn);
    else
        addWidget(btn);
    m_group->addButton(btn, id);
    m_buttons.insert(id, btn);
}

OrvNavBtn* OrvNavBar::findButton(int id) const
{
    OrvNavBtn* btn = m_buttons.value(id);
    if (!btn)
        qWarning().noquote() << QStringLiteral("No item with id: ") + QString::number(id);
    return btn;
}

void OrvNavBar::activateButton(int id)
{
    OrvNavBtn* btn = findButton(id);
    if (!btn)
        return;
    if (btn->type() != 0) {
        qWarning() << "Not checkable items cannot be activated.";
        return;
    }
    m_currentId = id;
    btn->setChecked(true);
}

void OrvNavBar::insertWidget(QWidget* widget)
{
    QToolBar::insertWidget(m_spacerAction, widget);
}

void OrvNavBar::setBoldWhenChecked()
{
    connect(m_group, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            &OrvNavBar::onBtnToggled, Qt::QueuedConnection);
}

void OrvNavBar::setBtnTitleById(int id, const QString& title)
{
    if (OrvNavBtn* btn = findButton(id))
        btn->setText(title);
}

void OrvNavBar::setBtnCssStyleById(int id, const QByteArray& cssClass)
{
    OrvNavBtn* btn = findButton(id);
    if (!btn)
        return;
    btn->setCssClass(cssClass);
    QFont font = btn->font();
    font.setWeight(btn->isChecked() ? QFont::Bold : QFont::Normal);
    btn->setFont(font);
}

void OrvNavBar::setOverlayValueById(int id, int value)
{
    if (OrvNavBtn* btn = findButton(id))
        btn->setOverlayValue(value);
}

void OrvNavBar::setNavViewButtonEnabled(int id, bool enabled)
{
    if (OrvNavBtn* btn = findButton(id))
        btn->setEnabled(enabled);
}

void OrvNavBar::onBtnClicked(int id)
{
    OrvNavBtn* btn = m_buttons.value(id);
    if (!btn || id == m_currentId)
        return;
    if (btn->type() == 0) {
        m_currentId = id;
        emit navBtnClicked(id, 0);
        return;
    }
    emit navBtnClicked(id, btn->type());
}

void OrvNavBar::onBtnToggled(QAbstractButton* btn, bool)
{
    // Queued: the button may have changed again since the signal; its state now counts.
    QFont font = btn->font();
    font.setWeight(btn->isChecked() ? QFont::Bold : QFont::Normal);
    btn->setFont(font);
}
