/*
 * Shows a caption and an amount as rich text in a child label laid over the button. The colours
 * are kept as name strings that go straight into the HTML, so a skin change has to reload them
 * before it rebuilds the text.
 */
#include "spacebutton.h"

#include <QLabel>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "orvguiconstants.h"

SpaceButton::SpaceButton(QWidget* parent) : QPushButton(parent), m_label(new QLabel(this)), m_fontSize(GuiUtils::scaled(10))
{
    m_label->setObjectName(QStringLiteral("m_lblSpaceLeft"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // Mouse events pass the label by and go straight to the button under it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    loadColors();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &SpaceButton::onSkinChanged);
}

void SpaceButton::loadColors()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_firstColor = skin->getColor(QStringLiteral("[white]")).name();
        m_secondColor = skin->getColor(QStringLiteral("[header_text_light]")).name();
    }
}

void SpaceButton::setSpaceLeft(const QString& text)
{
    if (text == m_spaceLeft)
        return;
    m_spaceLeft = text;
    updateLabel();
}

void SpaceButton::onSkinChanged()
{
    loadColors();
    update();
    updateLabel();
}

void SpaceButton::updateLabel()
{
    const int half = height() / 2;
    // At a height of 100 the label runs from 48 to 98. After a resize it stays there until this
    // method runs again.
    m_label->setGeometry(0, half - 2, width(), half);
    // Only our own formatted amount goes into the rich text.
    m_label->setText(QStringLiteral("<html><head><style> body { font-family: %6; font-size:%1px; } </style></head> "
                                    "<body><p style=\"margin-bottom:0px; color:%2;\">%3</p>"
                                    "<p style=\"margin-top:0px; color:%4; font-weight: bold;\">%5</p></body></html>")
                         .arg(QString::number(m_fontSize), m_firstColor, tr("Space Left"), m_secondColor,
                              m_spaceLeft.toHtmlEscaped(), DEFAULT_FONT_FAMILY));
}
