#pragma once

// Keys of the values of the back end's settings reply kept by the settings store: its page
// links, and the support line's numbers.
enum class BackendLink : int {
    ForgotPasswordPage = 1,
    EulaLink = 2,
    PrivacyPolicyLink = 3,
    LicenceLink = 4,
    HelpLink = 5,
    SupportLink = 6,
    OrvaneComPage = 7,
    SpecialDiscountTerms = 8,
    SupportPhoneIreland = 9,
    SupportPhoneUsa = 10,
    SupportPhoneUsaTollFree = 11,
};
