/*
 * Switches between two states: the text and its close button shown with the opening button hidden,
 * or the reverse. Each handler sets all three objects, so repeating a click leaves the same state.
 */
#include "frontend/privacypolicy.h"

void privacypolicy::Bind(pv::ClassBuilder<privacypolicy>& c) {
    c.Field("scrollview", &privacypolicy::scrollview)
        .Field("crossbt", &privacypolicy::crossbt)
        .Field("privacyButton", &privacypolicy::privacyButton)
        .Method("OnPrivacyButtonClicked", &privacypolicy::OnPrivacyButtonClicked)
        .Method("OnExitButtonClicked", &privacypolicy::OnExitButtonClicked);
}

void privacypolicy::OnPrivacyButtonClicked() {
    scrollview->Activate();
    crossbt->Activate();
    privacyButton->Deactivate();
}

void privacypolicy::OnExitButtonClicked() {
    scrollview->Deactivate();
    crossbt->Deactivate();
    privacyButton->Activate();
}
