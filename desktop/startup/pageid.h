#pragma once

// Pages of the setup wizard that other parts open.
namespace PageId {
enum Id : int {
    CreateAccount = 121,
    Login = 122,
    ConfirmAccount = 123,
    NameYourPc = 124,
};
}
