/*
 * Lets the user choose a range of file sizes and keeps it in bytes in the range box's two fields.
 * There are three ways in: typing into the box, a preset button, whose id indexes a table of
 * bounds, and a text token parsed by setFilterValues(). The base class builds the shared controls
 * and reports the range; this class adds the presets, the unit parsing and the texts.
 */
#include "filesizefilter.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvrangefield/orvrangebox.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "orvconstants.h"
#include "utils/utils.h"

namespace {

// Units are powers of 1024, in line with the 10 bits per unit step in parseSize().
const quint64 KB = quint64(1) << 10;
const quint64 MB = quint64(1) << 20;
const quint64 TB = quint64(1) << 40;

// Bounds in bytes. From Medium up, each class starts at the value where the one before it ends, so
// 1 MB bounds both Medium and Large.
struct SizeClass
{
    quint64 lower;
    quint64 upper;
};

// Indexed by button id.
const SizeClass SIZE_CLASSES[] = {
    {0, 10 * KB},         // Tiny
    {0, 100 * KB},        // Small
    {100 * KB, MB},       // Medium
    {MB, 16 * MB},        // Large
    {16 * MB, 128 * MB},  // Huge
    {128 * MB, 9999 * TB} // Gigantic
};
// Taken from the table, so the id check in classBounds() follows when rows are added.
const int SIZE_CLASS_COUNT = int(sizeof(SIZE_CLASSES) / sizeof(SIZE_CLASSES[0]));

} // namespace

FileSizeFilter::FileSizeFilter(QWidget* parent) : ISearchFilter(parent)
{
    setupUi();
    scaleCommonParts();
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(m_glBtnGroup);
        scale->scaleSpacing(m_glBtnGroup);
    }
    applyColorScheme();

    connect(&m_btnGroup, &QButtonGroup::idClicked, this, &FileSizeFilter::onButtonClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &FileSizeFilter::applyColorScheme);
    hide();
}

void FileSizeFilter::setupUi()
{
    m_verticalLayout = beginForm(QStringLiteral("FileSizeFilterClass"), 247, 166);
    m_verticalLayout->addWidget(makeTitle(QSizePolicy::Preferred), 0, Qt::AlignHCenter);
    m_verticalLayout->addWidget(makeRangeBox(OrvRangeField::Size, 192), 0, Qt::AlignHCenter);

    m_glBtnGroup = new QGridLayout();
    m_glBtnGroup->setObjectName(QStringLiteral("m_glBtnGroup"));
    m_glBtnGroup->setHorizontalSpacing(18);
    m_glBtnGroup->setVerticalSpacing(0);
    m_glBtnGroup->setContentsMargins(-1, 10, -1, 10);
    // The fourth argument is the id and must match the row in SIZE_CLASSES: 3 is Large, 1 MB to 16
    // MB.
    m_btnTiny = addPresetButton(m_glBtnGroup, 0, 0, 0, "m_btnTiny");
    m_btnSmall = addPresetButton(m_glBtnGroup, 1, 0, 1, "m_btnSmall");
    m_btnMedium = addPresetButton(m_glBtnGroup, 2, 0, 2, "m_btnMedium");
    m_btnLarge = addPresetButton(m_glBtnGroup, 0, 1, 3, "m_btnLarge");
    m_btnHuge = addPresetButton(m_glBtnGroup, 1, 1, 4, "m_btnHuge");
    m_btnGigantic = addPresetButton(m_glBtnGroup, 2, 1, 5, "m_btnGigantic");
    // Runs after all six presets have joined the group; the Done button is not part of it.
    for (QAbstractButton* button : m_btnGroup.buttons())
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_verticalLayout->addLayout(m_glBtnGroup);
    m_verticalLayout->addWidget(makeDoneButton(), 0, Qt::AlignHCenter);

    retranslateUi();
}

void FileSizeFilter::retranslateUi()
{
    m_lblTitle->setText(QCoreApplication::translate("FileSizeFilterClass", "Search for Files by Size"));
    m_btnTiny->setText(QCoreApplication::translate("FileSizeFilterClass", "Tiny (0 - 10 KB)"));
    m_btnSmall->setText(QCoreApplication::translate("FileSizeFilterClass", "Small (0 - 100 KB)"));
    m_btnMedium->setText(QCoreApplication::translate("FileSizeFilterClass", "Medium (100 KB - 1 MB)"));
    m_btnLarge->setText(QCoreApplication::translate("FileSizeFilterClass", "Large (1 - 16 MB)"));
    m_btnHuge->setText(QCoreApplication::translate("FileSizeFilterClass", "Huge (16 - 128 MB)"));
    m_btnGigantic->setText(QCoreApplication::translate("FileSizeFilterClass", "Gigantic ( > 128 MB)"));
    m_btnDone->setText(QCoreApplication::translate("FileSizeFilterClass", "Done"));
    setFilterKey(tr("size:"));
}

void FileSizeFilter::applyColorScheme()
{
    applyCommonColorScheme();
}

QString FileSizeFilter::getFilterName() const
{
    return QStringLiteral("FileSizeFilter");
}

QVariantMap FileSizeFilter::getFilterValues() const
{
    return rangeValues();
}

bool FileSizeFilter::classBounds(int id, quint64* lower, quint64* upper)
{
    // The outputs stay untouched when the id is refused.
    if (id < 0 || id >= SIZE_CLASS_COUNT)
        return false;
    *lower = SIZE_CLASSES[id].lower;
    *upper = SIZE_CLASSES[id].upper;
    return true;
}

// Writes bytes only on success. The overflow check shifts the largest 64-bit value right by 10
// bits per unit step: at unit 4 that leaves 16777215, so a count of 16777216 is refused, while at
// unit 0 every non-negative int passes.
bool FileSizeFilter::parseSize(const QString& text, quint64* bytes)
{
    // Empty parts are kept so that two blanks in a row make three parts and are refused.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    // The word for bytes is not in the map and is translated: any other word means bytes.
    const int unit = digital_size_units::UNITS_SYMBOLS.key(parts.at(1), 0);
    bool ok = false;
    // Read the way the system locale writes whole numbers; a count above 2147483647 fails.
    const int number = QLocale::system().toInt(parts.at(0), &ok);
    if (!ok || number < 0)
        return false;
    // A count that would not fit in 64 bits at its unit is refused, not wrapped.
    if (quint64(number) > (std::numeric_limits<quint64>::max() >> (10 * unit)))
        return false;
    *bytes = Utils::toBytes(quint64(number), unit);
    return true;
}

// Both texts are parsed before either field is written, so one bad end keeps the old range.
bool FileSizeFilter::setFilterValues(const QString& from, const QString& to)
{
    quint64 first = 0;
    quint64 second = 0;
    if (!parseSize(from, &first) || !parseSize(to, &second))
        return false;
    // The ends may come in either order: 5 MB and 1 KB are stored as 1 KB to 5 MB.
    m_rangeBox->m_minField->setValue(qMin(first, second));
    m_rangeBox->m_maxField->setValue(qMax(first, second));
    return true;
}

void FileSizeFilter::showEvent(QShowEvent* event)
{
    ISearchFilter::showEvent(event);
    m_rangeBox->m_minField->setActive(true);
}

void FileSizeFilter::onButtonClicked(int id)
{
    quint64 lower = 0;
    quint64 upper = 0;
    if (!classBounds(id, &lower, &upper))
        return;
    m_rangeBox->m_minField->setValue(lower);
    m_rangeBox->m_maxField->setValue(upper);
    logPresetClicked(id);
}
