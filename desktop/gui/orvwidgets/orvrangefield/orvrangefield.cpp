/*
 * Holds one number and shows it as an amount with a unit or as a local date, depending on the
 * type. setValue stores and shows it with signals blocked; the other way round, a finished edit or
 * a new unit runs dataChanged, which rebuilds the bytes for size fields. Focus entering the editor
 * is caught by the event filter and activates the field, and the active flag picks the colour
 * paintEvent fills in.
 */
#include "orvrangefield.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "orvconstants.h"

namespace {

const int LARGEST_UNIT = 4; // TB
// The largest typed input, 9999 with unit 4, is 9999 << 40 and fits well into 64 bits.
const int MAX_NUMBER = 9999;

// Bytes per unit: 1024 to the power of the unit index.
int shiftOf(int unit)
{
    // The result is a shift count: unit 2 gives 20, and 1 << 20 is 1048576 bytes.
    return 10 * unit;
}

} // namespace

OrvRangeField::OrvRangeField(QWidget* parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    // paintEvent fills the whole widget with the border colour; this one-pixel margin is the part
    // the children leave uncovered, and so becomes the frame.
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    m_validator = new QIntValidator(0, MAX_NUMBER, this);

    m_edit = new QLineEdit(this);
    m_edit->setValidator(m_validator);
    m_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_edit->setAlignment(Qt::AlignHCenter);
    m_edit->setFont(GuiUtils::createFont(10, false, false));
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    m_layout->addWidget(m_edit);

    // A date field until told otherwise.
    m_edit->setValidator(nullptr);
    m_edit->setReadOnly(true);

    applyColorScheme();
    connect(m_edit, &QLineEdit::editingFinished, this, &OrvRangeField::dataChanged);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvRangeField::applyColorScheme);
}

// Set the type before the value: the text is written by setValue, not here.
void OrvRangeField::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    // Deleting the combo box also takes it out of the layout. The pointer must be null afterwards,
    // as the other methods test it before use.
    delete m_cbUnits;
    m_cbUnits = nullptr;
    if (type == Size) {
        buildUnitList();
        m_edit->setValidator(m_validator);
        m_edit->setReadOnly(false);
    } else {
        m_edit->setValidator(nullptr);
        m_edit->setReadOnly(true);
    }
}

void OrvRangeField::buildUnitList()
{
    m_cbUnits = new QComboBox(this);
    m_cbUnits->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_cbUnits->setFocusPolicy(Qt::NoFocus);
    GuiUtils::setCssClass(m_cbUnits, QStringLiteral("orv_range_field_suffix bg_white orv_blue_text"));
    m_cbUnits->setFont(GuiUtils::createFont(10, false, false));
    m_cbUnits->setMinimumWidth(GuiUtils::scaled(46));
    const QSize itemSize(GuiUtils::scaled(46), GuiUtils::scaled(17));
    // An item's index is its unit index, with bytes at 0; showValue and dataChanged rely on this
    // order for their shifts.
    m_cbUnits->addItem(bytesItemText());
    for (int unit = 1; unit <= LARGEST_UNIT; ++unit)
        m_cbUnits->addItem(QLatin1Char(' ') + digital_size_units::UNITS_SYMBOLS.value(unit));
    for (int i = 0; i < m_cbUnits->count(); ++i)
        m_cbUnits->setItemData(i, itemSize, Qt::SizeHintRole);
    m_layout->addWidget(m_cbUnits);
    // Connected only after the items are in: the first addItem moves the current index from -1 to
    // 0, which would run dataChanged and overwrite m_value from the old text.
    connect(m_cbUnits, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OrvRangeField::dataChanged);
}

QString OrvRangeField::bytesItemText()
{
    return QLatin1Char(' ') + tr("Byte(s)");
}

void OrvRangeField::setValue(quint64 value)
{
    m_value = value;
    const QSignalBlocker editBlocker(m_edit);
    // Without this, setCurrentIndex in showValue would run dataChanged while the editor still
    // holds the old text, and m_value would be lost. QSignalBlocker accepts the null pointer of a
    // date field.
    const QSignalBlocker unitsBlocker(m_cbUnits);
    showValue();
}

void OrvRangeField::showValue()
{
    if (m_type == Size) {
        int unit = 0;
        // Picks the largest unit that fits and drops the remainder: 1536 shows as 1 with unit 1,
        // while m_value stays 1536 until dataChanged reads the text back. Values below 1024 stay
        // in bytes.
        for (int u = LARGEST_UNIT; u >= 1; --u) {
            if (m_value >= (quint64(1) << shiftOf(u))) {
                unit = u;
                break;
            }
        }
        if (m_cbUnits)
            m_cbUnits->setCurrentIndex(unit);
        m_edit->setText(QString::number(m_value >> shiftOf(unit)));
        return;
    }
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    // The day is that of the local time zone, so the same seconds can show as different dates in
    // different zones.
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(quint32(m_value)), Qt::LocalTime).date();
    m_edit->setText(language ? language->dateToString(date) : QString());
}

QString OrvRangeField::displayText() const
{
    if (m_type == Size) {
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        return language ? language->sizeToString(m_value, true) : QString();
    }
    return m_edit->text();
}

bool OrvRangeField::isEmpty() const
{
    // Goes by the text, not the value: a size field set to 0 shows "0" and is not empty.
    return m_edit->text().isEmpty();
}

void OrvRangeField::clear()
{
    m_value = 0;
    m_edit->clear();
}

void OrvRangeField::setActive(bool active)
{
    m_active = active;
    update();
    // Emitted on every activation, even when the field was active already; deactivation is silent.
    if (active)
        emit fieldActivated();
}

void OrvRangeField::dataChanged()
{
    // The text of a date field holds only the day, so the stored seconds are not rebuilt from it.
    if (m_type != Size)
        return;
    bool ok = false;
    const quint64 number = m_edit->text().toULongLong(&ok);
    const int unit = m_cbUnits ? qMax(0, m_cbUnits->currentIndex()) : 0;
    // Empty or unreadable text counts as 0. A typed 3 with unit 2 gives 3 << 20, which is 3145728
    // bytes.
    m_value = ok ? number << shiftOf(unit) : 0;
}

void OrvRangeField::applyColorScheme()
{
    GuiUtils::setCssClass(m_edit, QStringLiteral("orv_text bg_white"));
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_borderColor = skin->getColor(QStringLiteral("[border]"));
        m_activeBorderColor = skin->getColor(QStringLiteral("[field_focus_border]"));
    }
    update();
}

void OrvRangeField::changeEvent(QEvent* event)
{
    // Only the first unit's name is a translated text. Re-naming it in place keeps the chosen
    // unit, so the number shown still reads back as the stored bytes.
    if (event->type() == QEvent::LanguageChange && m_cbUnits)
        m_cbUnits->setItemText(0, bytesItemText());
    QWidget::changeEvent(event);
}

bool OrvRangeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn)
        setActive(true);
    return QWidget::eventFilter(watched, event);
}

void OrvRangeField::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor& color = m_active ? m_activeBorderColor : m_borderColor;
    if (color.isValid())
        painter.fillRect(rect(), color);
    painter.end();
    QWidget::paintEvent(event);
}
