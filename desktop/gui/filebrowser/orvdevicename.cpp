#include "gui/filebrowser/orvdevicename.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvanimatedlabel.h"

namespace {
const QString READ_ONLY_CLASS = QStringLiteral("dev_name_read_only");
const QString EDITABLE_CLASS = QStringLiteral("dev_name_editable orv_border");
} // namespace

OrvDeviceName::OrvDeviceName(QWidget* parent)
    : QFrame(parent), m_margin(GuiUtils::scaled(5)), m_font(GuiUtils::createFont(11, true, false))
{
    m_layout = new QHBoxLayout(this);
    m_layout->setAlignment(Qt::AlignVCenter);
    QMargins margins = m_layout->contentsMargins();
    margins.setTop(0);
    margins.setBottom(0);
    m_layout->setContentsMargins(margins);

    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    const QPixmap icon = GuiUtils::svgToPixmap(QStringLiteral(":/common/desktop_14_15.svg"), QSize(-1, -1));
    m_lblIcon->setPixmap(icon);
    m_lblIcon->setFixedSize(icon.size() / icon.devicePixelRatio());

    m_leName = new QLineEdit(this);
    m_leName->setObjectName(QStringLiteral("m_leName"));
    m_leName->setFont(m_font);
    m_leName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_leName->setFixedHeight(GuiUtils::scaled(25));
    m_leName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    GuiUtils::setCssClass(m_leName, QStringLiteral("dev_name_line_edit orv_text"));

    m_btnEdit = new QPushButton(this);
    m_btnEdit->setObjectName(QStringLiteral("m_btnEdit"));
    m_btnEdit->setFocusPolicy(Qt::NoFocus);
    m_btnEdit->setToolTip(tr("Rename This Device"));
    m_btnEdit->setCursor(Qt::PointingHandCursor);
    m_btnEdit->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    GuiUtils::setCssClass(m_btnEdit, QStringLiteral("dev_name_edit_btn"));

    m_loader = new OrvAnimatedLabel(this);
    m_loader->setObjectName(QStringLiteral("m_loader"));
    m_loader->load(QStringLiteral(":/common/loader_15_15.svg"), QSize(GuiUtils::scaled(15), GuiUtils::scaled(15)));
    m_loader->hide();

    m_layout->addWidget(m_lblIcon);
    m_layout->addWidget(m_leName);
    m_layout->addWidget(m_btnEdit);
    m_layout->addWidget(m_loader);

    connect(m_btnEdit, &QPushButton::pressed, this, &OrvDeviceName::onEditButtonPressed);
    connect(m_leName, &QLineEdit::editingFinished, this, &OrvDeviceName::onFocusChanged);
    m_leName->setReadOnly(true);
    GuiUtils::setCssClass(this, READ_ONLY_CLASS);
}

OrvDeviceName::~OrvDeviceName()
{
    // Closing the window takes the focus from the line edit while the frame is half gone.
    disconnect(m_leName, nullptr, this, nullptr);
}

void OrvDeviceName::setName(const QString& name)
{
    m_name = name;
    const QFontMetricsF metrics(m_font);
    m_leName->setText(metrics.elidedText(name, Qt::ElideRight, qMax(0, m_leName->width() - m_margin)));
}

void OrvDeviceName::finishNameChange(bool accepted)
{
    if (!accepted && !m_previousName.isEmpty())
        setName(m_previousName);
    m_previousName.clear();
    m_loader->hide();
    m_btnEdit->show();
}

bool OrvDeviceName::isEditing() const
{
    return !m_leName->isReadOnly();
}

bool OrvDeviceName::isChangePending() const
{
    return m_loader->isVisibleTo(const_cast<OrvDeviceName*>(this));
}

void OrvDeviceName::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setEditable(false);
        break;
    case Qt::Key_Escape:
        m_leName->setText(m_name);
        setEditable(false);
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void OrvDeviceName::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    setName(m_name);
}

void OrvDeviceName::onEditButtonPressed()
{
    setEditable(m_leName->isReadOnly());
}

void OrvDeviceName::onFocusChanged()
{
    setEditable(false);
}

void OrvDeviceName::setEditable(bool editable)
{
    if (m_leName->isReadOnly() != editable)
        return;
    if (editable) {
        m_leName->setReadOnly(false);
        m_leName->setText(m_name);
        m_leName->selectAll();
        m_leName->setFocus(Qt::OtherFocusReason);
        GuiUtils::setCssClass(this, EDITABLE_CLASS);
        return;
    }
    m_leName->setReadOnly(true);
    GuiUtils::setCssClass(this, READ_ONLY_CLASS);
    m_leName->deselect();
    const QString text = m_leName->text();
    if (text == m_name)
        return;
    m_loader->show();
    m_btnEdit->hide();
    m_previousName = m_name;
    setName(text);
    emit nameChangeInitiated(text);
}
