#pragma once

// Clicks the button of that object name in the next modal dialog, once it is up.
void clickInNextModal(const char* buttonName);
