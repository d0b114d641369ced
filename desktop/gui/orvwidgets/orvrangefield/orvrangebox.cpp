/*
 * Lays out two range fields around a dash and ties them together: when one reports that it became
 * active, the other is made inactive. Reading the display text may first reorder the two stored
 * values.
 */
#include "orvrangebox.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"

namespace {
// Also the syntax of the search field's range tokens: never translated.
const QString RANGE_TEMPLATE = QStringLiteral("(%1 - %2)");
} // namespace

OrvRangeBox::OrvRangeBox(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_minField = new OrvRangeField(this);
    auto* dash = new QLabel(QStringLiteral("-"), this);
    dash->setFixedWidth(GuiUtils::scaled(18));
    dash->setAlignment(Qt::AlignCenter);
    GuiUtils::setCssClass(dash, QStringLiteral("orv_text"));
    m_maxField = new OrvRangeField(this);
    layout->addWidget(m_minField);
    layout->addWidget(dash);
    layout->addWidget(m_maxField);

    connect(m_minField, &OrvRangeField::fieldActivated, this, &OrvRangeBox::onMinActivated);
    connect(m_maxField, &OrvRangeField::fieldActivated, this, &OrvRangeBox::onMaxActivated);
}

void OrvRangeBox::setType(int type)
{
    m_minField->setType(type);
    m_maxField->setType(type);
}

QString OrvRangeBox::getDisplayText()
{
    if (m_minField->value() > m_maxField->value()) {
        // The larger value is kept aside because the next line overwrites the minimum. With 500
        // and 200 the fields end up as 200 and 500, both with their text redrawn.
        const quint64 larger = m_minField->value();
        m_minField->setValue(m_maxField->value());
        m_maxField->setValue(larger);
    }
    return RANGE_TEMPLATE.arg(m_minField->displayText(), m_maxField->displayText());
}

void OrvRangeBox::onMinActivated()
{
    // Deactivating a field emits no fieldActivated, so the two handlers cannot call each other in
    // a loop.
    m_maxField->setActive(false);
}

void OrvRangeBox::onMaxActivated()
{
    m_minField->setActive(false);
}
