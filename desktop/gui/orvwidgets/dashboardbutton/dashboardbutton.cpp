#include "dashboardbutton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "buttonstate.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

DashboardButton::DashboardButton(QWidget* parent)
    : QFrame(parent),
      m_iconTop(GuiUtils::scaled(22)),
      m_border(GuiUtils::scaled(1)),
      m_textInset(GuiUtils::scaled(17)),
      m_outline(0, 0, 0, 0x33),
      m_font(GuiUtils::createFont(14, false, false))
{
    setFixedSize(GuiUtils::scaled(170), GuiUtils::scaled(140));
    m_textRect = QRect(QPoint(m_textInset, 0), QPoint(width() - m_textInset, height() - GuiUtils::scaled(1)));
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, QOverload<>::of(&DashboardButton::update));
}

DashboardButton::~DashboardButton()
{
    qDeleteAll(m_states);
}

void DashboardButton::makeCurrent(ButtonState* state)
{
    m_currentState = state;
    m_textRect.setTop(state->iconSize().height() + m_iconTop);
    update();
}

void DashboardButton::addState(int id)
{
    auto* state = new ButtonState(id, this);
    // A replaced state goes at once: nothing else holds it.
    delete m_states.value(id);
    m_states.insert(id, state);
    makeCurrent(state);
}

void DashboardButton::setCurrentState(int id)
{
    if (ButtonState* state = m_states.value(id))
        makeCurrent(state);
}

void DashboardButton::setStateText(int id, const QString& text)
{
    ButtonState* state = m_states.value(id);
    if (!state)
        return;
    state->setText(text);
    update();
}

bool DashboardButton::event(QEvent* event)
{
    if (isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_mouseState = Pressed;
                update();
            }
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_mouseState = Over;
                update();
                if (QRect(0, 0, width(), height()).contains(mouse->pos()))
                    emit clicked();
            }
            break;
        }
        case QEvent::Enter:
            m_mouseState = Over;
            update();
            break;
        case QEvent::Leave:
            m_mouseState = Normal;
            update();
            break;
        default:
            break;
        }
    }
    return QFrame::event(event);
}

void DashboardButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_iconOpacity = m_textOpacity = isEnabled() ? 1.0 : 0.5;
        update();
    }
    QFrame::changeEvent(event);
}

void DashboardButton::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_currentState)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QBrush(m_outline), 2 * m_border, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QBrush(m_currentState->background(m_mouseState), Qt::SolidPattern));
    painter.drawRect(0, 0, width(), height());
    painter.setOpacity(m_iconOpacity);
    const QPixmap icon = m_currentState->icon(m_mouseState);
    painter.drawPixmap((width() - m_currentState->iconSize().width()) / 2, m_iconTop, icon);
    painter.setFont(m_font);
    painter.setOpacity(m_textOpacity);
    painter.setPen(m_currentState->textColor());
    painter.drawText(m_textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_currentState->text());
}
