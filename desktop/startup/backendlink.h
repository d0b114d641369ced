#pragma once

// Keys of the back end's page links kept by the settings store.
enum class BackendLink : int {
    ForgotPasswordPage = 1,
    EulaLink = 2,
    PrivacyPolicyLink = 3,
    LicenceLink = 4,
    HelpLink = 5,
    SupportLink = 6,
    OrvaneComPage = 7,
    SpecialDiscountTerms = 8,
};
