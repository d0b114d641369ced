#pragma once

#include <QFont>
#include <QFrame>

class OrvAnimatedLabel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// This computer's name with an in-place rename: the name is read-only until the edit button is
// pressed; finishing the edit with another text emits nameChangeInitiated() and shows a loader
// until the owner answers with finishNameChange(). The widget neither checks nor stores names.
class OrvDeviceName : public QFrame
{
    Q_OBJECT
public:
    explicit OrvDeviceName(QWidget* parent = nullptr);
    ~OrvDeviceName() override;

    void setName(const QString& name);
    QString name() const { return m_name; }
    // Ends a pending change: a refused one puts the name from before it back, if there was one.
    void finishNameChange(bool accepted);
    bool isEditing() const;
    bool isChangePending() const;

signals:
    void nameChangeInitiated(QString newName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onEditButtonPressed();
    void onFocusChanged();

private:
    void setEditable(bool editable);

    int m_margin = 5;
    OrvAnimatedLabel* m_loader = nullptr;
    QLineEdit* m_leName = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QPushButton* m_btnEdit = nullptr;
    QLabel* m_lblIcon = nullptr;
    QString m_name;
    QString m_previousName;
    QFont m_font;
};
