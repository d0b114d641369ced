#include "orvindicatorprogressbar.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "utils/utils.h"

namespace {
QColor skinColor(const QString& id)
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    return skin && !id.isEmpty() ? skin->getColor(id) : QColor();
}
} // namespace

OrvIndicatorProgressBar::OrvIndicatorProgressBar(QWidget* parent)
    : QWidget(parent),
      m_barHeight(GuiUtils::scaled(5)),
      m_barTop(GuiUtils::scaled(8)),
      m_tickWidth(GuiUtils::scaled(1))
{
    setFixedHeight(2 * m_barTop + m_barHeight);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvIndicatorProgressBar::updateColors);
    updateColors();
}

bool OrvIndicatorProgressBar::acceptsPercent(double value, double current)
{
    // NaN fails every comparison, so it is refused before the range test lets it through.
    return !std::isnan(value) && value >= 0.0 && value <= 100.0 && value != current;
}

void OrvIndicatorProgressBar::setValue(double value)
{
    if (!acceptsPercent(value, m_value))
        return;
    m_value = value;
    update();
}

void OrvIndicatorProgressBar::setSecondValue(double value)
{
    if (!acceptsPercent(value, m_secondValue))
        return;
    m_secondValue = value;
    update();
}

void OrvIndicatorProgressBar::setColorIds(const QString& valueColorId, const QString& restColorId,
                                          const QString& betweenColorId)
{
    m_valueColorId = valueColorId;
    m_restColorId = restColorId;
    m_betweenColorId = betweenColorId;
    updateColors();
}

void OrvIndicatorProgressBar::updateColors()
{
    m_valueColor = skinColor(m_valueColorId);
    m_restColor = skinColor(m_restColorId);
    m_betweenColor = skinColor(m_betweenColorId);
    update();
}

void OrvIndicatorProgressBar::paintEvent(QPaintEvent*)
{
    const int w = width();
    const double perPercent = w / 100.0;
    const int a = Utils::roundDtoI(m_value * perPercent);
    const int b = m_value < m_secondValue ? Utils::roundDtoI(perPercent * (m_secondValue - m_value)) : 0;

    QPainter painter(this);
    painter.fillRect(QRect(0, m_barTop, a, m_barHeight), m_valueColor);
    painter.fillRect(QRect(a, m_barTop, b, m_barHeight), m_betweenColor);
    painter.fillRect(QRect(a + b, m_barTop, w - a - b, m_barHeight), m_restColor);
    painter.setPen(QPen(m_valueColor, m_tickWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(a, 0, a, height() - 1);
}
