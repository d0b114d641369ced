#pragma once

#include <QColor>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QIntValidator;
class QLineEdit;

// One framed bound of a range: a file size typed as a number with a unit (Byte(s) to TB), or a
// read-only date picked elsewhere. The frame shows the focus colour while the field is active.
class OrvRangeField : public QWidget
{
    Q_OBJECT
public:
    enum Type { Date = 0, Size = 1 };

    explicit OrvRangeField(QWidget* parent = nullptr);

    void setType(int type);
    int type() const { return m_type; }
    // Bytes for sizes, seconds since 1970 for dates (low 32 bits). Shows the value without
    // signals, so showing never reads the text back.
    void setValue(quint64 value);
    quint64 value() const { return m_value; }
    // Sizes as the size formatting gives them ("1 KB"); dates as the editor shows them.
    QString displayText() const;
    bool isEmpty() const;
    void clear();
    void setActive(bool active);
    bool isActive() const { return m_active; }

    QLineEdit* lineEdit() const { return m_edit; }
    // Null for date fields.
    QComboBox* unitList() const { return m_cbUnits; }

signals:
    void fieldActivated();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void dataChanged();
    void applyColorScheme();

private:
    static QString bytesItemText();
    void buildUnitList();
    void showValue();

    bool m_active = false;
    int m_type = Date;
    quint64 m_value = 0;
    QHBoxLayout* m_layout = nullptr;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_cbUnits = nullptr;
    QIntValidator* m_validator = nullptr;
    QColor m_borderColor;
    QColor m_activeBorderColor;
};
