#pragma once

// Which window an invitation bar or panel is built for.
namespace co_invitations {
enum WindowType : int { TrayWindow = 0, MainWindowType = 1 };
} // namespace co_invitations
