#include "gui/delegates/fileversionstreedelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/models/fileversionstreemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

using Model = FileVersionsTreeModel;

FileVersionsTreeDelegate::FileVersionsTreeDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_rowHeight(GuiUtils::scaled(27)),
      m_iconLeft(GuiUtils::scaled(8)),
      m_iconTextGap(GuiUtils::scaled(13)),
      m_sizeLeft(GuiUtils::scaled(10)),
      m_dateLeft(GuiUtils::scaled(12)),
      m_fileIconSize(GuiUtils::scaled(15), GuiUtils::scaled(15)),
      m_fileFont(GuiUtils::createFont(12, true, false)),
      m_versionFont(GuiUtils::createFont(11, false, false))
{
    m_checkBoxSize = DelegateIconCache::coreCheckBoxSize();
    applyColorScheme();
}

void FileVersionsTreeDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
}

QSize FileVersionsTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

void FileVersionsTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // A file's placeholder row (versions not loaded) shows nothing.
    const int check = index.data(model_roles::CheckRole).toInt();
    if (check < 0)
        return;
    const QRect& cell = option.rect;
    const bool fileRow = !index.parent().isValid();
    painter->save();
    switch (index.data(model_roles::ColumnIdRole).toUInt()) {
    case Model::CheckColumn:
        if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache()) {
            const QPixmap box = icons->checkBoxPixmap(check, index.data(model_roles::MouseStateRole).toUInt());
            painter->drawPixmap(cell.left() + (cell.width() - m_checkBoxSize.width()) / 2,
                                cell.top() + (m_rowHeight - m_checkBoxSize.height()) / 2, box);
        }
        break;
    case Model::FileColumn:
        painter->setClipRect(cell);
        if (fileRow) {
            paintFile(painter, cell, index);
        } else {
            const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
            const QDateTime date = index.data(Model::VersionDateRole).toDateTime();
            paintText(painter, cell, cell.left() + m_dateLeft,
                      language ? language->dateTimeToRelativeString(date) : date.toString(), m_versionFont);
        }
        break;
    case Model::SizeColumn: {
        painter->setClipRect(cell);
        const quint64 size = index.data(Model::SizeRole).toULongLong();
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        paintText(painter, cell, cell.left() + m_sizeLeft,
                  language ? language->sizeToString(size, false) : QString::number(size),
                  fileRow ? m_fileFont : m_versionFont);
        break;
    }
    default: break;
    }
    painter->restore();
}

void FileVersionsTreeDelegate::paintFile(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const int iconLeft = cell.left() + m_iconLeft;
    const QIcon icon = qvariant_cast<QIcon>(index.data(Model::IconRole));
    if (!icon.isNull()) {
        painter->drawPixmap(iconLeft, cell.top() + (m_rowHeight - m_fileIconSize.height()) / 2,
                            icon.pixmap(m_fileIconSize, QIcon::Normal, QIcon::Off));
    }
    paintText(painter, cell, iconLeft + m_fileIconSize.width() + m_iconTextGap, index.data(Model::NameRole).toString(),
              m_fileFont);
}

void FileVersionsTreeDelegate::paintText(QPainter* painter, const QRect& cell, int left, const QString& text,
                                         const QFont& font) const
{
    painter->setFont(font);
    painter->setPen(m_textColor);
    const QRect rect(left, cell.top(), GuiUtils::textWidth(text, painter->font()), m_rowHeight);
    painter->drawText(rect, Qt::AlignVCenter, text);
}

bool FileVersionsTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (model && index.isValid()) {
        switch (event->type()) {
        case QEvent::MouseMove: model->setData(index, 2, model_roles::MouseStateRole); break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                index.data(model_roles::ColumnIdRole).toUInt() == Model::CheckColumn)
                model->setData(index, 1, model_roles::MouseStateRole);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The model toggles only the cell the press went down in.
                DelegateIconCache::toggleCheckValue(model, index, model_roles::CheckRole);
                model->setData(index, 0, model_roles::MouseStateRole);
            }
            break;
        default: break;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
