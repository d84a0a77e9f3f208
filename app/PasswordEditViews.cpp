/*
 * Forwards each request to the matching view's own create(), so callers get a new view every time
 * and need just forward declarations to ask for one.
 */
#include "app/PasswordEditViews.h"

#include "app/DigitPasswordEditView.h"
#include "app/MultiLinePasswordEditView.h"
#include "app/SingleLinePasswordEditView.h"

std::shared_ptr<DigitPasswordEditView> PasswordEditViews::digitEditView() {
    return DigitPasswordEditView::create();
}

std::shared_ptr<SingleLinePasswordEditView> PasswordEditViews::singleLineEditView() {
    return SingleLinePasswordEditView::create();
}

std::shared_ptr<MultiLinePasswordEditView> PasswordEditViews::multiLineEditView() {
    return MultiLinePasswordEditView::create();
}
