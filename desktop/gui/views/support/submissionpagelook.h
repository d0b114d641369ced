#pragma once

#include <QMargins>

class QLabel;
class QVBoxLayout;
class QWidget;

// The look the three pages of a submission share: a vertical layout with a centred 30 px title
// and a 12 px subtitle at the top; the page adds its picture and buttons below.
namespace SubmissionPageLook {

struct Header
{
    QVBoxLayout* layout = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
};

// Margins are scaled here.
Header build(QWidget* page, const QMargins& margins);
// A widget centred horizontally in the layout after a fixed gap.
void addCentred(QVBoxLayout* layout, QWidget* widget, int gapAbove);

} // namespace SubmissionPageLook
