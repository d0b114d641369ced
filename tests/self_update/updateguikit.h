#pragma once

// Clicks the button of that object name in the next modal dialog, once it is up.
void clickInNextModal(const char* buttonName);

// Ends the next modal message box (DlgGeneralError) with that exec() result once it is up.
void answerNextErrorBox(int result);
