#pragma once

class CoInvitationsBar;
class OrvButton;
class OrvHeaderView;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QHBoxLayout;
class QTreeView;
class QVBoxLayout;
class QWidget;

// Parts the drive view's list pages (activity, shared links, shared folders) build alike.
namespace drive_list_page {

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

} // namespace drive_list_page
