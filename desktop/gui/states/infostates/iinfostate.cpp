/*
 * Builds the row shared by the info states and ties its visibility to its opacity. Subclasses add
 * their widgets through insertWidget, which keeps the spacer last. The title is a plain label
 * whose painting is taken over by an event filter, so that it can use the colour set by
 * setTextColor.
 */
#include "gui/states/infostates/iinfostate.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/states/infostates/actionbutton.h"

IInfoState::IInfoState(QWidget* parent) : IOrvState(parent)
{
    m_hlLayout = new QHBoxLayout(this);
    m_lblIcon = new QLabel(this);
    m_lblTitle = new QLabel(this);
    m_wSpacer = new QWidget(this);
    m_opacityEffect = new QGraphicsOpacityEffect(this);

    m_lblTitle->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_wSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_hlLayout->addWidget(m_lblIcon);
    m_hlLayout->addWidget(m_lblTitle);
    m_hlLayout->addWidget(m_wSpacer);
    m_hlLayout->setContentsMargins(GuiUtils::scaled(8), 0, 0, 0);
    m_hlLayout->setSpacing(GuiUtils::scaled(7));

    m_lblTitle->setFont(GuiUtils::createFont(10, true, false));
    m_lblTitle->installEventFilter(this);

    m_opacityEffect->setOpacity(0.0);
    // The widget takes ownership of the effect, which is why the destructor does not delete it.
    setGraphicsEffect(m_opacityEffect);
    setVisible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

IInfoState::~IInfoState()
{
    delete m_lblIcon;
    delete m_lblTitle;
    delete m_wSpacer;
    delete m_hlLayout;
}

double IInfoState::opacity() const
{
    return m_opacityEffect->opacity();
}

void IInfoState::setOpacity(double value)
{
    m_opacityEffect->setOpacity(value);
    // The comparison is exact: a row at 0.01 is still visible, and just a true 0.0 hides it.
    // Crossing that border also triggers the show and hide events that subclasses may react to.
    setVisible(value != 0.0);
}

void IInfoState::setIcon(const QString& svgPath)
{
    const QPixmap pixmap = GuiUtils::svgToPixmap(svgPath, QSize());
    m_lblIcon->setPixmap(pixmap);
    // An empty pixmap has size 0 by 0, so a missing icon takes no width of its own.
    m_lblIcon->setFixedSize(pixmap.size());
}

QString IInfoState::title() const
{
    return m_lblTitle->text();
}

bool IInfoState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblTitle && event->type() == QEvent::Paint) {
        QPainter painter(m_lblTitle);
        painter.setPen(m_textColor);
        painter.setFont(m_lblTitle->font());
        painter.drawText(QRect(0, 0, m_lblTitle->width(), m_lblTitle->height()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_lblTitle->text());
        // Returning true keeps the label from painting its text a second time; its text still
        // determines its size hint.
        return true;
    }
    return IOrvState::eventFilter(watched, event);
}

void IInfoState::insertWidget(QWidget* widget)
{
    // With icon, title and spacer the count is 3, so the first widget goes to index 2 and the next
    // one to index 3.
    m_hlLayout->insertWidget(m_hlLayout->count() - 1, widget);
}

void IInfoState::setTextColor(const QString& skinColorId)
{
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(skinColorId) : QColor();
}

ActionButton* IInfoState::addActionButton(const QString& normalSvg, const QString& hoverSvg)
{
    auto* button = new ActionButton(this);
    button->setPixmaps(normalSvg, hoverSvg);
    insertWidget(button);
    return button;
}
