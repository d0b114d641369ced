#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

class CoInvitationsBar;
class OrvButton;
class OrvHeaderView;
class PageHeader;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QHBoxLayout;
class QPainter;
class QTreeView;
class QVBoxLayout;
class QWidget;

// Parts the drive view's list pages (activity, shared links, shared folders) build alike.
namespace drive_list_page {

// The page's vertical layout (no margins, no spacing) with the blue header as its first item.
struct PageForm {
    QVBoxLayout* layout = nullptr;
    PageHeader* header = nullptr;
};
PageForm beginForm(QWidget* page, const char* className, int width, int height);
QTreeView* addList(QWidget* page, QVBoxLayout* pageLayout, const char* objectName);
// The page, list and scroll-bar style classes.
void styleList(QWidget* page, QTreeView* list, const char* listClass);

// A flat, unselectable list painted by the delegate under the page's header view, its columns
// fitted to their contents once and then left to the user.
void setupTree(QTreeView* tree, QAbstractItemModel* model, QAbstractItemDelegate* delegate, OrvHeaderView* header);

// The bottom bar: a spacer, then "View on Website" at the right, with the web icon.
struct BottomBar {
    QWidget* widget = nullptr;
    QHBoxLayout* layout = nullptr;
    OrvButton* viewWebsite = nullptr;
};
BottomBar addBottomBar(QWidget* page, QVBoxLayout* pageLayout, int spacerWidth);

// Moves the main window's invitation bar, one widget shared by the drive pages, into the page
// layout just before its last item (the bottom bar). Nothing happens without a bar.
CoInvitationsBar* placeInvitationsBar(QWidget* page, QVBoxLayout* pageLayout);

// For the list delegates: a pixmap's size in layout pixels, the top that centres a height in a
// cell, and a skin colour (invalid when the skin lacks it).
inline QSize logicalSize(const QPixmap& pixmap)
{
    return pixmap.size() / pixmap.devicePixelRatio();
}
inline int centredTop(const QRect& cell, int height)
{
    return cell.top() + (cell.height() - height) / 2;
}
QColor skinColor(const char* id);
// One line in the colour, left aligned after the inset, never elided: the cell's clip, if any, cuts it.
void drawPlainText(QPainter* painter, const QRect& cell, int inset, const QColor& color, const QString& text);
// A text from x to the cell's right edge, elided at its right.
void drawElidedText(QPainter* painter, const QRect& cell, int x, const QString& text);
// An action link in the painter's pen: the icon at the link's left end, the text at its right end.
void drawLink(QPainter* painter, const QRect& link, const QPixmap& icon, const QString& text);

} // namespace drive_list_page
