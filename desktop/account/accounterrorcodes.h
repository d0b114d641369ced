#pragma once

// The service's application error codes (the back end's codes in brackets) that the account pages
// tell apart; every other non-zero code gets their general message.
namespace AccountErrorCode {

// Sign-up.
constexpr uint InvalidEmail = 0x4000001;       // 101001
constexpr uint PasswordLength = 0x4000002;     // 101002
constexpr uint SignUpRefused = 0x4000003;      // 101003
constexpr uint EmailExists = 0x4000004;        // 101004
constexpr uint EmailOfOtherProduct = 0x4000005; // 101005

// Sign-in.
constexpr uint WrongCredentials = 0x2000002;     // 502008
constexpr uint WrongCredentialsLast = 0x2000005; // 502011
constexpr uint EmailNotConfirmed = 0x5000003;    // 502004

} // namespace AccountErrorCode
