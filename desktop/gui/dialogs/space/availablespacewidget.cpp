#include "availablespacewidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvindicatorprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (pixelSize > 0)
        label->setFont(GuiUtils::createFont(pixelSize, true, false));
    return label;
}
} // namespace

AvailableSpaceWidget::AvailableSpaceWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AvailableSpaceWidgetClass"));
    resize(400, 32);

    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 0, 0, 0);
    m_hlLabels = new QHBoxLayout();
    m_hlLabels->setObjectName(QStringLiteral("m_hlLabels"));
    m_hlLabels->setSpacing(8);
    m_hlLabels->setContentsMargins(0, 0, 0, 3);
    m_leftIcon = makeLabel(this, "m_leftIcon", 0);
    m_lblLeftSpaceText = makeLabel(this, "m_lblLeftSpaceText", 10);
    m_lblLeftSpaceSize = makeLabel(this, "m_lblLeftSpaceSize", 11);
    m_rightIcon = makeLabel(this, "m_rightIcon", 0);
    m_lblRightSpaceText = makeLabel(this, "m_lblRightSpaceText", 10);
    m_lblRightSpaceSize = makeLabel(this, "m_lblRightSpaceSize", 11);
    m_hlLabels->addWidget(m_leftIcon, 0, Qt::AlignVCenter);
    m_hlLabels->addWidget(m_lblLeftSpaceText, 0, Qt::AlignVCenter);
    m_hlLabels->addWidget(m_lblLeftSpaceSize, 0, Qt::AlignVCenter);
    m_hlLabels->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_hlLabels->addWidget(m_rightIcon, 0, Qt::AlignVCenter);
    m_hlLabels->addWidget(m_lblRightSpaceText, 0, Qt::AlignVCenter);
    m_hlLabels->addWidget(m_lblRightSpaceSize, 0, Qt::AlignVCenter);
    m_vlMain->addLayout(m_hlLabels);
    m_progressBar = new OrvIndicatorProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("m_progressBar"));
    m_vlMain->addWidget(m_progressBar);

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_hlLabels);
        scale->scaleSpacing(m_hlLabels);
    }
    const int dotSize = GuiUtils::scaled(8);
    m_dot = QPixmap(dotSize, dotSize);
    translateCaptions();
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &AvailableSpaceWidget::applyColorScheme);
}

QString AvailableSpaceWidget::valueColorId(int state)
{
    return state == Fits ? QStringLiteral("[action_blue]") : QStringLiteral("[lighter_red]");
}

QString AvailableSpaceWidget::restColorId(int state)
{
    return state == Fits ? QStringLiteral("[available_space_bar]") : QStringLiteral("[estimate_red]");
}

void AvailableSpaceWidget::setSpaceInfo(quint64 availableSpace, quint64 selectedSize)
{
    const int state = selectedSize < availableSpace ? Fits : DoesNotFit;
    const QString available = GuiUtils::sizeToString(availableSpace);
    const QString selected = GuiUtils::sizeToString(selectedSize);
    const quint64 smaller = state == Fits ? selectedSize : availableSpace;
    const quint64 larger = state == Fits ? availableSpace : selectedSize;
    m_lblLeftSpaceSize->setText(state == Fits ? selected : available);
    m_lblRightSpaceSize->setText(state == Fits ? available : selected);
    // Nothing free and nothing selected is 0/0: an empty bar.
    m_progressBar->setValue(larger == 0 ? 0.0 : double(smaller) / double(larger) * 100.0);

    if (state == m_state)
        return;
    m_state = state;
    m_progressBar->setColorIds(valueColorId(state), restColorId(state), QString());
    colorDots();
    setCaptions();
}

void AvailableSpaceWidget::translateCaptions()
{
    m_availableCaption = tr("Available Space:");
    m_selectedCaption = tr("Selected Files:");
}

void AvailableSpaceWidget::setCaptions()
{
    const bool fits = m_state == Fits;
    m_lblLeftSpaceText->setText(fits ? m_selectedCaption : m_availableCaption);
    m_lblRightSpaceText->setText(fits ? m_availableCaption : m_selectedCaption);
}

void AvailableSpaceWidget::colorDots()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // A colour the skin lacks reads as an invalid colour, as an empty name would.
    const auto colorOf = [skin](const QString& id) { return skin ? skin->getColor(id) : QColor(); };
    m_dot.fill(colorOf(valueColorId(m_state)));
    m_leftIcon->setPixmap(m_dot);
    m_dot.fill(colorOf(restColorId(m_state)));
    m_rightIcon->setPixmap(m_dot);
}

void AvailableSpaceWidget::applyColorScheme()
{
    for (QLabel* label : {m_lblLeftSpaceText, m_lblLeftSpaceSize, m_lblRightSpaceText, m_lblRightSpaceSize})
        GuiUtils::setCssClass(label, QStringLiteral("orv_lighter_text"));
    colorDots();
}

void AvailableSpaceWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translateCaptions();
        setCaptions();
        return;
    }
    QWidget::changeEvent(event);
}
