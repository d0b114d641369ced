#include "gui/orvwidgets/combobox/orvcombobox.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/comboboxitemdelegate.h"
#include "gui/orvwidgets/combobox/comboboxmodel.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/skin/skinmanager.h"

namespace {
const int kMaxVisibleRows = 6;
const char* const kTrackingCategory = "OrvComboBox";
} // namespace

OrvComboBox::OrvComboBox(QWidget* parent)
    : QPushButton(parent)
{
    m_list = new QListView;
    m_delegate = new ComboBoxItemDelegate(this);
    m_model = new ComboBoxModel(this);
    m_popup = new DropdownContainer(this);
    // The pop-up's frame lays the list out and owns it from here on.
    m_popup->setContentWidget(m_list);
    m_popup->setContentMargins(0, 4, 0, 4);
    m_popup->installEventFilter(this);

    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    // Rows fill the list exactly: a frame would take room and bring a scroll bar for few rows.
    m_list->setFrameShape(QFrame::NoFrame);
    // Texts are elided to the width, or the pop-up grows to fit them: never a sideways scroll.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setFixedHeight(0);

    m_arrow = GuiUtils::navigateDownIcon(&m_arrowSize);

    setCheckable(true);
    setFont(GuiUtils::createFont(11, false, false));
    applyColorScheme();

    connect(this, &QPushButton::toggled, this, &OrvComboBox::onToggled);
    connect(m_list, &QListView::clicked, this, &OrvComboBox::onItemClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvComboBox::applyColorScheme);
}

OrvComboBox::~OrvComboBox()
{
    m_popup->removeEventFilter(this);
    delete m_popup;
}

int OrvComboBox::count() const
{
    return m_model->rowCount();
}

bool OrvComboBox::addItem(const QString& text, const QIcon& icon, const QVariant& userData)
{
    auto* item = new ComboBoxItem(ComboBoxItem::TextRole, text);
    if (!icon.isNull())
        item->setData(ComboBoxItem::IconRole, icon);
    if (!userData.isNull())
        item->setData(Qt::UserRole, userData);
    if (m_showToolTips)
        item->setData(Qt::ToolTipRole, text);
    if (m_model->contains(item)) {
        delete item;
        return false;
    }
    m_model->append(item);
    updateListHeight();
    updatePopupWidth(m_model->rowCount() - 1);
    update();
    return true;
}

void OrvComboBox::removeCurrentItem()
{
    m_model->removeRow(m_currentIndex);
    m_currentIndex = -1;
    m_currentText.clear();
    m_currentPixmap = QPixmap();
    if (m_model->rowCount() > 0)
        setCurrentIndex(0);
    updateListHeight();
    updatePopupWidth(0);
    update();
}

bool OrvComboBox::setCurrentIndex(int row)
{
    if (row == m_currentIndex)
        return false;
    m_currentIndex = row;
    showRow(row);
    // Shown at once, also when the selection came from the program.
    update();
    return true;
}

void OrvComboBox::showRow(int row)
{
    m_currentText = m_model->data(row, ComboBoxItem::TextRole).toString();
    const QVariant icon = m_model->data(row, ComboBoxItem::IconRole);
    if (icon.isValid())
        m_currentPixmap = icon.value<QIcon>().pixmap(m_delegate->iconSize(), QIcon::Normal, QIcon::Off);
    if (m_showToolTips)
        setToolTip(m_currentText);
    m_list->setCurrentIndex(m_model->index(row, 0));
}

bool OrvComboBox::setCurrentData(const QVariant& value, int role, bool emitSignal)
{
    if (!value.isValid() || m_model->rowCount() == 0)
        return false;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(row, role) == value) {
            const bool changed = setCurrentIndex(row);
            if (changed && emitSignal)
                emit currentIndexChanged(m_currentIndex);
            return changed;
        }
    }
    return false;
}

void OrvComboBox::clear()
{
    m_model->clear();
    m_list->setFixedWidth(width());
    m_list->setFixedHeight(0);
    m_currentIndex = -1;
    m_currentText.clear();
    m_currentPixmap = QPixmap();
    update();
}

QVariant OrvComboBox::itemData(int row, int role) const
{
    return m_model->data(row, role);
}

QVariant OrvComboBox::currentData(int role) const
{
    return m_model->data(m_currentIndex, role);
}

