#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Thin usage bar: the value segment, an optional segment up to the second value and the rest,
// each in a skin colour, with a vertical tick at the value. Fixed height, the band in the middle.
class OrvIndicatorProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit OrvIndicatorProgressBar(QWidget* parent = nullptr);

    // Percent, 0 to 100; anything else (NaN too) and the current value are ignored.
    void setValue(double value);
    void setSecondValue(double value);
    double value() const { return m_value; }
    double secondValue() const { return m_secondValue; }

    // Skin colour ids written with their brackets; an empty id gives an invalid colour.
    void setColorIds(const QString& valueColorId, const QString& restColorId, const QString& betweenColorId);
    QString valueColorId() const { return m_valueColorId; }
    QString restColorId() const { return m_restColorId; }
    QString betweenColorId() const { return m_betweenColorId; }
    QColor valueColor() const { return m_valueColor; }
    QColor restColor() const { return m_restColor; }
    QColor betweenColor() const { return m_betweenColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void updateColors();

private:
    static bool acceptsPercent(double value, double current);

    double m_value = 0.0;
    double m_secondValue = 0.0;
    int m_barHeight = 5;
    int m_barTop = 8;
    int m_tickWidth = 1;
    QString m_valueColorId = QStringLiteral("[available_space_bar]");
    QString m_restColorId = QStringLiteral("[lighter_red]");
    QString m_betweenColorId = QStringLiteral("[lighter_red]");
    QColor m_valueColor;
    QColor m_betweenColor;
    QColor m_restColor;
};
