#pragma once

#include <memory>

class DigitPasswordEditView;
class MultiLinePasswordEditView;
class SingleLinePasswordEditView;

// Makes the edit view of each kind of password prompt.
class PasswordEditViews final {
public:
    PasswordEditViews() = delete;
    static std::shared_ptr<DigitPasswordEditView> digitEditView();
    static std::shared_ptr<SingleLinePasswordEditView> singleLineEditView();
    static std::shared_ptr<MultiLinePasswordEditView> multiLineEditView();
};
