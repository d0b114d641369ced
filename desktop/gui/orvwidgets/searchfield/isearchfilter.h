#pragma once

#include <QButtonGroup>
#include <QFrame>
#include <QRegExp>
#include <QVariantMap>

class OrvRangeBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One filter panel of the search field's drop-down. A range it holds is written into the search
// text as a token (key, "(", lower end, " - ", upper end, ")") and read back from there, so the
// text alone carries the query.
class ISearchFilter : public QFrame
{
    Q_OBJECT
public:
    explicit ISearchFilter(QWidget* parent = nullptr);

    virtual QString getFilterName() const = 0;
    // "range_start" and "range_end" as qulonglong; 0 and 0 when empty.
    virtual QVariantMap getFilterValues() const = 0;
    // The two end texts of a token; false, with nothing changed, when they do not parse.
    virtual bool setFilterValues(const QString& from, const QString& to);
    virtual bool hasValues() const;
    virtual void clearValues();
    // The token of the current range; the smaller end is first moved into the minimum field.
    virtual QString getDisplayText() const;
    // Whether the search field reads the range from the text before showing the panel.
    virtual bool isValid() const;
    // All texts of the panel, the token key and pattern included.
    virtual void retranslateUi() = 0;

    QString filterKey() const { return m_filterKey; }
    // Minimal; capture 1 is the key, 2 the lower end, 3 the upper end.
    QRegExp regExp() const { return m_regExp; }
    OrvRangeBox* rangeBox() const { return m_rangeBox; }
    QPushButton* doneButton() const { return m_btnDone; }
    const QButtonGroup& buttonGroup() const { return m_btnGroup; }

    // The token pattern for a key; the key is matched literally.
    static QRegExp tokenPattern(const QString& key);

signals:
    void btnDoneClicked(ISearchFilter* filter);

protected slots:
    void onBtnDoneClicked();

protected:
    // Sets the key and the pattern made from it.
    void setFilterKey(const QString& key);
    // The range box's two values.
    QVariantMap rangeValues() const;
    // The panel's frame and its vertical layout, as the form builder makes them; the object
    // name is the form's unless one was given.
    QVBoxLayout* beginForm(const QString& formName, int width, int height);
    // The parts both panels have, unscaled: the title, the Done button, the preset grid.
    QLabel* makeTitle(QSizePolicy::Policy horizontal);
    OrvRangeBox* makeRangeBox(int type, int width);
    QPushButton* makeDoneButton();
    QPushButton* addPresetButton(QGridLayout* grid, int row, int column, int id, const char* name);
    // Design sizes of the title, the Done button, the range box and the preset buttons.
    void scaleCommonParts() const;
    void applyCommonColorScheme();
    // The usage event of a preset button.
    void logPresetClicked(int id) const;

    QString m_filterKey;
    QButtonGroup m_btnGroup;
    QRegExp m_regExp;
    QLabel* m_lblTitle = nullptr;
    OrvRangeBox* m_rangeBox = nullptr;
    QPushButton* m_btnDone = nullptr;
};
