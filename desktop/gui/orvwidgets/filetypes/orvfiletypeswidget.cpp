/*
 * Couples a checkable button to a pop-up panel, with the check state standing for an open pop-up.
 * A click that checks the button shows the pop-up, and clicks, Escape, the done button and close
 * events all end in hidePopup(). The pop-up's own events arrive through eventFilter(), which
 * starts a new record of changes on show and reports a changed selection on hide. Model changes
 * reach the button's text by way of updateBtnText(), which stores the names that the paint code
 * reads.
 */
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/filetypesmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/filetypes/filetypescontent.h"
#include "gui/orvwidgets/innershadoweffect.h"
#include "gui/skin/skinmanager.h"
#include "orvjobs/backupgroupsmanager.h"

namespace {
const char* const kTrackingAction = "FileTypeWidget";
}

OrvFileTypesWidget::OrvFileTypesWidget(QWidget* parent)
    : QPushButton(parent)
{
    // The order matters: the panel is built on the model, and the pop-up later takes the panel as
    // its content.
    m_model = new FileTypesModel(this);
    m_content = new FileTypesContent(m_model, this);
    m_popup = new DropdownContainer(this);
    // The categories manager keeps the model filled.
    if (BackupGroupsManager* groups = OrvDeskCore::instance()->getBackupGroupsManager())
        groups->registerModel(m_model);

    // Kept as a member because paintEvent() both measures and draws with it; a different font in
    // either place would elide at the wrong width.
    m_font = GuiUtils::createFont(11, false, false);
    setFont(m_font);
    m_placeholder = tr("Select by category or type...");
    m_arrow = GuiUtils::navigateDownIcon(&m_arrowSize);

    m_popup->setAlwaysBelow(true);
    m_popup->installEventFilter(this);
    m_popup->setContentMargins(0, 0, 0, 0);
    m_popup->setContentWidget(m_content);

    // clicked(bool) then carries the new check state, which onThisClicked() takes as open or
    // close.
    setCheckable(true);
    applyColorScheme();
    putInnerShadow();

    connect(this, &QPushButton::clicked, this, &OrvFileTypesWidget::onThisClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvFileTypesWidget::applyColorScheme);
    connect(m_content, &FileTypesContent::btnDoneClicked, this, &OrvFileTypesWidget::hidePopup);
    connect(m_model, &FileTypesModel::itemPressed, this, &OrvFileTypesWidget::onItemPressed);
    connect(m_model, &FileTypesModel::selectionChanged, this, &OrvFileTypesWidget::updateBtnText);
}

OrvFileTypesWidget::~OrvFileTypesWidget()
{
    // The pop-up goes first, with the panel in it, while the model and this filter still exist.
    m_popup->removeEventFilter(this);
    // Deleting a child takes it out of this button's child list, so QObject does not delete it a
    // second time.
    delete m_popup;
}

void OrvFileTypesWidget::setTrackingName(const QString& name)
{
    m_trackingName = name;
    m_content->m_trackingName = name;
}

void OrvFileTypesWidget::setInnerShadowEnabled(bool enabled)
{
    m_innerShadowEnabled = enabled;
    // Setting a null effect deletes the current shadow. The flag also decides whether hidePopup()
    // puts a shadow back.
    if (enabled)
        putInnerShadow();
    else
        setGraphicsEffect(nullptr);
}

void OrvFileTypesWidget::clearSelection()
{
    m_model->clearSelection();
}

QStringList OrvFileTypesWidget::getSelectedFileTypes() const
{
    return m_model->getSelectedFileTypes();
}

QStringList OrvFileTypesWidget::getDeselectedFileTypes() const
{
    return m_model->getDeselectedFileTypes();
}

void OrvFileTypesWidget::setAddMoreFilesStyle(bool addMoreFiles)
{
    // Only true has an effect. A Qt style sheet can select the panel by this object name.
    if (addMoreFiles)
        m_content->setObjectName(QStringLiteral("OrvFileTypesWidgetContentAddMoreFiles"));
}

void OrvFileTypesWidget::hidePopup()
{
    // setChecked() emits toggled() but not clicked(), so this does not come back through
    // onThisClicked().
    setChecked(false);
    if (m_innerShadowEnabled)
        putInnerShadow();
    // hide() delivers the Hide event at once to a visible pop-up, so selectionChanged() goes out
    // before the panel collapses and the event is logged.
    m_popup->hide();
    m_content->collapse();
    logEvent(QStringLiteral("Dropdown Hidden"));
}

bool OrvFileTypesWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                hidePopup();
            break;
        case QEvent::MouseButtonPress:
            // A press on this button closes the pop-up; replayed, it would open it again.
            if (rect().contains(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos())))
                m_popup->setAttribute(Qt::WA_NoMouseReplay);
            break;
        case QEvent::Show:
            // Each opening starts with an empty record, so the Hide case sees only what changed
            // while the pop-up was open.
            m_model->clearChanges();
            break;
        case QEvent::Hide:
            if (!m_model->getSelectedFileTypes().isEmpty() || !m_model->getDeselectedFileTypes().isEmpty())
                emit selectionChanged();
            break;
        case QEvent::Close:
            // Escape, passed on, closes the pop-up once more after hidePopup() has hidden it.
            if (m_popup->isVisible())
                hidePopup();
            break;
        default:
            break;
        }
    }
    // The base filter returns false, so the pop-up still receives every event looked at above.
    return QPushButton::eventFilter(watched, event);
}

void OrvFileTypesWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release inside the button is left to the base class, whose toggle closes the pop-up
    // through onThisClicked(). Unchecking here first would make that toggle check the button and
    // open the pop-up again.
    if (isChecked() && (event->button() != Qt::LeftButton || !rect().contains(event->pos())))
        hidePopup();
    QPushButton::mouseReleaseEvent(event);
}

QString OrvFileTypesWidget::displayedText() const
{
    return m_selectedNames.isEmpty() ? m_placeholder : m_selectedNames;
}

QColor OrvFileTypesWidget::displayedTextColor() const
{
    if (!m_selectedNames.isEmpty())
        return isEnabled() ? m_selectedColor : m_disabledSelectedColor;
    return isEnabled() ? m_textColor : m_disabledTextColor;
}

void OrvFileTypesWidget::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The opacity stays set on the painter, so the arrow is dimmed along with the placeholder.
    if (m_selectedNames.isEmpty())
        painter.setOpacity(0.7);
    painter.setFont(m_font);
    const QColor color = displayedTextColor();
    // The colours stay invalid if no skin manager has supplied them; the painter then keeps its
    // default pen.
    if (color.isValid())
        painter.setPen(color);
    const QString elided = QFontMetrics(m_font).elidedText(displayedText(), Qt::ElideRight, m_textRect.width());
    painter.drawText(m_textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    painter.drawPixmap(m_textRect.right(), m_iconTop, m_arrow.pixmap(m_arrowSize, arrowMode(), QIcon::Off));
}

void OrvFileTypesWidget::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    m_textRect.setLeft(GuiUtils::scaled(10));
    // Leaves room for the arrow, which is drawn from this edge. With a width of 200, an arrow 10
    // wide and a scaled margin of 7, right is 200 - 1 - 7 - 10 = 182, and the arrow covers columns
    // 182 to 191.
    m_textRect.setRight(width() - 1 - GuiUtils::scaled(7) - m_arrowSize.width());
    m_textRect.setTop(0);
    m_textRect.setBottom(height() - 1);
    m_iconTop = (height() - m_arrowSize.height()) / 2;
}

void OrvFileTypesWidget::changeEvent(QEvent* event)
{
    // The text is painted rather than set on the button, so it needs an explicit update(). The
    // event ends here and does not reach QPushButton.
    if (event->type() == QEvent::LanguageChange) {
        m_placeholder = tr("Select by category or type...");
        m_content->retranslate();
        update();
        return;
    }
    QPushButton::changeEvent(event);
}

void OrvFileTypesWidget::onThisClicked(bool checked)
{
    // The state is the one after the toggle: false means that the pop-up was open.
    if (!checked) {
        hidePopup();
        return;
    }
    m_popup->showDropdown();
    // The shadow is deleted while the pop-up is open; hidePopup() creates a new one if shadows are
    // enabled.
    setGraphicsEffect(nullptr);
    logEvent(QStringLiteral("Show Dropdown"));
}

void OrvFileTypesWidget::applyColorScheme()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_textColor = skin->getColor(QStringLiteral("[text]"));
        m_disabledTextColor = skin->getColor(QStringLiteral("[text_disabled]"));
        m_selectedColor = skin->getColor(QStringLiteral("[action_blue]"));
        m_disabledSelectedColor = skin->getColor(QStringLiteral("[action_blue_disabled]"));
    }
    GuiUtils::setCssClass(this, QStringLiteral("bg_white orv_border_checkable"));
    m_content->applyColorScheme();
    update();
}

void OrvFileTypesWidget::onItemPressed(QString name, bool checked)
{
    logEvent((checked ? QStringLiteral("Item Selected: ") : QStringLiteral("Item Deselected: ")) + name);
}

void OrvFileTypesWidget::updateBtnText()
{
    // Empty names bring the placeholder and its colours back at the next paint.
    m_selectedNames = m_model->getSelectedNames();
    update();
}

void OrvFileTypesWidget::putInnerShadow()
{
    // A new effect is needed each time, because setGraphicsEffect() deletes the one it replaces.
    auto* shadow = new InnerShadowEffect(this);
    shadow->setColor(QColor(QStringLiteral("#F5F9FE")));
    shadow->setBandWidths(3, 2, 1, 2);
    shadow->setInsets(1, 1, 1, 1);
    setGraphicsEffect(shadow);
}

void OrvFileTypesWidget::logEvent(const QString& label) const
{
    GuiUtils::logUsageEvent(m_trackingName, QString::fromLatin1(kTrackingAction), label);
}
