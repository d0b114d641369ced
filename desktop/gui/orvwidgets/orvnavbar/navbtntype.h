#pragma once

// Kinds of navigation buttons.
namespace NavBtnType {
enum Type {
    View = 0,  // view or page button, checkable, one of them current
    Action = 1 // not checkable, every click reported
};
}
