#include "collapsewidget.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
// The thin shade at the outer column, over the bar.
const QColor OUTER_LINE_COLOR(0, 0, 0, 0x2C);
} // namespace

CollapseWidget::CollapseWidget(QWidget* parent, int side) : QWidget(parent), m_side(side)
{
    setObjectName(QStringLiteral("CollapseWidgetClass"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumSize(20, 0);
    resize(20, 0);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("m_mainLayout"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(1, 0, 1, 0);
    m_btnCollapse = new QPushButton(this);
    m_btnCollapse->setObjectName(QStringLiteral("m_btnCollapse"));
    m_btnCollapse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnCollapse->setMinimumSize(18, 55);
    m_btnCollapse->setMaximumHeight(55);
    m_mainLayout->addWidget(m_btnCollapse);

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        setMinimumWidth(scale->scale(20));
        resize(scale->scale(20), 0);
        m_btnCollapse->setMinimumSize(scale->scale(QSize(18, 55)));
        m_btnCollapse->setMaximumHeight(scale->scale(55));
        scale->scaleMargins(m_mainLayout);
        m_barWidth = scale->scale(4);
    }

    applyColorScheme();
    updatePosition();
    connect(m_btnCollapse, &QPushButton::clicked, this, &CollapseWidget::pressed);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &CollapseWidget::applyColorScheme);
}

void CollapseWidget::setSide(int side)
{
    if (side == m_side)
        return;
    m_side = side;
    applyButtonClass();
    updatePosition();
}

void CollapseWidget::updatePosition()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    setFixedHeight(parent->height());
    if (m_side == Right) {
        m_barStart = width() - m_barWidth;
        m_outerColumn = width() - 1;
        move(parent->width() - width(), 0);
    } else {
        m_barStart = 0;
        m_outerColumn = 0;
        move(0, 0);
    }
    update();
}

void CollapseWidget::applyColorScheme()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        m_barColor = skin->getColor(QStringLiteral("[action_blue]"));
    applyButtonClass();
    update();
}

void CollapseWidget::applyButtonClass()
{
    GuiUtils::setCssClass(m_btnCollapse, m_side == Right ? QStringLiteral("orv_collapse_button right")
                                                         : QStringLiteral("orv_collapse_button left"));
}

void CollapseWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(m_barStart, 0, m_barWidth, height()), m_barColor);
    painter.fillRect(QRect(m_outerColumn, 0, 1, height()), OUTER_LINE_COLOR);
}