void OrvComboBox::setComboType(int type)
{
    m_comboType = type;
    switch (type) {
    case 0:
        GuiUtils::setCssClass(this, QStringLiteral("orv_combobox dashed orv_text bg_white"));
        break;
    case 1:
        GuiUtils::setCssClass(this, QStringLiteral("orv_combobox orv_border_checkable orv_text bg_white"));
        break;
    case 2:
        GuiUtils::setCssClass(this, QStringLiteral("orv_combobox orv_border_checkable orv_blue_text bg_white"));
        break;
    default:
        break;
    }
}

void OrvComboBox::setFont(const QFont& font)
{
    m_font = font;
    QPushButton::setFont(font);
    m_delegate->setFont(font);
}

void OrvComboBox::setIconSize(const QSize& size)
{
    m_delegate->setIconSize(size);
}

void OrvComboBox::setTextElideMode(Qt::TextElideMode mode)
{
    m_list->setTextElideMode(mode);
    updatePopupWidth(0);
}

bool OrvComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            setChecked(false);
        else if (event->type() == QEvent::Hide)
            setChecked(false);
    }
    return QPushButton::eventFilter(watched, event);
}

void OrvComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (isChecked() && !rect().contains(event->pos()))
        setChecked(false);
    QPushButton::mouseReleaseEvent(event);
}

void OrvComboBox::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QIcon::Mode arrowMode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    painter.drawPixmap(width() - GuiUtils::scaled(7) - m_arrowSize.width(), (height() - m_arrowSize.height()) / 2,
                       m_arrow.pixmap(m_arrowSize, arrowMode, QIcon::Off));
    if (m_model->rowCount() == 0)
        return;
    if (m_currentIndex < 0) {
        m_currentIndex = 0;
        showRow(0);
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QRect r = m_contentRect;
    if (!m_currentPixmap.isNull()) {
        painter.drawPixmap(r.left(), (r.top() + r.bottom()) / 2 - m_currentPixmap.height() / 2, m_currentPixmap);
        r.setLeft(r.left() + m_delegate->iconSize().width() + m_delegate->iconSpacing());
        r.setBottom(r.bottom() - m_delegate->textBottomOffset());
    }
    painter.setFont(m_font);
    const QString text = QFontMetrics(m_font).elidedText(m_currentText, Qt::ElideRight, r.width());
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void OrvComboBox::resizeEvent(QResizeEvent* event)
{
    m_contentRect = QRect(QPoint(m_delegate->leftMargin(), 0),
                          QPoint(width() - 1 - GuiUtils::scaled(30), height() - 1));
    m_list->setFixedWidth(width());
    updatePopupWidth(0);
    QWidget::resizeEvent(event);
}

void OrvComboBox::onToggled(bool checked)
{
    if (checked) {
        m_popup->showDropdown();
        GuiUtils::logUsageEvent(QString::fromLatin1(kTrackingCategory), QStringLiteral("Show Dropdown"), m_trackingName);
    } else {
        m_popup->hide();
        GuiUtils::logUsageEvent(QString::fromLatin1(kTrackingCategory), QStringLiteral("Dropdown Hidden"), m_trackingName);
    }
}

void OrvComboBox::onItemClicked(const QModelIndex& index)
{
    setChecked(false);
    if (setCurrentIndex(index.row())) {
        update();
        emit currentIndexChanged(m_currentIndex);
    }
}

void OrvComboBox::applyColorScheme()
{
    setComboType(m_comboType);
    GuiUtils::setCssClass(m_list, QStringLiteral("orv_no_border"));
    GuiUtils::setCssClass(m_list->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    m_delegate->applyColorScheme();
    m_list->viewport()->update();
}

void OrvComboBox::updateListHeight()
{
    m_list->setFixedHeight(qMin(m_model->rowCount(), kMaxVisibleRows) * m_delegate->rowHeight());
}

void OrvComboBox::updatePopupWidth(int firstRow)
{
    if (m_list->textElideMode() != Qt::ElideNone)
        return;
    int extra = m_delegate->rightMargin() + m_delegate->leftMargin() + m_delegate->iconSize().width()
                + m_delegate->iconSpacing();
    if (m_model->rowCount() > kMaxVisibleRows)
        extra += m_list->verticalScrollBar()->sizeHint().width();
    // Rows before firstRow were measured already: the list keeps their width.
    int w = firstRow > 0 ? qMax(width(), m_list->minimumWidth()) : width();
    for (int row = qMax(0, firstRow); row < m_model->rowCount(); ++row)
        w = qMax(w, GuiUtils::textWidth(m_model->data(row, ComboBoxItem::TextRole).toString(), m_font) + extra);
    m_list->setFixedWidth(w);
}
