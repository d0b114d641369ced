#pragma once

#include "isearchfilter.h"

class QGridLayout;
class QVBoxLayout;

// The file-size panel: six size classes, a custom range typed into the range box, and the range
// in bytes. New, it holds no range.
class FileSizeFilter : public ISearchFilter
{
    Q_OBJECT
public:
    explicit FileSizeFilter(QWidget* parent = nullptr);

    QString getFilterName() const override;
    QVariantMap getFilterValues() const override;
    // Each text a whole number, one blank and a unit name ("KB" to "TB"; any other word is bytes).
    bool setFilterValues(const QString& from, const QString& to) override;
    void retranslateUi() override;

    // Bounds in bytes of a size class (button id 0 to 5); false for another id.
    static bool classBounds(int id, quint64* lower, quint64* upper);
    // One end text of a token in bytes; false when it does not parse or does not fit.
    static bool parseSize(const QString& text, quint64* bytes);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onButtonClicked(int id);
    void applyColorScheme();

private:
    void setupUi();

    QVBoxLayout* m_verticalLayout = nullptr;
    QGridLayout* m_glBtnGroup = nullptr;
    QPushButton* m_btnTiny = nullptr;
    QPushButton* m_btnSmall = nullptr;
    QPushButton* m_btnMedium = nullptr;
    QPushButton* m_btnLarge = nullptr;
    QPushButton* m_btnHuge = nullptr;
    QPushButton* m_btnGigantic = nullptr;
};
