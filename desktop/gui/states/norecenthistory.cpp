/*
 * Covers its parent widget with one centred line of text and keeps to the parent's size by
 * watching its events. The watch lasts from a programmatic show to the matching hide, so a hidden
 * cover costs the parent nothing and catches up on its size at the next show. Styling runs once at
 * construction and again at each skin change.
 */
#include "gui/states/norecenthistory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

NoRecentHistory::NoRecentHistory(QWidget* parent)
    : QFrame(parent), m_parent(parent), m_vlPage(new QVBoxLayout(this)), m_lblText(new QLabel(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NoRecentHistoryClass"));
    // Only a starting size: the first show on a parent replaces it with the parent's.
    resize(707, 444);
    setWindowTitle(QString());
    m_vlPage->setObjectName(QStringLiteral("m_vlPage"));
    m_vlPage->setSpacing(0);
    m_vlPage->setContentsMargins(0, 0, 0, 0);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_lblText->setText(QCoreApplication::translate("NoRecentHistoryClass", "There's no recent history"));
    m_vlPage->addWidget(m_lblText);
    m_lblText->setFont(GuiUtils::createFont(16, false, false));
    setCssStyles();
    // Without a skin manager the styles set just above stay as they are.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &NoRecentHistory::setCssStyles);
}

NoRecentHistory::~NoRecentHistory()
{
    // Both are also children of this frame; deleting them here takes them off its child list, so
    // the base destructor does not delete them a second time.
    delete m_lblText;
    delete m_vlPage;
}

QString NoRecentHistory::text() const
{
    return m_lblText->text();
}

void NoRecentHistory::setCssStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("no_recent_history"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("no_recent_history_title"));
}

void NoRecentHistory::showEvent(QShowEvent* event)
{
    // A spontaneous show (the window restored) finds the filter still in place.
    if (!event->spontaneous() && m_parent) {
        m_parent->installEventFilter(this);
        // Resizes made while the cover was hidden went unseen, so the size is taken afresh here.
        setFixedSize(m_parent->size());
    }
    QFrame::showEvent(event);
}

void NoRecentHistory::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && m_parent)
        m_parent->removeEventFilter(this);
    QFrame::hideEvent(event);
}

bool NoRecentHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parent && event->type() == QEvent::Resize) {
        // A fixed size, so the layout and the label's own hints cannot make the cover smaller or
        // larger than its parent.
        setFixedSize(static_cast<QResizeEvent*>(event)->size());
        // The list view still handles its own resize: its viewport and scroll bars follow.
        return false;
    }
    return QFrame::eventFilter(watched, event);
}
