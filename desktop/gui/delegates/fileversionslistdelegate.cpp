#include "gui/delegates/fileversionslistdelegate.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/models/fileversionslistmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

FileVersionsListDelegate::FileVersionsListDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_rowHeight(GuiUtils::scaled(25)),
      m_leftInset(GuiUtils::scaled(8)),
      m_font(GuiUtils::createFont(11, false, false)),
      m_icon(GuiUtils::svgToPixmap(QStringLiteral(":/common/date_11_11.svg"))),
      m_highlightedIcon(GuiUtils::svgToPixmap(QStringLiteral(":/common/date_white_11_11.svg")))
{
    applyColorScheme();
}

void FileVersionsListDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const auto color = [skin](const char* name) { return skin ? skin->getColor(QLatin1String(name)) : QColor(); };
    m_textColor = color("[action_blue]");
    m_selectedColor = m_textColor;
    m_backgroundColor = color("[white]");
    m_highlightedTextColor = m_backgroundColor;
    m_hoverColor = color("[field_focus_border]");
}

QString FileVersionsListDelegate::dateText(const QDateTime& date)
{
    // Whatever zone the date came in, the user reads local time.
    const QDateTime local = date.toLocalTime();
    if (const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager())
        return language->dateTimeToRelativeString(local);
    return QLocale::system().toString(local, QLocale::ShortFormat);
}

QSize FileVersionsListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

void FileVersionsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool highlighted = selected || hovered;
    const QRect& row = option.rect;
    painter->save();
    painter->fillRect(row, selected ? m_selectedColor : hovered ? m_hoverColor : m_backgroundColor);

    const QPixmap& icon = highlighted ? m_highlightedIcon : m_icon;
    const int iconLeft = row.left() + m_leftInset;
    painter->drawPixmap(iconLeft, row.top() + (row.height() - icon.height()) / 2, icon);

    const QString text = dateText(index.data(FileVersionsListModel::VersionDateRole).toDateTime());
    const int textLeft = iconLeft + icon.width() + m_leftInset;
    painter->setFont(m_font);
    painter->setPen(highlighted ? m_highlightedTextColor : m_textColor);
    painter->drawText(QRect(textLeft, row.top(), GuiUtils::textWidth(text, m_font), row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}
