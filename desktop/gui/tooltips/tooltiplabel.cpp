#include "tooltiplabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>

#include "infoicontextobject.h"
#include "tooltipcontainer.h"

TooltipLabel::TooltipLabel(QWidget* parent) : QWidget(parent)
{
    m_document = new QTextDocument(this);
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(font());
    m_textObject = new InfoIconTextObject(this);
    m_document->documentLayout()->registerHandler(QTextFormat::UserObject, m_textObject);
    m_popup = new TooltipContainer(this);
    m_popup->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_popup->setTooltipType(0);
    setAttribute(Qt::WA_MouseTracking);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString TooltipLabel::infoIconTag(int id)
{
    return id < 0 ? QStringLiteral("{info-icon}") : QStringLiteral("{info-icon=%1}").arg(id);
}

void TooltipLabel::setText(const QString& html)
{
    m_document->setHtml(html);
    static const QRegularExpression marker(QStringLiteral("\\{info-icon(?:=(\\d+))?\\}"));
    auto matches = marker.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        bool ok = false;
        int id = match.captured(1).toInt(&ok, 10);
        if (!ok)
            id = -1;
        // Each search starts at the document's start: earlier markers are icons by now.
        QTextCursor found = m_document->find(match.captured(0), 0);
        if (found.isNull())
            continue;
        QTextCharFormat format;
        format.setObjectType(QTextFormat::UserObject);
        format.setProperty(QTextFormat::UserProperty, id);
        found.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    markDirty();
}

void TooltipLabel::setTooltipWidget(QWidget* widget, int id)
{
    m_tooltipWidgets.insert(id < -1 ? -1 : id, widget);
}

void TooltipLabel::setInfoIcon(const QIcon& icon, const QSize& size, int id)
{
    m_textObject->setIcon(icon, size, id);
    markDirty();
}

void TooltipLabel::setIconMargins(const QMargins& margins, int id)
{
    m_textObject->setIconMargins(margins, id);
    markDirty();
}

void TooltipLabel::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(alignment);
    m_document->setDefaultTextOption(option);
    markDirty();
}

void TooltipLabel::markDirty()
{
    m_layoutDirty = true;
    updateGeometry();
    update();
}

void TooltipLabel::relayoutIfDirty() const
{
    if (!m_layoutDirty)
        return;
    m_document->setTextWidth(width());
    m_layoutDirty = false;
}

QSize TooltipLabel::sizeForWidth(int width) const
{
    if (minimumWidth() > 0)
        width = qMax(width, minimumWidth());
    relayoutIfDirty();
    const qreal remembered = m_document->textWidth();
    if (width < 0)
        m_document->adjustSize();
    else
        m_document->setTextWidth(width);
    const QSizeF size = m_document->size();
    m_document->setTextWidth(remembered);
    return QSize(qRound(size.width()), qRound(size.height())).expandedTo(minimumSize());
}

QSize TooltipLabel::sizeHint() const
{
    return sizeForWidth(-1);
}

int TooltipLabel::heightForWidth(int width) const
{
    return sizeForWidth(width).height();
}

bool TooltipLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        m_layoutDirty = true;
        break;
    case QEvent::Hide:
    case QEvent::Leave:
        hidePopup();
        break;
    case QEvent::FontChange:
        m_document->setDefaultFont(font());
        markDirty();
        break;
    case QEvent::EnabledChange:
        m_textObject->setEnabled(isEnabled());
        Q_FALLTHROUGH();
    case QEvent::PaletteChange: {
        QTextCursor cursor(m_document);
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setForeground(palette().brush(QPalette::WindowText));
        cursor.mergeCharFormat(format);
        update();
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void TooltipLabel::paintEvent(QPaintEvent*)
{
    relayoutIfDirty();
    QPainter painter(this);
    m_document->drawContents(&painter);
}

void TooltipLabel::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    relayoutIfDirty();
    const int position = m_document->documentLayout()->hitTest(event->pos(), Qt::ExactHit);
    if (position < 0)
        return;
    // The hit is the boundary nearest the mouse: the character is the one after it when the mouse
    // lies right of the boundary, else the one before.
    int character = position;
    const QTextBlock block = m_document->findBlock(position);
    if (const QTextLayout* layout = block.layout()) {
        const int inBlock = position - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (line.isValid() && event->pos().x() < layout->position().x() + line.cursorToX(inBlock))
            character = position - 1;
    }
    if (character < 0)
        return;
    QTextCursor cursor(m_document);
    cursor.setPosition(character);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    const bool overIcon = format.objectType() == QTextFormat::UserObject;
    if (overIcon == m_iconHovered)
        return;
    m_iconHovered = overIcon;
    if (overIcon)
        showIconPopup(format.property(QTextFormat::UserProperty).toInt());
    else
        m_popup->hide();
}

void TooltipLabel::showIconPopup(int id)
{
    const QRect bounds = m_bounds.boundsFor(this);
    QWidget* content = m_tooltipWidgets.value(id);
    if (!content)
        content = m_tooltipWidgets.value(-1);
    const QRect rect = m_textObject->iconRect(id);
    if (!content || rect.isNull())
        return;
    m_popup->setContentWidget(content);
    const QRect anchor(mapToGlobal(rect.topLeft()), rect.size());
    m_popup->adjustSize();
    m_popup->showTooltip(anchor, bounds);
}

void TooltipLabel::hidePopup()
{
    m_popup->hide();
    m_iconHovered = false;
}
